#include "panel/win32/keyboard_focus.h"

#include "panel/win32/panel.h"

namespace quorvel {
namespace {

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

}  // namespace quorvel
