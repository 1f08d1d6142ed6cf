#include "panel/tree_edit_order.h"

#include <exception>
#include <utility>

#include "host/log.h"
#include "model/integrity.h"
#include "model/rollback_copy.h"
#include "model/tree_history.h"
#include "storage/storage.h"

namespace quorvel {
namespace {

// Drawing comes back on every way out, a failing move included.
class HeldRedraw {
 public:
  explicit HeldRedraw(TreeEditView& view) : view_(view) { view_.holdRedraw(true); }
  ~HeldRedraw() { view_.holdRedraw(false); }
  HeldRedraw(const HeldRedraw&) = delete;
  HeldRedraw& operator=(const HeldRedraw&) = delete;

 private:
  TreeEditView& view_;
};

}  // namespace

void checkAndSaveTree(TreeEditView& view, const Coffer& before, std::int32_t from,
                      std::int32_t to, bool save) {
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
    view.reportBrokenTree(before, after, from, to);
    fixRootCofferJSON();
  }
  if (save) saveTree();
}

void runTreeEdit(TreeEditView& view, const std::function<MovePlan()>& move, std::int32_t from,
                 std::int32_t to, bool save, bool userEdit) {
  const RollbackCopy copy(vData.rootCoffer);
  Coffer& before = copy.tree();
  if (move) {
    // Also while the model renumbers, which gives every item between the two places new data.
    const HeldRedraw held(view);
    TreeShape shape = userEdit ? captureShape(vData.rootCoffer) : TreeShape{};
    try {
      const MovePlan plan = move();
      view.applyPlan(plan);
      // Only a change that happened is a step to undo: one given back below leaves none.
      if (plan.moved && userEdit) treeHistory().record(std::move(shape));
    } catch (const std::exception&) {
      // Nothing of a half-done move stays: the model, the items and the stored file agree on
      // the tree as it was, and the user is told what went wrong.
      vData.rootCoffer = std::move(before);
      view.rebuildItems();
      throw;
    }
  }
  checkAndSaveTree(view, before, from, to, save);
}

}  // namespace quorvel
