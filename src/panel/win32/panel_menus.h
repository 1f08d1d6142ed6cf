// The panel's three popup menus (file, folder, panel), opened by a right click or the menu key,
// and the commands chosen in them: the editor's file commands forwarded for the entry's
// document, the folder commands and the font steps.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>

namespace quorvel {

// Refreshes the docking title, builds the popup menus anew in the current language and
// relabels the plugin's entries in the Plugins menu.
void buildMenus(HWND panel);
// The panel window goes: its menus go with it.
void destroyPanelMenus();

// NM_RCLICK from the tree view; WM_CONTEXTMENU and WM_COMMAND of the panel.
INT_PTR onTreeRightClick(HWND panel);
INT_PTR onPanelContextMenu(HWND panel, WPARAM wParam, LPARAM lParam);
INT_PTR onPanelCommand(HWND panel, WPARAM wParam, LPARAM lParam);

// The editor's command `id` for the document of the item's entry: the editor's answer, 0 when
// nothing was sent (no entry, or an entry the editor never gave a buffer).
LRESULT forwardCommand(HTREEITEM item, int id);

}  // namespace quorvel
