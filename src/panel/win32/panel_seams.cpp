// The panel's handlers for drag and drop, until it exists: they leave their messages unhandled.
#include "panel/win32/panel_seams.h"

#include "panel/win32/panel.h"

namespace quorvel {

void resetInsertionLine() {}


INT_PTR onTreeBeginDrag(HWND, const NMTREEVIEWW&) { return FALSE; }
INT_PTR onPanelDragMessage(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

}  // namespace quorvel
