// The order of one change of the tree: the move with its undo step and its items, the way back
// when it fails half-way, the report of a broken result after the earlier changes are written,
// the repair and the save.
#include "panel/tree_edit_order.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/integrity.h"
#include "model/stale_order.h"
#include "model/tree_history.h"
#include "storage/storage.h"
#include "sync_support.h"

namespace quorvel::test {
namespace {

// What a change asks of the tree view and the report dialog, in order.
class RecordingView final : public TreeEditView {
 public:
  void holdRedraw(bool held) override { steps.push_back(held ? "hold" : "draw"); }
  void applyPlan(const MovePlan& plan) override {
    steps.push_back(plan.moved ? "apply moved" : "apply unmoved");
    if (failApply) throw StaleOrderError();
  }
  void rebuildItems() override { steps.push_back("rebuild " + describeTree(vData.rootCoffer)); }
  void reportBrokenTree(const Coffer& before, const Coffer& after, std::int32_t from,
                        std::int32_t to) override {
    steps.push_back("report " + std::to_string(from) + " " + std::to_string(to));
    reportedBefore = describeTree(before);
    reportedAfter = describeTree(after);
    if (atReport) atReport();
  }

  std::vector<std::string> steps;
  bool failApply = false;
  std::string reportedBefore;
  std::string reportedAfter;
  std::function<void()> atReport;
};

// Writes are owed until the test writes them, as the panel's timer does.
class OwingScheduler final : public SaveScheduler {
 public:
  bool schedule() override { return true; }
};

class TreeEditOrder : public SyncTest {
 protected:
  void SetUp() override {
    SyncTest::SetUp();
    treeHistory().clear();
    vData.rootCoffer = parseTree("f0 F1[f2 f3] f4");
    vData.rootCoffer.order = -1;
  }
  void TearDown() override {
    setSaveScheduler(nullptr);
    treeHistory().clear();
    SyncTest::TearDown();
  }

  RecordingView view;
};

TEST_F(TreeEditOrder, AMoveChangesTheItemsWhileDrawingIsHeldThenIsSavedAndUndoableAsAsked) {
  struct Case {
    const char* label;
    bool save;
    bool userEdit;
    std::size_t saves;
    bool undoStep;
  };
  const Case cases[] = {
      {"a drop", true, true, 1, true},
      {"a reopened document put back", true, false, 1, false},
      {"a change saved by its caller", false, true, 0, true},
  };
  const std::string start = describeTree(vData.rootCoffer);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    vData.rootCoffer = parseTree("f0 F1[f2 f3] f4");
    vData.rootCoffer.order = -1;
    treeHistory().clear();
    files.replaced.clear();
    view.steps.clear();

    runTreeEdit(view, [] { return moveFileTo(0, 4); }, 0, 4, c.save, c.userEdit);

    EXPECT_EQ(view.steps, (std::vector<std::string>{"hold", "apply moved", "draw"}));
    EXPECT_NE(describeTree(vData.rootCoffer), start);
    EXPECT_FALSE(checkRootCofferJSON());
    ASSERT_EQ(saves(), c.saves);
    if (c.saves > 0) {
      EXPECT_EQ(describeTree(stored()), describeTree(vData.rootCoffer));
    }
    EXPECT_EQ(treeHistory().canUndo(), c.undoStep);
  }
}

TEST_F(TreeEditOrder, WithoutAMoveOnlyTheCheckAndTheSaveRun) {
  runTreeEdit(view, nullptr, -1, -1, true, true);
  EXPECT_TRUE(view.steps.empty());
  EXPECT_EQ(saves(), 1u);
  EXPECT_FALSE(treeHistory().canUndo());
}

TEST_F(TreeEditOrder, AMoveThatFailsHalfWayGivesTheTreeBackBuildsEveryItemAndPassesTheErrorOn) {
  const std::string start = describeTree(vData.rootCoffer);
  view.failApply = true;
  EXPECT_THROW(runTreeEdit(view, [] { return moveFileTo(0, 4); }, 0, 4, true, true),
               StaleOrderError);
  EXPECT_EQ(describeTree(vData.rootCoffer), start);
  EXPECT_EQ(view.steps,
            (std::vector<std::string>{"hold", "apply moved", "rebuild " + start, "draw"}));
  EXPECT_EQ(saves(), 0u);
  EXPECT_FALSE(treeHistory().canUndo()) << "no step to undo for a change that did not happen";
}

// The report is modal and the editor may end while it shows: what the user had before the
// broken change is on disk by then, never the broken tree; the repaired tree is saved after.
TEST_F(TreeEditOrder, ABrokenResultIsReportedAfterTheEarlierChangesAreWrittenThenRepairedAndSaved) {
  OwingScheduler scheduler;
  setSaveScheduler(&scheduler);
  saveTree();  // an earlier change, still owed
  ASSERT_EQ(saves(), 0u);
  const std::string before = describeTree(vData.rootCoffer);
  std::string storedAtReport;
  view.atReport = [&] { storedAtReport = saves() > 0 ? describeTree(stored()) : "nothing"; };

  // The move gives two nodes one order.
  runTreeEdit(view,
              [] {
                vData.rootCoffer.fileList.back().order = 0;
                return MovePlan{};
              },
              4, 0, true, true);

  ASSERT_EQ(view.steps, (std::vector<std::string>{"hold", "apply unmoved", "draw", "report 4 0"}));
  EXPECT_EQ(storedAtReport, before);
  EXPECT_EQ(view.reportedBefore, before);
  EXPECT_NE(view.reportedAfter, before);
  EXPECT_FALSE(checkRootCofferJSON()) << "repaired after the report";
  setSaveScheduler(nullptr);  // writes what is owed
  EXPECT_EQ(describeTree(stored()), describeTree(vData.rootCoffer));
  EXPECT_NE(describeTree(stored()), view.reportedAfter);
}

}  // namespace
}  // namespace quorvel::test
