/*
 * Runs the check, the repair and the pre-order walk on small trees written as text and compares
 * results, log lines and tree item updates. setRoot fills vData.rootCoffer, the functions work on
 * that shared tree, and root() reads it back. The log and the sink gather entries across calls, so
 * they are cleared before a step whose entries are compared.
 */
#include "model/integrity.h"

#include "model_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel::test {
namespace {

using Integrity = ModelTest;

const char* const duplicateLine = "checkRootCofferJSON: Duplicate orders";
const char* const negativeLine = "checkRootCofferJSON: Negative Order";
const char* const gapLine = "checkRootCofferJSON: Gaps in orders";
const char* const consistentLine = "Finished checking rootCoffer JSON: [false]";
// Logged when the orders are free of duplicates, negatives and gaps but a folder's contents don't
// follow it.
const char* const misnestedLine = "Finished checking rootCoffer JSON: [true]";

TEST_F(Integrity, CheckNamesTheFirstFaultAndRepairRestoresTheOrder) {
  struct Case {
    const char* name;
    const char* tree;
    bool broken;
    const char* checkLine;
    const char* repaired;
    std::vector<SinkCall> repairCalls;
  };
  // With orders 0 1 2 1, the second 1 finds 0 and 2 taken and gets 3, one past the largest. In the
  // last case 0, 1 and 2 are all present, yet f1 sits between F0 and its content f2; the
  // renumbering sends an update to all three items, even to f2, which keeps its number.
  const Case cases[] = {
      {"empty tree", "", false, consistentLine, "", {}},
      {"consistent, files and folders interleaved", "f0@1 F1@2[F2@3[] f3@4] f4@5", false,
       consistentLine, "f0@1 F1@2[F2@3[] f3@4] f4@5", {}},
      {"two at 0: the second goes up, 0 - 1 is not allowed", "f0@1 f0@2", true, duplicateLine,
       "f0@1 f1@2", {{2, 1}}},
      {"a doubled 1 with 0 and 2 taken goes past the largest", "f0 f1@1 f2 f1@2", true,
       duplicateLine, "f0 f1@1 f2 f3@2", {{2, 3}}},
      {"a doubled number takes the free one below", "f0 f2@1 f2@2", true, duplicateLine,
       "f0 f1@2 f2@1", {{2, 1}}},
      {"duplicates are named before negatives", "f-1 f0 f0", true, duplicateLine, "f0 f1 f2", {}},
      {"a lone -3: 3, then renumbered to 0", "f-3@1", true, negativeLine, "f0@1", {{1, 3}, {1, 0}}},
      {"a negative whose number is taken goes past the largest", "f0 f1 f-1@1", true, negativeLine,
       "f0 f1 f2@1", {{1, 2}}},
      {"a gap closes by sliding the rest down", "f0 f1 f3@1", true, gapLine, "f0 f1 f2@1",
       {{1, 2}}},
      {"a shifted tree keeps its arrangement", "f5 F6[f7] f8", true, gapLine, "f0 F1[f2] f3", {}},
      {"a folder not followed by its contents is renumbered", "F0@1[f2@2] f1@3", true,
       misnestedLine, "f0@3 F1@1[f2@2]", {{3, 0}, {1, 1}, {2, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setRoot(c.tree);
    log.lines.clear();
    EXPECT_EQ(checkRootCofferJSON(), c.broken);
    EXPECT_EQ(log.lines, std::vector<std::string>{logLine(c.checkLine)});

    // Parsed afresh, so the repair starts from the given arrangement whatever the check did to the
    // lists.
    setRoot(c.tree);
    log.lines.clear();
    sink.calls.clear();
    fixRootCofferJSON();
    // Passing the expected text through the parser brings it into the form root() writes, with
    // files first: "f0 F1[f2] f3" reads "f0 f3 F1[f2]".
    EXPECT_EQ(root(), describeTree(parseTree(c.repaired)));
    EXPECT_EQ(sink.calls, c.repairCalls);
    EXPECT_EQ(log.lines, std::vector<std::string>{logLine("Finished fixing rootCoffer JSON")});
    EXPECT_EQ(vData.rootCoffer.order, -1);
  }
}

TEST_F(Integrity, CheckSortsTheListsOnlyWhenTheNumbersAreSound) {
  setRoot("f2 F0[f1] f3");
  EXPECT_FALSE(checkRootCofferJSON());
  EXPECT_EQ(root(), "f2 f3 F0[f1]");
  setRoot("f3 f1 f1 F0[]");
  EXPECT_TRUE(checkRootCofferJSON());
  EXPECT_EQ(root(), "f3 f1 f1 F0[]");
}

TEST_F(Integrity, PreOrderWalkSharesItsCounterAndReadsUnsortedLists) {
  struct Case {
    const char* tree;
    std::int32_t start;
    bool broken;
    std::int32_t counterAfter;
  };
  // In "F0[f2] f1" the folder takes 0, then 1 isn't found inside it, so the walk stops with the
  // counter at 1. Started at 1, "f0 f1 f2" passes over f0, matches the other two and ends at 3.
  const Case cases[] = {
      {"", 0, false, 0},
      {"f1 f0 F2[f4 f3]", 0, false, 5},
      {"F0[f2] f1", 0, true, 1},
      {"f0 f1 f2", 1, false, 3},
      {"f0 f2", 0, true, 1},
  };
  for (const Case& c : cases) {
    setRoot(c.tree);
    std::int32_t counter = c.start;
    EXPECT_EQ(orderWalkBroken(vData.rootCoffer, counter), c.broken) << c.tree;
    EXPECT_EQ(counter, c.counterAfter) << c.tree;
    EXPECT_EQ(root(), describeTree(parseTree(c.tree))) << "the walk changes nothing";
  }
}

// Orders at the ends of the 32-bit range: the repair's "one past the largest" and "without its
// sign" would overflow, and closing the gap up to 2147483647 one number at a time never ends.
TEST_F(Integrity, RepairCopesWithOrdersAtTheEndsOfTheRange) {
  struct Case {
    const char* tree;
    const char* repaired;
  };
  // In the last case f5 becomes 0, while the folder and its file follow as 1 and 2.
  const Case cases[] = {
      {"f0 f2147483647", "f0 f1"},
      {"f2147483647 f2147483647", "f0 f1"},
      {"f-2147483648 f0 f2147483647", "f0 f1 f2"},
      {"F2147483000[f-2147483648] f5", "f0 F1[f2]"},
  };
  for (const Case& c : cases) {
    setRoot(c.tree);
    EXPECT_TRUE(checkRootCofferJSON()) << c.tree;
    fixRootCofferJSON();
    EXPECT_EQ(root(), describeTree(parseTree(c.repaired))) << c.tree;
    EXPECT_FALSE(checkRootCofferJSON()) << c.tree;
  }
}

}  // namespace
}  // namespace quorvel::test
