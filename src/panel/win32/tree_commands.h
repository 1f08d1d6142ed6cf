// The panel's commands on the whole tree or a folder's whole subtree: undo and redo of the
// user's edits, sorting a folder by name, closing or saving every document of a folder through
// the editor's own commands, and expanding or collapsing every folder.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "model/tree_history.h"

namespace quorvel {

// Undo (forward false) or redo one step of the tree's history; nothing when there is none.
void stepTreeHistory(bool forward);

// The folder of this item gets its children sorted by name, one step of the history.
void sortItemFolder(HWND tree, HTREEITEM item);

// The editor's close (save) command for every document of the folder's subtree, each activated
// first because the editor's commands act on its current document; the document that was
// current before is current again afterwards when it is still open.
void closeAllInItemFolder(HWND tree, HTREEITEM item);
void saveAllInItemFolder(HWND tree, HTREEITEM item);

// The tree takes the shape, its items brought along, then the check and the save; one step of
// the history, which goes back to before.
void reshapeTree(const TreeShape& shape, TreeShape before);

// Every folder opened (or closed), in the tree view and in the stored tree.
void expandAllFolders(bool expand);

// Undo and redo greyed in the panel menu when there is nothing to step to.
void setHistoryMenuStates(HMENU panelMenu);

}  // namespace quorvel
