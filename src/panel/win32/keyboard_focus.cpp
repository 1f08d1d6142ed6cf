/*
 * Counts the scopes now holding the keyboard in the tree, answers from that count where an opening
 * leaves it, and moves the focus.
 */
#include "panel/win32/keyboard_focus.h"

#include "model/tree.h"
#include "panel/win32/own_tree_change.h"
#include "panel/win32/panel.h"

namespace quorvel {
namespace {

// Two nested scopes make it 2; the inner one's end leaves 1, still the tree.
int treeKeepsKeyboard = 0;

}  // namespace

KeyboardStaysInTree::KeyboardStaysInTree() { ++treeKeepsKeyboard; }
KeyboardStaysInTree::~KeyboardStaysInTree() { --treeKeepsKeyboard; }

KeyboardAfter keyboardAfterOpening() {
  return treeKeepsKeyboard > 0 ? KeyboardAfter::tree : KeyboardAfter::editor;
}

void focusTree() {
  HWND tree = panelTreeView();
  if (tree != nullptr && GetFocus() != tree) SetFocus(tree);
}

void returnToTree(HTREEITEM actedOn) {
  HWND tree = panelTreeView();
  if (tree == nullptr) return;
  if (actedOn != nullptr &&
      SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0) != reinterpret_cast<LRESULT>(actedOn)) {
    // Must outlive the send below: the tree view reports the new selection before SendMessageW
    // returns.
    const OwnTreeChange own;
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(actedOn));
  }
  focusTree();
}

}  // namespace quorvel
