// The drop at the end of a drag and the keyboard's moves among siblings; both run their move
// through the panel's edit pipeline (tree_edit.h).
#include "panel/win32/drag_drop.h"

#include <windows.h>

#include <commctrl.h>

#include <utility>

#include "host/log.h"
#include "panel/win32/drag_state.h"
#include "panel/win32/panel_state.h"
#include "panel/win32/tree_edit.h"
#include "panel/win32/tree_items.h"

namespace quorvel {
namespace {

HTREEITEM nextItem(HWND tree, UINT relation, HTREEITEM item) {
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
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
}

}  // namespace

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
  const SiblingMove step = siblingMove(vData.rootCoffer, itemOrder(selected), down);
  if (!step.possible) return;
  std::function<MovePlan()> move = [&step] {
    return step.folder ? moveFolderTo(step.from, step.to) : moveFileTo(step.from, step.to);
  };
  runMove(panel, move, step.from, step.to, true);
}

}  // namespace quorvel
