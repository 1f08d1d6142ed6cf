// Dialog 107: a folder's new name, typed over its old one.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "model/tree.h"

namespace quorvel {

// Runs the dialog modally, owned by the editor's window, for the node shown by item in tree.
// A confirmed name is trimmed, given to the node and its item, and the tree saved. Answers
// whether a node still has the item once the dialog is gone (the editor may have closed
// documents meanwhile).
bool showRenameDialog(VBase& node, HTREEITEM item, HWND tree);

}  // namespace quorvel
