// The panel's handlers for the parts that join later: the popup menus and their commands, and
// drag and drop. The panel's dialog procedure already routes their messages here, so each only
// has to fill in its body. Until then each answers FALSE (the message is not handled).
#pragma once

#include <windows.h>

#include <commctrl.h>

namespace quorvel {

// Builds the popup menus and refreshes the docking title. For now it only refreshes the title;
// the popup menus are built here once they exist.
void buildMenus(HWND panel);

// Clears the insertion line that drag and drop draws between items.
void resetInsertionLine();

// NM_RCLICK from the tree view; WM_CONTEXTMENU and WM_COMMAND of the panel.
INT_PTR onTreeRightClick(HWND panel);
INT_PTR onPanelContextMenu(HWND panel, WPARAM wParam, LPARAM lParam);
INT_PTR onPanelCommand(HWND panel, WPARAM wParam, LPARAM lParam);

// TVN_BEGINDRAGW from the tree view; the panel's mouse, capture and timer messages while a drag
// runs (drag_feedback.cpp).
INT_PTR onTreeBeginDrag(HWND panel, const NMTREEVIEWW& drag);
INT_PTR onPanelDragMessage(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);

// Keys and key questions that reach the tree view: Esc ending a drag, Alt+Up and Alt+Down moving
// the selection among its siblings. True when handled, with the window procedure's answer.
bool onTreeDragKey(HWND tree, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

}  // namespace quorvel
