#include "panel/win32/tree_keys.h"

#include <commctrl.h>

#include "model/tree.h"
#include "panel/win32/keyboard_focus.h"
#include "panel/win32/open_document.h"
#include "panel/win32/panel.h"
#include "panel/win32/panel_proc.h"
#include "panel/win32/tree_items.h"

namespace quorvel {
namespace {

bool isEnterDown(const MSG* message) {
  return message != nullptr && message->message == WM_KEYDOWN && message->wParam == VK_RETURN;
}

// A folder opens or closes as its button would make it; the stored tree learns it with the next
// save, as after a click on the button.
void toggleFolder(HWND tree, HTREEITEM item, std::int32_t order) {
  SendMessageW(tree, TVM_EXPAND, TVE_TOGGLE, reinterpret_cast<LPARAM>(item));
  const auto state = static_cast<UINT>(SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED));
  if (Coffer* folder = findFolderByOrder(vData.rootCoffer, order)) {
    folder->isExpanded = (state & TVIS_EXPANDED) != 0;
  }
}

// Enter on a document: the user means to type in it, so the editor gets the keyboard.
void onEnter(HWND tree) {
  const auto selected = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  if (selected == nullptr) return;
  const ItemReading read = readItem(tree, selected);
  if (isFolderImage(read.image)) {
    toggleFolder(tree, selected, read.data);
  } else {
    openFileItem(selected, KeyboardAfter::editor);
  }
}

}  // namespace

bool onTreeEnterKey(HWND tree, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_GETDLGCODE:
      if (!isEnterDown(reinterpret_cast<const MSG*>(lParam))) return false;
      result = DLGC_WANTMESSAGE | CallWindowProcW(treeOwnProc(), tree, message, wParam, lParam);
      return true;
    case WM_KEYDOWN:
      if (wParam != VK_RETURN || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
      onEnter(tree);
      result = 0;
      return true;
    case WM_CHAR:
      // The character of the Enter taken above: the tree view's type-ahead search would only beep.
      if (wParam != L'\r') return false;
      result = 0;
      return true;
    default: return false;
  }
}

}  // namespace quorvel
