// The panel's handlers for the part that joins later, drag and drop. The panel's dialog procedure
// already routes its messages here; until then each answers FALSE (the message is not handled).
#pragma once

#include <windows.h>

#include <commctrl.h>

namespace quorvel {

// Clears the insertion line that drag and drop draws between items.
void resetInsertionLine();

// TVN_BEGINDRAGW from the tree view; the panel's mouse messages while a drag runs.
INT_PTR onTreeBeginDrag(HWND panel, const NMTREEVIEWW& drag);
INT_PTR onPanelDragMessage(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace quorvel
