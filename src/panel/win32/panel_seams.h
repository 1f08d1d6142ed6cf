// The panel's handlers for the parts that join later: the folder commands, and drag and drop. The panel's dialog procedure already routes their messages here, so each only
// has to fill in its body. Until then each answers FALSE (the message is not handled).
#pragma once

#include <windows.h>

#include <commctrl.h>

namespace quorvel {

// Clears the insertion line that drag and drop draws between items.
void resetInsertionLine();

// The folder commands of the menus (wrap 40101, rename 40103, unwrap 40104) for the selected
// item; TRUE when handled.
INT_PTR onFolderCommand(HWND panel, int id, HTREEITEM selected);

// TVN_BEGINDRAGW from the tree view; the panel's mouse messages while a drag runs.
INT_PTR onTreeBeginDrag(HWND panel, const NMTREEVIEWW& drag);
INT_PTR onPanelDragMessage(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace quorvel
