// Moving a document or a folder (with its subtree) to another place of the tree, as a drop or a
// keyboard move asks. Each move changes vData.rootCoffer and renumbers the global order; it
// does not touch a tree view itself but answers what the view must do: the one item (or item
// subtree) to delete and build again, under which folder and after which sibling. Every other
// node keeps its item; the renumbering hands it its new order as usual.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "model/stale_order.h"
#include "model/tree.h"

namespace quorvel {

// Where the re-created item goes among its new siblings.
enum class InsertPlace { first, last, afterNode };

struct MovePlan {
  bool moved = false;          // false: nothing changed, the view keeps every item
  bool folder = false;         // a folder's whole subtree is re-created
  TreeItem oldItem = nullptr;  // the moved node's item before the move (deleted by the view)
  std::int32_t newOrder = -1;  // the moved node's order after the move
  bool parentIsRoot = true;    // the new parent; else the folder with parentOrder
  std::int32_t parentOrder = -1;
  InsertPlace place = InsertPlace::last;
  std::int32_t afterOrder = -1;  // the sibling the item goes after, for afterNode
  std::string logLine;           // the line the move writes to the log, empty for none
};

// The file with order from goes in front of the node holding order to, into that node's folder.
// Past the last node (no node holds to) it goes to the end of the root.
MovePlan moveFileTo(std::int32_t from, std::int32_t to);

// The same for a folder and its subtree. A folder is never moved into its own subtree: such a
// call changes nothing.
MovePlan moveFolderTo(std::int32_t from, std::int32_t to);

// The file becomes the last node of the folder's subtree. Throws StaleOrderError when either
// order names nothing of its kind.
MovePlan moveFileIntoFolder(std::int32_t fileOrder, std::int32_t folderOrder);

// The folder becomes the last child of the target folder, subtree and all; nothing changes when
// the target lies inside the moved folder. Throws StaleOrderError as above.
MovePlan moveFolderIntoFolder(std::int32_t from, std::int32_t folderOrder);

// Whether the node with order lies inside the folder's subtree (the folder itself included).
bool insideSubtree(const Coffer& folder, std::int32_t order);

}  // namespace quorvel
