// The panel's handlers for the popup menus, until those exist: the title refresh is real, the
// rest leave their messages unhandled. Drag and drop lives in drag_feedback.cpp.
#include "panel/win32/panel_seams.h"

#include "panel/win32/panel.h"

namespace quorvel {

void buildMenus(HWND panel) { refreshDockingTitle(panel); }

INT_PTR onTreeRightClick(HWND) { return FALSE; }
INT_PTR onPanelContextMenu(HWND, WPARAM, LPARAM) { return FALSE; }
INT_PTR onPanelCommand(HWND, WPARAM, LPARAM) { return FALSE; }

}  // namespace quorvel
