// The tree items across an undo or a redo: most nodes keep their place among their siblings, so
// most items can stay. Only the items of nodes that changed folder, or that fell out of their
// siblings' order, go and come back; the rest get their new orders through the tree view sink.
#pragma once

#include <vector>

#include "model/tree.h"
#include "model/tree_history.h"

namespace quorvel {

// Applies the shape as applyShape does. Afterwards every node that kept its item has the same
// parent and the same order among its kept siblings as before; every other node has no item.
// Returns the items the view must delete (each with its subtree), before it inserts the nodes
// without items after their previous sibling's item.
std::vector<TreeItem> applyShapeKeepingItems(Coffer& root, const TreeShape& shape);

}  // namespace quorvel
