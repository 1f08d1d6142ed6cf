// Turning a tree item into the host's active document, and the walk to the next or previous
// document in the tree's order.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "model/tree.h"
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

// A file opened in the current view as File > Open opens it; the editor's notifications add its
// entry (or find the one it had). The caller keeps a NotificationsHeard around its openings.
struct OpenedFile {
  bool opened = false;            // false: the editor refused the file
  const VFile* entry = nullptr;   // its entry, the current view's first; null when none followed
};
OpenedFile openFileInEditor(const std::string& path);

}  // namespace quorvel
