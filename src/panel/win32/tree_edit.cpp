#include "panel/win32/tree_edit.h"

#include <windows.h>

#include <commctrl.h>

#include "diagnostics/win32/corruption_dialog.h"
#include "host/win32/host_context.h"
#include "model/stale_order.h"
#include "panel/tree_edit_order.h"
#include "panel/win32/own_tree_change.h"
#include "panel/win32/panel_state.h"
#include "panel/win32/tree_items.h"
#include "storage/storage.h"
#include "sync/documents.h"

namespace quorvel {
namespace {

bool hostIsDark() { return sendToHost(npp::NPPM_ISDARKMODEENABLED) != 0; }

HTREEITEM nextItem(HWND tree, UINT relation, HTREEITEM item) {
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

bool isWithin(HWND tree, HTREEITEM item, HTREEITEM ancestor) {
  for (; item != nullptr; item = nextItem(tree, TVGN_PARENT, item)) {
    if (item == ancestor) return true;
  }
  return false;
}

HTREEITEM itemOfOrder(std::int32_t order) {
  const VBase* node = findNodeByOrder(vData.rootCoffer, order);
  return node != nullptr ? toItem(node->treeItem) : nullptr;
}

// The moved node's items go and come back in their new place. The tree view's own selection
// changes on the way (a deleted selected item, an active document's new item) are not the
// user's: they open nothing, and the selection ends where it was, on the moved node when it
// was there.
void applyPlanToItems(HWND tree, const MovePlan& plan) {
  if (!plan.moved) return;
  const OwnTreeChange own;
  const HTREEITEM old = toItem(plan.oldItem);
  const HTREEITEM caret = nextItem(tree, TVGN_CARET, nullptr);
  const bool caretMoves = caret != nullptr && old != nullptr && isWithin(tree, caret, old);
  // The old items still carry the old orders: the moved copy was cut off from them.
  const std::int32_t caretOffset = caretMoves ? itemOrder(caret) - itemOrder(old) : 0;
  if (old != nullptr) SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(old));

  HTREEITEM parent = TVI_ROOT;
  if (!plan.parentIsRoot) {
    const Coffer* folder = findFolderByOrder(vData.rootCoffer, plan.parentOrder);
    if (folder == nullptr || folder->treeItem == nullptr) throw StaleOrderError();
    parent = toItem(folder->treeItem);
  }
  HTREEITEM after = plan.place == InsertPlace::first ? TVI_FIRST : TVI_LAST;
  if (plan.place == InsertPlace::afterNode) {
    after = itemOfOrder(plan.afterOrder);
    if (after == nullptr) throw StaleOrderError();
  }
  VBase* node = findNodeByOrder(vData.rootCoffer, plan.newOrder);
  if (auto* file = dynamic_cast<VFile*>(node)) {
    insertFileItem(*file, tree, parent, hostIsDark(), after);
  } else if (auto* folder = dynamic_cast<Coffer*>(node)) {
    std::int32_t counter = plan.newOrder;
    insertFolderItems(*folder, tree, parent, &counter, after);
  } else {
    throw StaleOrderError();
  }
  HTREEITEM select = caretMoves ? itemOfOrder(plan.newOrder + caretOffset) : caret;
  // Selecting the item that is selected already would still scroll it into view.
  if (select != nullptr && select != nextItem(tree, TVGN_CARET, nullptr)) {
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(select));
  }
}

// The panel's tree view and the report dialog, as a change of the tree uses them.
class PanelTreeEdit final : public TreeEditView {
 public:
  explicit PanelTreeEdit(HWND tree) : tree_(tree) {}

  void holdRedraw(bool held) override {
    SendMessageW(tree_, WM_SETREDRAW, held ? FALSE : TRUE, 0);
    if (!held) InvalidateRect(tree_, nullptr, TRUE);
  }
  void applyPlan(const MovePlan& plan) override { applyPlanToItems(tree_, plan); }
  void rebuildItems() override { rebuildTreeItems(hostIsDark()); }
  void reportBrokenTree(const Coffer& before, const Coffer& after, std::int32_t from,
                        std::int32_t to) override {
    openCorruptionReport(before, after, from, to);
  }

 private:
  HWND tree_;
};

// A document opened again goes back to its folder the way a drop moves it.
class PanelMover final : public EntryMover {
 public:
  void runMove(const std::function<MovePlan()>& move, std::int32_t from, std::int32_t to) override {
    runPanelMove(move, from, to);
  }
};

PanelMover documentMover;

}  // namespace

void checkAndSaveTree(const Coffer& before, std::int32_t from, std::int32_t to, bool save) {
  PanelTreeEdit view(treePanel.tree);
  checkAndSaveTree(view, before, from, to, save);
}

void runMove(HWND panel, const std::function<MovePlan()>& move, std::int32_t from,
             std::int32_t to, bool save, bool userEdit) {
  (void)panel;
  PanelTreeEdit view(treePanel.tree);
  runTreeEdit(view, move, from, to, save, userEdit);
}

EntryMover& panelMover() { return documentMover; }

void runPanelMove(const std::function<MovePlan()>& move, std::int32_t from, std::int32_t to) {
  HWND panel = treePanel.window;
  if (panel == nullptr || treePanel.tree == nullptr) {
    move();
    saveTree();
    return;
  }
  // Putting a reopened document back follows the editor; it is not an edit the user can undo.
  runMove(panel, move, from, to, true, false);
}

}  // namespace quorvel
