#include "panel/drop_rules.h"

#include "model_support.h"

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

TEST(DropRules, TheLineGoesToAnEdgeOnlyBeyondFourPixelsFromTheMiddle) {
  // A text rectangle from 40 to 60 has its middle at 50; 46 and 54 still count as the item.
  const Box text{30, 40, 90, 60};
  const struct {
    int y;
    LineEdge edge;
  } cases[] = {{40, LineEdge::above}, {45, LineEdge::above}, {46, LineEdge::none},
               {50, LineEdge::none},  {54, LineEdge::none},  {55, LineEdge::below},
               {59, LineEdge::below}};
  for (const auto& c : cases) EXPECT_EQ(lineEdgeAt(c.y, text), c.edge) << c.y;
  // An odd height: (41 + 60) / 2 = 50, truncated, so the same band.
  EXPECT_EQ(lineEdgeAt(45, Box{0, 41, 10, 60}), LineEdge::above);
  EXPECT_EQ(lineEdgeAt(46, Box{0, 41, 10, 60}), LineEdge::none);
  EXPECT_EQ(lineEdgeAt(54, Box{0, 41, 10, 60}), LineEdge::none);
  EXPECT_EQ(lineEdgeAt(55, Box{0, 41, 10, 60}), LineEdge::below);
}

TEST(DropRules, TheBarAndItsEraseCoverTheEdge) {
  const Box text{30, 40, 90, 60};
  const Box above = insertionBar(text, LineEdge::above);
  EXPECT_EQ(above, (Box{26, 38, 94, 42}));
  EXPECT_EQ(insertionBar(text, LineEdge::below), (Box{26, 58, 94, 62}));
  // The erase reaches a pixel beyond the bar above and below, and 2 beyond each end.
  EXPECT_EQ(lineEraseBox(above, true), (Box{24, 37, 96, 43}));
  EXPECT_EQ(lineEraseBox(above, false), (Box{24, 37, 94, 43}));
}

using DropTable = ModelTest;

TEST_F(DropTable, EachDropAsksForItsMove) {
  // a0 B1[c2 D3[e4]] f5
  const struct {
    const char* name;
    std::int32_t from;
    std::int32_t target;
    bool targetIsFolder;
    LineEdge line;
    DropMove move;
    std::int32_t to;
  } cases[] = {
      {"file on a folder's middle", 0, 1, true, LineEdge::none, DropMove::fileIntoFolder, 1},
      {"folder on a folder's middle", 3, 1, true, LineEdge::none, DropMove::folderIntoFolder, 1},
      {"file on a file's middle", 0, 5, false, LineEdge::none, DropMove::none, -1},
      {"file above a node", 5, 2, false, LineEdge::above, DropMove::fileTo, 2},
      {"file below a node", 0, 2, false, LineEdge::below, DropMove::fileTo, 3},
      {"folder below a node", 3, 5, false, LineEdge::below, DropMove::folderTo, 6},
      {"folder on its own subfolder", 1, 3, true, LineEdge::none, DropMove::refused, -1},
      {"folder beside its own descendant", 1, 4, false, LineEdge::below, DropMove::refused, -1},
      {"folder above the node after it", 3, 5, false, LineEdge::above, DropMove::folderTo, 5},
      {"an order that names nothing", 9, 1, true, LineEdge::none, DropMove::none, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setRoot("f0 F1[f2 F3[f4]] f5");
    const DropDecision decision = decideDrop(vData.rootCoffer, c.from, c.target, c.targetIsFolder, c.line);
    EXPECT_EQ(decision.move, c.move);
    if (c.move != DropMove::none && c.move != DropMove::refused) {
      EXPECT_EQ(decision.from, c.from);
      EXPECT_EQ(decision.to, c.to);
    }
  }
}

TEST_F(DropTable, KeyboardMovesSwapWithTheNeighbourInsideTheFolder) {
  // a0 B1[c2 D3[e4] f5] g6
  const struct {
    std::int32_t order;
    bool down;
    bool possible;
    bool folder;
    std::int32_t from;
    std::int32_t to;
  } cases[] = {
      {0, false, false, false, -1, -1},  // the first of the root
      {6, true, false, false, -1, -1},   // the last of the root
      {2, false, false, false, -1, -1},  // the first of a folder
      {5, true, false, false, -1, -1},   // the last of a folder, though a root node follows
      {5, false, true, false, 5, 3},     // up past a subfolder
      {2, true, true, true, 3, 2},       // down: the subfolder comes up in front of it
      {1, true, true, false, 6, 1},      // a folder down past the last root file
      {4, true, false, false, -1, -1},   // the only child
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.order << (c.down ? " down" : " up"));
    setRoot("f0 F1[f2 F3[f4] f5] f6");
    const SiblingMove move = siblingMove(vData.rootCoffer, c.order, c.down);
    EXPECT_EQ(move.possible, c.possible);
    if (!c.possible) continue;
    EXPECT_EQ(move.folder, c.folder);
    EXPECT_EQ(move.from, c.from);
    EXPECT_EQ(move.to, c.to);
  }
}

}  // namespace
}  // namespace quorvel::test
