// The tree items across an undo or a redo: most nodes keep their place among their siblings, so
// most items can stay. Only the items of nodes that changed folder, or that fell out of their
// siblings' order, go and come back; the rest get their new orders through the tree view sink.
#pragma once

#include <utility>
#include <vector>

#include "model/tree.h"
#include "model/tree_history.h"

namespace quorvel {

struct ItemChanges {
  // The items the view deletes first, each with its subtree.
  std::vector<TreeItem> removed;
  // Then the nodes it inserts, in pre-order, each after its previous sibling (a folder with its
  // whole subtree), with the folder holding it (the root itself for the top level).
  std::vector<std::pair<Coffer*, VBase*>> inserted;
  // Folders that kept their item under another name: their labels change.
  std::vector<Coffer*> renamed;
};

// Applies the shape as applyShape does. Afterwards every node that kept its item has the same
// parent and the same order among its kept siblings as before; every other node has no item.
ItemChanges applyShapeKeepingItems(Coffer& root, const TreeShape& shape);

}  // namespace quorvel
