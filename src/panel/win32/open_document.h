// Turning a tree item into the host's active document, and the walk to the next or previous
// document in the tree's order.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "panel/win32/keyboard_focus.h"

namespace quorvel {

// Activates the entry's document in the view it names, then leaves the keyboard with the editor
// (a click, Enter) or gives it back to the tree (a key that moved the selection). A null item, a
// folder item or an entry that is not open does nothing.
void openFileItem(HTREEITEM item, KeyboardAfter keyboard);

// Activates the next (backward false) or previous document in tree order, stepping over folders
// and wrapping around at both ends. Does nothing when the current document is not in the tree.
// The editor's command: the keyboard goes to the editor.
void stepDocument(bool backward);
// The same for a key typed in the tree: the keyboard stays in the tree.
void stepDocumentFromTree(bool backward);

}  // namespace quorvel
