#include "panel/win32/tree_commands.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "host/win32/host_context.h"
#include "model/folder_commands.h"
#include "model/name_sort.h"
#include "model/rollback_copy.h"
#include "model/shape_items.h"
#include "model/tree_history.h"
#include "panel/menu_layout.h"
#include "panel/win32/drag_state.h"
#include "panel/win32/folder_reopen.h"
#include "panel/win32/own_tree_change.h"
#include "panel/win32/panel_state.h"
#include "panel/win32/tree_edit.h"
#include "panel/win32/tree_items.h"
#include "storage/storage.h"
#include "sync/places_file.h"

namespace quorvel {
namespace {

constexpr std::uintptr_t noBuffer = ~std::uintptr_t{0};
constexpr LRESULT notInATab = -1;

bool darkMode() { return sendToHost(npp::NPPM_ISDARKMODEENABLED) != 0; }

// The tree view's own selection changes while its items go and come back open nothing, and it
// paints once at the end.
class QuietRebuild {
 public:
  explicit QuietRebuild(HWND tree) {
    if (tree != nullptr) pause_.emplace(tree);
  }
  QuietRebuild(const QuietRebuild&) = delete;
  QuietRebuild& operator=(const QuietRebuild&) = delete;

 private:
  std::optional<RedrawPause> pause_;  // drawing resumes last, once the guard is off
  const OwnTreeChange own_;
};

// Puts a shape onto the model and brings the items along: those of nodes that kept their
// place stay, the others go and come back in their new places.
void applyWithItems(Coffer& root, const TreeShape& shape) {
  HWND tree = treePanel.tree;
  const ItemChanges changes = applyShapeKeepingItems(root, shape);
  if (tree == nullptr) return;
  for (TreeItem item : changes.removed) SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item));
  for (const Coffer* folder : changes.renamed) setItemText(tree, toItem(folder->treeItem), folder->name);
  const bool dark = darkMode();
  for (const auto& [holder, node] : changes.inserted) {
    const HTREEITEM parent = holder == &root ? TVI_ROOT : toItem(holder->treeItem);
    // Inserted in pre-order: the previous sibling has its item by now, kept or new.
    const VBase* previous = previousSibling(*holder, node->order);
    const HTREEITEM after = previous != nullptr && previous->treeItem != nullptr ? toItem(previous->treeItem) : TVI_FIRST;
    if (auto* folder = dynamic_cast<Coffer*>(node)) {
      std::int32_t counter = folder->order;
      insertFolderItems(*folder, tree, parent, &counter, after);
    } else {
      insertFileItem(static_cast<VFile&>(*node), tree, parent, dark, after);
    }
  }
}

// A change of the model's structure through a shape, then the check and the save as after a
// drop. A failing change leaves the tree as it was, its items built again.
void restructure(const std::function<bool()>& change) {
  const RollbackCopy copy(vData.rootCoffer);
  Coffer& before = copy.tree();
  {
    QuietRebuild quiet(treePanel.tree);
    try {
      if (!change()) return;
    } catch (const std::exception&) {
      vData.rootCoffer = std::move(before);
      rebuildTreeItems(darkMode());
      throw;  // the panel's guard shows it to the user
    }
  }
  checkAndSaveTree(before, -1, -1, true);
}

Coffer* folderOfItem(HWND tree, HTREEITEM item) {
  if (item == nullptr) return nullptr;
  const ItemReading read = readItem(tree, item);
  if (!isFolderImage(read.image)) return nullptr;
  return findFolderByOrder(vData.rootCoffer, read.data);
}

struct Tab {
  std::uintptr_t buffer;
  std::int32_t view;
};

// The documents of the folder's subtree as the tree shows them, top to bottom.
std::vector<Tab> tabsOf(Coffer& folder) {
  std::vector<VFile*> files = allFiles(folder);
  std::sort(files.begin(), files.end(), [](const VFile* a, const VFile* b) { return a->order < b->order; });
  std::vector<Tab> tabs;
  for (const VFile* file : files) {
    if (file->bufferId != noBuffer && file->bufferId != 0) tabs.push_back({file->bufferId, file->view});
  }
  return tabs;
}

// Makes the buffer the current document of that view; false when it is not in one of its tabs.
bool activate(const Tab& tab) {
  const LRESULT position = sendToHost(npp::NPPM_GETPOSFROMBUFFERID, tab.buffer, tab.view);
  if (position == notInATab || ((position >> 30) & 1) != tab.view) return false;
  sendToHost(npp::NPPM_ACTIVATEDOC, static_cast<WPARAM>(tab.view), position & 0x3FFFFFFF);
  return true;
}

// Each tab activated and given the editor's command; the current document comes back last.
void commandEach(const std::vector<Tab>& tabs, int command) {
  const Tab current{static_cast<std::uintptr_t>(sendToHost(npp::NPPM_GETCURRENTBUFFERID)), currentView};
  for (const Tab& tab : tabs) {
    if (activate(tab)) sendToHost(npp::NPPM_MENUCOMMAND, 0, command);
  }
  activate(current);
}

}  // namespace

void stepTreeHistory(bool forward) {
  // A running drag holds items that the step could take away under it.
  if (dragState.isDragging) return;
  TreeHistory& history = treeHistory();
  if (forward ? !history.canRedo() : !history.canUndo()) return;
  restructure([&history, forward] {
    return forward ? history.redo(vData.rootCoffer, applyWithItems)
                   : history.undo(vData.rootCoffer, applyWithItems);
  });
}

void sortItemFolder(HWND tree, HTREEITEM item) {
  const Coffer* folder = folderOfItem(tree, item);
  if (folder == nullptr) return;
  const std::int32_t order = folder->order;
  restructure([order] {
    TreeShape shape = captureShape(vData.rootCoffer);
    if (!sortFolderByName(order, applyWithItems)) return false;
    treeHistory().record(std::move(shape));
    return true;
  });
}

void reshapeTree(const TreeShape& shape, TreeShape before) {
  restructure([&shape, &before] {
    applyWithItems(vData.rootCoffer, shape);
    treeHistory().record(std::move(before));
    return true;
  });
}

void closeAllInItemFolder(HWND tree, HTREEITEM item) {
  Coffer* folder = folderOfItem(tree, item);
  if (folder == nullptr) return;
  // Each close remembers a place: the places file is written once, at the end.
  const PlacesSaveBatch batch;
  const KeepExpandedStates expanded(tree);
  // Collected first: every close takes its entry out of the tree.
  commandEach(tabsOf(*folder), menuIds::editorClose);
}

void saveAllInItemFolder(HWND tree, HTREEITEM item) {
  Coffer* folder = folderOfItem(tree, item);
  if (folder == nullptr) return;
  std::vector<Tab> tabs = tabsOf(*folder);
  // A document in both views is saved once.
  std::vector<Tab> once;
  for (const Tab& tab : tabs) {
    const bool seen = std::any_of(once.begin(), once.end(), [&tab](const Tab& t) { return t.buffer == tab.buffer; });
    if (!seen) once.push_back(tab);
  }
  commandEach(once, menuIds::save);
}

void expandAllFolders(bool expand) {
  HWND tree = treePanel.tree;
  {
    QuietRebuild quiet(tree);
    for (Coffer* folder : allFolders(vData.rootCoffer)) {
      folder->isExpanded = expand;
      if (tree != nullptr && folder->treeItem != nullptr) {
        SendMessageW(tree, TVM_EXPAND, expand ? TVE_EXPAND : TVE_COLLAPSE,
                     reinterpret_cast<LPARAM>(folder->treeItem));
      }
    }
  }
  saveTree();
}

void setHistoryMenuStates(HMENU panelMenu) {
  const TreeHistory& history = treeHistory();
  EnableMenuItem(panelMenu, menuIds::undo, MF_BYCOMMAND | (history.canUndo() ? MF_ENABLED : MF_GRAYED));
  EnableMenuItem(panelMenu, menuIds::redo, MF_BYCOMMAND | (history.canRedo() ? MF_ENABLED : MF_GRAYED));
}

}  // namespace quorvel
