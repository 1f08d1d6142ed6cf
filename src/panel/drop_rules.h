// What a drop in the tree means, and where the insertion line goes: the arithmetic of drag and
// drop that does not need a window. Rectangles are in tree-view client coordinates, with
// exclusive right and bottom edges as the system's rectangles have them.
#pragma once

#include <cstdint>

#include "model/tree.h"

namespace quorvel {

struct Box {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const Box& other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
  }
};

enum class LineEdge { none, above, below };

// Within 4 pixels of the middle of the item's text (both ends included) the pointer is on the
// item itself; farther up or down the line goes to that edge.
LineEdge lineEdgeAt(int y, const Box& text);

// The bar drawn for a line at an edge of the item's text: 4 pixels wider than the text on each
// side, 2 pixels above and below the edge.
Box insertionBar(const Box& text, LineEdge edge);

// What is painted over a drawn bar to take it away: one pixel more above it, one more below,
// and 2 more at each end (the right end only when widenRight). Also the area invalidated.
Box lineEraseBox(const Box& bar, bool widenRight);

// What the drop table asks for.
enum class DropMove {
  none,              // nothing moves, nothing is saved (the check still runs)
  refused,           // a folder into its own subtree: nothing at all happens
  fileIntoFolder,
  folderIntoFolder,
  fileTo,
  folderTo,
};

struct DropDecision {
  DropMove move = DropMove::none;
  std::int32_t from = -1;
  std::int32_t to = -1;
};

// The drop of the node with order from on the item with order target: a folder item or not,
// with the line at an edge or none. The dragged node's kind is taken from the tree.
DropDecision decideDrop(Coffer& root, std::int32_t from, std::int32_t target, bool targetIsFolder,
                        LineEdge line);

// Keyboard moves one place up or down among the siblings, as one moveFileTo / moveFolderTo: up
// moves the node in front of its previous sibling; down moves the next sibling in front of the
// node, which leaves the node right after it without the move leaving the folder.
struct SiblingMove {
  bool possible = false;  // false at the first (last) sibling, or for an unknown order
  bool folder = false;    // the node that moves (from) is a folder
  std::int32_t from = -1;
  std::int32_t to = -1;
};
SiblingMove siblingMove(Coffer& root, std::int32_t order, bool down);

}  // namespace quorvel
