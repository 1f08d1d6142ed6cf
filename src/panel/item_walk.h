// The walk that builds the panel's items from the tree, in global order, apart from the tree
// view: which node gets an item, under which parent and behind which sibling. Nodes are found
// by their orders, so that even an inconsistent tree shows every document once: a document
// whose order falls at a level it does not belong to shows there.
#pragma once

#include <cstdint>

#include "model/tree.h"

namespace quorvel {

// Makes the items the walk asks for. A null parent is the top level; the first item of a
// level goes behind null there (the end), and behind its parent's own item in a folder.
class ItemBuilder {
 public:
  virtual ~ItemBuilder() = default;
  virtual TreeItem addFile(VFile& file, TreeItem parent, TreeItem after) = 0;
  virtual TreeItem addFolder(Coffer& folder, TreeItem parent, TreeItem after) = 0;
  // Every item of the folder is in; hasChildren says whether it got any.
  virtual void folderFilled(Coffer& folder, TreeItem item, bool hasChildren) = 0;
};

// Builds the items of every node below the root, the root's files before its folders at an
// order both hold.
void buildTreeItems(Coffer& root, ItemBuilder& builder);

// Builds the folder's item and those of its subtree, advancing counter past the orders the
// subtree covers. Gives the folder's item.
TreeItem buildFolderItems(Coffer& folder, TreeItem parent, TreeItem after, std::int32_t& counter,
                          ItemBuilder& builder);

}  // namespace quorvel
