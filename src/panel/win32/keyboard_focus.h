// Who has the keyboard after the panel acts. The editor takes the focus into its view at every
// activation of a document; a change the user started from a key in the tree (or from one of the
// panel's own menus) gives it back to the tree at once, so that the next key reaches the tree and
// never a document. A click on an entry, or Enter, hands it to the editor.
#pragma once

#include <windows.h>

#include <commctrl.h>

namespace quorvel {

enum class KeyboardAfter { editor, tree };

// While one lives the user is working in the tree: a document the tree opens meanwhile leaves
// the keyboard in the tree. They nest.
class KeyboardStaysInTree {
 public:
  KeyboardStaysInTree();
  ~KeyboardStaysInTree();
  KeyboardStaysInTree(const KeyboardStaysInTree&) = delete;
  KeyboardStaysInTree& operator=(const KeyboardStaysInTree&) = delete;
};

// Where the keyboard goes after an opening that starts now.
KeyboardAfter keyboardAfterOpening();

// The focus into the panel's tree view, from wherever the editor put it.
void focusTree();

// The end of one of the panel's own commands: the node it acted on selected (opening nothing:
// the selection is the panel's, not the user's) and the keyboard in the tree, so that the next
// key (F2 after a wrap, Ctrl+Z) is the tree's. A null item leaves the selection as it is.
void returnToTree(HTREEITEM actedOn);

}  // namespace quorvel
