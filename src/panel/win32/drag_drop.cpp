// The drop at the end of a drag, the keyboard's moves among siblings, and what every move does
// to the tree view: one item (or one item subtree) built again, the rest keeping their handles.
#include <windows.h>

#include <commctrl.h>

#include <exception>
#include <utility>

#include "diagnostics/win32/corruption_dialog.h"
#include "host/log.h"
#include "host/win32/host_context.h"
#include "model/integrity.h"
#include "model/rollback_copy.h"
#include "model/tree_history.h"
#include "panel/win32/drag_state.h"
#include "panel/win32/panel.h"
#include "panel/win32/panel_state.h"
#include "panel/win32/tree_items.h"
#include "storage/storage.h"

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

// Selection changes the tree view makes on its own open no document meanwhile; the flag comes
// back also when the move fails half-way.
class QuietSelection {
 public:
  QuietSelection() : ready_(vData.pluginReady) { vData.pluginReady = false; }
  ~QuietSelection() { vData.pluginReady = ready_; }
  QuietSelection(const QuietSelection&) = delete;
  QuietSelection& operator=(const QuietSelection&) = delete;

 private:
  bool ready_;
};

HTREEITEM itemOfOrder(std::int32_t order) {
  const VBase* node = findNodeByOrder(vData.rootCoffer, order);
  return node != nullptr ? toItem(node->treeItem) : nullptr;
}

// The moved node's items go and come back in their new place. The tree view's own selection
// changes on the way (a deleted selected item, an active document's new item) are not the
// user's: they open nothing, and the selection ends where it was, on the moved node when it
// was there.
void applyPlan(HWND tree, const MovePlan& plan) {
  if (!plan.moved) return;
  const QuietSelection quiet;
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

void endDragVisuals(HWND panel) {
  HWND tree = treePanel.tree;
  dragState.isDragging = false;  // before the capture goes: WM_CAPTURECHANGED finds no drag
  KillTimer(panel, dragTimerId);
  ReleaseCapture();
  ImageList_EndDrag();
  if (dragState.dragImage != nullptr) ImageList_Destroy(dragState.dragImage);
  dragState.dragImage = nullptr;
  dragState.hoverFolder = nullptr;
  SendMessageW(tree, TVM_SELECTITEM, TVGN_DROPHILITE, 0);
  InvalidateRect(tree, nullptr, FALSE);  // the selected row shows as selected again
}

}  // namespace

void checkAndSaveTree(const Coffer& before, std::int32_t from, std::int32_t to, bool save) {
  sortTree(vData.rootCoffer);
  // The check only sorts lists that are sorted already, so the tree after it is the tree after
  // the move; with thousands of entries the copy is made only for a report.
  if (checkRootCofferJSON()) {
    // The report is modal and the run may end while it shows: the changes before this one are
    // written first (the tree as it was before the move, never the damaged one).
    writeOwedTree(before);
    const Coffer after = vData.rootCoffer;
    checkRootCofferJSON();
    debugLog("Root is corrupted!!!!!!!!!!!!");
    openCorruptionReport(before, after, from, to);
    fixRootCofferJSON();
  }
  if (save) saveTree();
}

void runMove(HWND panel, const std::function<MovePlan()>& move, std::int32_t from,
             std::int32_t to, bool save, bool userEdit, std::int32_t subject) {
  (void)panel;
  HWND tree = treePanel.tree;
  const RollbackCopy copy(vData.rootCoffer);
  Coffer& before = copy.tree();
  if (move) {
    // Also while the model renumbers, which gives every item between the two places new data.
    const RedrawPause pause(tree);
    TreeShape shape = userEdit ? captureShape(vData.rootCoffer) : TreeShape{};
    const StepSubject moved =
        userEdit ? subjectOf(findNodeByOrder(vData.rootCoffer, subject >= 0 ? subject : from)) : StepSubject{};
    try {
      const MovePlan plan = move();
      if (plan.moved && userEdit) treeHistory().record(std::move(shape), moved);
      applyPlan(tree, plan);
    } catch (const std::exception&) {
      // Nothing of a half-done move stays: the model, the items and the stored file agree on
      // the tree as it was, and the user is told what went wrong.
      vData.rootCoffer = std::move(before);
      rebuildTreeItems(hostIsDark());
      throw;
    }
  }
  checkAndSaveTree(before, from, to, save);
}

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

INT_PTR dropDraggedItem(HWND panel) {
  if (!dragState.isDragging) return FALSE;
  HWND tree = treePanel.tree;
  const bool lineShown = dragState.line.visible;
  const LineEdge edge = !lineShown ? LineEdge::none
                        : dragState.line.above ? LineEdge::above
                                               : LineEdge::below;
  if (lineShown) eraseInsertionLine(tree, true);
  endDragVisuals(panel);
  // Cleared before the move: a failing move must not leave a drag behind it.
  const HTREEITEM dragged = std::exchange(dragState.draggedItem, nullptr);
  const HTREEITEM target = std::exchange(dragState.dropTarget, nullptr);
  if (dragged == nullptr || target == nullptr || dragged == target) return TRUE;

  const std::int32_t from = itemOrder(dragged);
  const std::int32_t t = itemOrder(target);
  const bool targetIsFolder = isFolderImage(readItem(tree, target).image);
  const DropDecision decision = decideDrop(vData.rootCoffer, from, t, targetIsFolder, edge);
  std::function<MovePlan()> move;
  switch (decision.move) {
    case DropMove::refused:
      debugLog("Folder not dropped into its own subtree: [{}] onto [{}]", from, t);
      return TRUE;
    case DropMove::none: break;
    case DropMove::fileIntoFolder: move = [&] { return moveFileIntoFolder(decision.from, decision.to); }; break;
    case DropMove::folderIntoFolder: move = [&] { return moveFolderIntoFolder(decision.from, decision.to); }; break;
    case DropMove::fileTo: move = [&] { return moveFileTo(decision.from, decision.to); }; break;
    case DropMove::folderTo: move = [&] { return moveFolderTo(decision.from, decision.to); }; break;
  }
  runMove(panel, move, decision.from, decision.to, static_cast<bool>(move));
  return TRUE;
}

void moveSelectionAmongSiblings(HWND panel, bool down) {
  HWND tree = treePanel.tree;
  if (tree == nullptr || dragState.isDragging) return;
  const HTREEITEM selected = nextItem(tree, TVGN_CARET, nullptr);
  if (selected == nullptr) return;
  const std::int32_t order = itemOrder(selected);
  const SiblingMove step = siblingMove(vData.rootCoffer, order, down);
  if (!step.possible) return;
  std::function<MovePlan()> move = [&step] {
    return step.folder ? moveFolderTo(step.from, step.to) : moveFileTo(step.from, step.to);
  };
  // Alt+Down moves the next sibling in front of the selected entry; the user moved the latter.
  runMove(panel, move, step.from, step.to, true, true, order);
}

}  // namespace quorvel
