#include "panel/win32/folder_commands.h"

#include <utility>

#include "host/win32/host_context.h"
#include "lang/win32/languages_win.h"
#include "model/folder_commands.h"
#include "model/rollback_copy.h"
#include "model/tree_history.h"
#include "panel/menu_layout.h"
#include "panel/win32/find_box.h"
#include "panel/win32/keyboard_focus.h"
#include "panel/win32/own_tree_change.h"
#include "panel/win32/panel_state.h"
#include "panel/win32/rename_dialog.h"
#include "panel/win32/tree_commands.h"
#include "panel/win32/tree_items.h"
#include "resources/resource_ids.h"
#include "storage/storage.h"

namespace quorvel {
namespace {


bool darkMode() { return sendToHost(npp::NPPM_ISDARKMODEENABLED) != 0; }

HTREEITEM itemOfHolder(const Coffer& holder) {
  return &holder == &vData.rootCoffer ? TVI_ROOT : toItem(holder.treeItem);
}

// The item a node inserted at this order follows among the holder's children.
HTREEITEM insertAfter(Coffer& holder, std::int32_t order) {
  VBase* previous = previousSibling(holder, order);
  return previous != nullptr && previous->treeItem != nullptr ? toItem(previous->treeItem)
                                                              : TVI_FIRST;
}

void select(HWND tree, TreeItem item) {
  if (item != nullptr) SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}

// The selection as the editor has it: the entry of its current document in its current view.
void selectActiveDocument(HWND tree) {
  const auto buffer = static_cast<std::uintptr_t>(sendToHost(npp::NPPM_GETCURRENTBUFFERID));
  const VFile* file = findFileByBufferIdAndView(vData.rootCoffer, buffer, currentView);
  if (file != nullptr) select(tree, file->treeItem);
}

Coffer* folderOfItem(HWND tree, HTREEITEM item) {
  const ItemReading read = readItem(tree, item);
  if (item == nullptr || !isFolderImage(read.image)) return nullptr;
  return findFolderByOrder(vData.rootCoffer, read.data);
}

}  // namespace

void wrapItemInFolder(HWND tree, HTREEITEM item) {
  if (item == nullptr) return;
  const std::int32_t order = readItem(tree, item).data;
  const VFile* file = findFileByOrder(vData.rootCoffer, order);
  if (file == nullptr) return;
  const HTREEITEM fileItem = toItem(file->treeItem);
  // What the user had, for a wrap that finds the orders stale halfway: the tree goes back to it
  // whole rather than staying half-wrapped.
  const RollbackCopy copy(vData.rootCoffer);
  Coffer& before = copy.tree();
  // The new folder renumbers every node after it, each of which gets new item data.
  const RedrawPause pause(tree);
  // The selection the tree view moves by itself as items go and come is not the user's.
  const OwnTreeChange own;
  TreeShape shape = captureShape(vData.rootCoffer);
  std::optional<WrappedFile> wrapped;
  try {
    wrapped = wrapFileInFolder(order, pluginLanguage().text("NEW_FOLDER"));
  } catch (const StaleOrderError&) {
    vData.rootCoffer = std::move(before);
    rebuildTreeItems(darkMode());
    throw;  // the panel's guard shows it to the user
  }
  if (!wrapped) return;
  treeHistory().record(std::move(shape), subjectOf(wrapped->folder));
  if (fileItem != nullptr) SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(fileItem));
  std::int32_t counter = order;
  insertFolderItems(*wrapped->folder, tree, itemOfHolder(*wrapped->holder), &counter,
                    insertAfter(*wrapped->holder, order));
  // The new folder selected: the next thing a user does with it is most often naming it.
  select(tree, wrapped->folder->treeItem);
  saveTree();
}

void unwrapItemFolder(HWND tree, HTREEITEM item) {
  Coffer* folder = folderOfItem(tree, item);
  if (folder == nullptr) return;
  const std::int32_t order = folder->order;
  const HTREEITEM folderItem = toItem(folder->treeItem);
  const RedrawPause pause(tree);
  // The selection the tree view moves by itself as items go and come is not the user's.
  const OwnTreeChange own;
  TreeShape shape = captureShape(vData.rootCoffer);
  const StepSubject subject = subjectOf(folder);  // the folder is gone after the unwrap
  std::optional<UnwrappedFolder> unwrapped = unwrapFolder(order);
  if (!unwrapped) return;
  treeHistory().record(std::move(shape), subject);
  // The folder's item takes the items of its whole subtree with it.
  if (folderItem != nullptr) {
    SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(folderItem));
  }
  Coffer& holder = *unwrapped->holder;
  const HTREEITEM parent = itemOfHolder(holder);
  HTREEITEM after = insertAfter(holder, order);
  const bool dark = darkMode();
  for (std::int32_t childOrder : unwrapped->children) {
    VBase* child = findChildByOrder(holder, childOrder);
    if (auto* file = dynamic_cast<VFile*>(child)) {
      after = insertFileItem(*file, tree, parent, dark, after);
    } else if (auto* sub = dynamic_cast<Coffer*>(child)) {
      std::int32_t counter = childOrder;
      after = insertFolderItems(*sub, tree, parent, &counter, after);
    }
  }
  selectActiveDocument(tree);
  saveTree();
}

void renameItemFolder(HWND tree, HTREEITEM item) {
  Coffer* folder = folderOfItem(tree, item);
  if (folder == nullptr) return;
  const bool stillShown = showRenameDialog(*folder, item, tree);
  // The dialog's end activates the editor's window, which gives its view the keyboard; the user
  // renamed in the tree and goes on there.
  returnToTree(stillShown ? item : nullptr);
}

INT_PTR onFolderCommand(HWND panel, int command) {
  HWND tree = GetDlgItem(panel, IDC_TREE_VIEW);
  const auto selected =
      reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  switch (command) {
    case menuIds::wrapInFolder: wrapItemInFolder(tree, selected); return TRUE;
    case menuIds::unwrapFolder: unwrapItemFolder(tree, selected); return TRUE;
    case menuIds::renameFolder: renameItemFolder(tree, selected); return TRUE;
    default: return FALSE;
  }
}

bool onTreeKeyDown(HWND tree, WORD key) {
  const bool control = GetKeyState(VK_CONTROL) < 0;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool alt = GetKeyState(VK_MENU) < 0;
  const auto selected =
      reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  if (key == VK_F2 && !control && !shift && !alt) {
    renameItemFolder(tree, selected);
    return true;
  }
  if (key == 'N' && control && shift && !alt) {
    wrapItemInFolder(tree, selected);
    return true;
  }
  // Ctrl+Z undoes the tree's last edit; Ctrl+Y and Ctrl+Shift+Z do it again.
  if (key == 'Z' && control && !alt) {
    stepTreeHistory(shift);
    return true;
  }
  if (key == 'Y' && control && !shift && !alt) {
    stepTreeHistory(true);
    return true;
  }
  if (key == 'F' && control && !shift && !alt) {
    openFindBox();
    return true;
  }
  if (key == VK_F3 && !control && !alt) return findAgainFromTree(shift);
  return false;
}

}  // namespace quorvel
