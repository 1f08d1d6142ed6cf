// The panel's handlers for the popup menus and for drag and drop, until those exist: the title
// refresh is real, the rest leave their messages unhandled. The panel's commands are handled in
// panel_commands.cpp.
#include "panel/win32/panel_seams.h"

#include "panel/win32/panel.h"

namespace quorvel {

void buildMenus(HWND panel) { refreshDockingTitle(panel); }

void resetInsertionLine() {}

INT_PTR onTreeRightClick(HWND) { return FALSE; }
INT_PTR onPanelContextMenu(HWND, WPARAM, LPARAM) { return FALSE; }

INT_PTR onTreeBeginDrag(HWND, const NMTREEVIEWW&) { return FALSE; }
INT_PTR onPanelDragMessage(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

}  // namespace quorvel
