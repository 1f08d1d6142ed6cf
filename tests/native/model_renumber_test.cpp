/*
 * Checks how the orders in a whole tree shift when a file or folder changes place. Each test
 * builds the global root from compact text, calls an adjust function and compares the tree written
 * back; the second test also compares the calls the tree view received. A moved node keeps its old
 * number here, so a result may hold the same order twice.
 */
#include "model/renumber.h"

#include "model_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvel::test {
namespace {

using Renumbering = ModelTest;

TEST_F(Renumbering, MovesSlideTheNodesBetweenOldAndNewPlace) {
  struct Case {
    const char* name;
    const char* tree;
    bool folder;
    std::int32_t from;
    std::int32_t to;
    std::int32_t size;
    const char* expected;
  };
  // Moving file 1 down to 4 lowers 2 and 3 by one and leaves 4 alone. A folder shifts the others
  // by its size: folder 4 of size 2 moving up to 1 turns 1, 2 and 3 into 3, 4 and 5.
  const Case cases[] = {
      {"file down", "f0 f1 f2 f3 f4", false, 1, 4, 0, "f0 f1 f1 f2 f4"},
      {"file up", "f0 f1 f2 f3 f4", false, 3, 1, 0, "f0 f2 f3 f3 f4"},
      {"open a free number", "f0 f1 f2 f3 f4 f5 f6", false, orderBound, 5, 0,
       "f0 f1 f2 f3 f4 f6 f7"},
      {"close a gap", "f0 f1 f2 f3 f4 f6 f7", false, 5, orderBound, 0, "f0 f1 f2 f3 f4 f5 f6"},
      {"same place", "f0 f1 f2", false, 1, 1, 0, "f0 f1 f2"},
      {"files and folders at any depth", "F0[f1 F2[f3]] f4", false, orderBound, 1, 0,
       "F0[f2 F3[f4]] f5"},
      {"negative orders stay", "f-1 f0 f1", false, orderBound, 0, 0, "f-1 f1 f2"},
      {"folder down", "f0 F1[f2] f3 f4 f5 f6", true, 1, 6, 2, "f0 F1[f2] f1 f2 f3 f6"},
      {"folder up", "f0 f1 f2 f3 F4[f5]", true, 4, 1, 2, "f0 f3 f4 f5 F4[f5]"},
      {"folder to the end of another", "F0[f1] F2[f3] f4", true, 0, 4, 2, "F0[f1] F0[f1] f4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setRoot(c.tree);
    if (c.folder) {
      adjustGlobalOrdersForFolderMove(c.from, c.to, c.size);
    } else {
      adjustGlobalOrdersForFileMove(c.from, c.to);
    }
    // Parsing and rewriting the expected text puts files before folders, as root() does, so a case
    // may list them interleaved.
    EXPECT_EQ(root(), describeTree(parseTree(c.expected)));
    EXPECT_EQ(vData.rootCoffer.order, -1);
  }
}

// The tree view hears of each change in the order the nodes are visited: every file first (the
// root's own, then each folder's), then the folders in pre-order.
TEST_F(Renumbering, ItemsAreUpdatedFilesFirstThenFoldersInPreOrder) {
  setRoot("F0@1[f1@2 F2@3[f3@4]] F5@6[] f4@5 f6");
  adjustGlobalOrdersForFileMove(orderBound, 0);
  EXPECT_EQ(root(), "f5@5 f7 F1@1[f2@2 F3@3[f4@4]] F6@6[]");
  // The file that goes from 6 to 7 has no tree item, so it causes no call.
  EXPECT_EQ(sink.calls, (std::vector<SinkCall>{{5, 5}, {2, 2}, {4, 4}, {1, 1}, {3, 3}, {6, 6}}));

  sink.calls.clear();
  adjustGlobalOrdersForFolderMove(1, 7, 4);  // folder 1 with 2, 3 and 4 moves past 6
  EXPECT_EQ(root(), "f1@5 f7 F1@1[f2@2 F3@3[f4@4]] F2@6[]");
  EXPECT_EQ(sink.calls, (std::vector<SinkCall>{{5, 1}, {6, 2}}));
}

}  // namespace
}  // namespace quorvel::test
