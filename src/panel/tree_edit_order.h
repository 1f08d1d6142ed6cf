// The order of one change of the tree, whoever asks for it (a drop, Alt+Up or Alt+Down, undo and
// redo, sorting, the folder commands, a reopened document, the panel's first building): the
// copy to go back to, the move with its undo step and its items, on a failure the copy back and
// every item built again, then the check with the report and the repair of a broken tree, then
// the save. What it does to the tree view and the report dialog goes through TreeEditView.
#pragma once

#include <cstdint>
#include <functional>

#include "model/moves.h"
#include "model/tree.h"

namespace quorvel {

class TreeEditView {
 public:
  virtual ~TreeEditView() = default;
  // The tree view stops drawing while the model and its items change, and draws again after.
  virtual void holdRedraw(bool held) = 0;
  // The moved node's items go and come back in their new place; the selection stays where it
  // was. Throws StaleOrderError when the plan names a node or an item that is not there.
  virtual void applyPlan(const MovePlan& plan) = 0;
  // Every item built again from the model.
  virtual void rebuildItems() = 0;
  // The report of a broken tree, modal: before as the user had it, after as the change left it.
  virtual void reportBrokenTree(const Coffer& before, const Coffer& after, std::int32_t from,
                                std::int32_t to) = 0;
};

// Runs move (none: only the check and the save) on vData's tree and brings the view along. A
// move that throws leaves the tree as it was, with every item built again, and the error goes
// on to the caller. from/to go to the report; a userEdit that moved something becomes a step of
// the undo history; save writes the storage file at the end.
void runTreeEdit(TreeEditView& view, const std::function<MovePlan()>& move, std::int32_t from,
                 std::int32_t to, bool save, bool userEdit);

// After any restructuring of the model: the lists sorted, the check, the report of a broken
// tree (before is the tree as the user had it) and its repair, then the save when asked.
void checkAndSaveTree(TreeEditView& view, const Coffer& before, std::int32_t from,
                      std::int32_t to, bool save);

}  // namespace quorvel
