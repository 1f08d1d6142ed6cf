// Drag and drop, as the panel's dialog procedure reaches it: the drag start, the feedback while
// the pointer moves, the drop, and the ways a drag ends without one.
#pragma once

#include <windows.h>

#include <commctrl.h>

namespace quorvel {

// Clears the insertion line that drag and drop draws between items.
void resetInsertionLine();

// TVN_BEGINDRAGW from the tree view; the panel's mouse, capture and timer messages while a drag
// runs (drag_feedback.cpp).
INT_PTR onTreeBeginDrag(HWND panel, const NMTREEVIEWW& drag);
INT_PTR onPanelDragMessage(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace quorvel
