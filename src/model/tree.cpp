/*
 * Holds the global tree and the operations that search it, number its nodes and change its lists.
 * Nodes are stored by value, files and subfolders in separate vectors, so one sequence across both
 * exists only through the order numbers. Searches return pointers into those vectors, and a later
 * insertion, erasure or sort can invalidate them or leave them at another node. Renumbering goes
 * through setNodeOrder, which also updates the tree view item; the removals send the view nothing.
 */
#include "model/tree.h"

#include <algorithm>

namespace quorvel {

VData vData;

namespace {

template <typename Node>
void sortByOrder(std::vector<Node>& list) {
  // Stable, so that nodes sharing an order keep their relative place on every platform; the
  // repair's choice of which duplicate to renumber depends on it.
  const auto byOrder = [](const Node& a, const Node& b) { return a.order < b.order; };
  if (!std::is_sorted(list.begin(), list.end(), byOrder)) {
    std::stable_sort(list.begin(), list.end(), byOrder);
  }
}

void sortPointersByOrder(std::vector<VBase*>& nodes) {
  std::stable_sort(nodes.begin(), nodes.end(),
                   [](const VBase* a, const VBase* b) { return a->order < b->order; });
}

// Every node below folder in traversal order, each subfolder before its own contents.
void collectNodes(Coffer& folder, std::vector<VBase*>& out) {
  for (VFile& file : folder.fileList) out.push_back(&file);
  for (Coffer& sub : folder.folderList) {
    out.push_back(&sub);
    collectNodes(sub, out);
  }
}

void collectFiles(Coffer& folder, std::vector<VFile*>& out) {
  for (VFile& file : folder.fileList) out.push_back(&file);
  for (Coffer& sub : folder.folderList) collectFiles(sub, out);
}

// A level's folders all come before any of their contents.
void collectFoldersLevelFirst(Coffer& folder, std::vector<Coffer*>& out) {
  // Not strictly breadth-first: with A holding A1, A1 holding X, and B holding B1, the result is
  // A, B, A1, X, B1.
  for (Coffer& sub : folder.folderList) out.push_back(&sub);
  for (Coffer& sub : folder.folderList) collectFoldersLevelFirst(sub, out);
}

void collectOrders(const Coffer& folder, std::vector<std::int32_t>& out) {
  for (const VFile& file : folder.fileList) out.push_back(file.order);
  for (const Coffer& sub : folder.folderList) {
    out.push_back(sub.order);
    collectOrders(sub, out);
  }
}

void shiftAll(Coffer& folder, std::int32_t delta) {
  for (VFile& file : folder.fileList) setNodeOrder(file, file.order + delta);
  for (Coffer& sub : folder.folderList) {
    setNodeOrder(sub, sub.order + delta);
    shiftAll(sub, delta);
  }
}

template <typename Match>
VFile* findFile(Coffer& folder, const Match& match) {
  for (VFile& file : folder.fileList) {
    if (match(file)) return &file;
  }
  for (Coffer& sub : folder.folderList) {
    if (VFile* found = findFile(sub, match)) return found;
  }
  return nullptr;
}

// Finds a file or a subfolder at any depth below folder. A subfolder match leaves the file null,
// which is how moveFileTo sees that the order names no file.
bool searchFileLocation(Coffer& folder, std::int32_t order, FileLocation& location) {
  for (VFile& file : folder.fileList) {
    if (file.order == order) {
      location = {&folder, &file, true};
      return true;
    }
  }
  for (Coffer& sub : folder.folderList) {
    if (sub.order == order) {
      location = {&folder, nullptr, true};
      return true;
    }
    if (searchFileLocation(sub, order, location)) return true;
  }
  return false;
}

bool searchFolderLocation(Coffer& folder, std::int32_t order, FolderLocation& location) {
  for (Coffer& sub : folder.folderList) {
    if (sub.order == order) {
      location = {&folder, &sub, true};
      return true;
    }
    if (searchFolderLocation(sub, order, location)) return true;
  }
  return false;
}

}  // namespace

// Keys start at 1 and are not reused during a run, whatever happens to the nodes that got them.
std::uint64_t newNodeKey() {
  static std::uint64_t last = 0;
  return ++last;
}

// Writing node.order directly would leave the item with its old number. Without an item or a view,
// only the node changes.
void setNodeOrder(VBase& node, std::int32_t order) {
  node.order = order;
  if (node.treeItem != nullptr && vData.treeView != nullptr) {
    vData.treeView->setItemOrder(node.treeItem, order);
  }
}

// Follows only the subfolder with the largest order, which requires that a later sibling's subtree
// holds higher numbers than an earlier one's. An empty folder answers with its own order. Files 4
// and 7 beside a subfolder 5 holding file 6 give max(7, 6) = 7.
std::int32_t maxOrder(const Coffer& folder) {
  if (folder.fileList.empty() && folder.folderList.empty()) return folder.order;
  std::int32_t largestFile = 0;
  if (!folder.fileList.empty()) {
    largestFile = folder.fileList.front().order;
    for (const VFile& file : folder.fileList) largestFile = std::max(largestFile, file.order);
  }
  if (folder.folderList.empty()) return std::max(largestFile, std::int32_t{0});
  const Coffer* last = &folder.folderList.front();
  for (const Coffer& sub : folder.folderList) {
    if (sub.order > last->order) last = &sub;
  }
  return std::max(largestFile, maxOrder(*last));
}

// The folder itself counts: two files and a subfolder with one file give 3 + 2 = 5. With gapless
// pre-order numbers the subtree fills [order, order + count), which insideSubtree relies on.
std::int32_t countNodes(const Coffer& folder) {
  std::int32_t count = static_cast<std::int32_t>(folder.fileList.size()) + 1;
  for (const Coffer& sub : folder.folderList) count += countNodes(sub);
  return count;
}

// Changes positions, not numbers. Nodes move inside their vectors, so pointers taken earlier may
// now refer to other nodes.
void sortTree(Coffer& folder) {
  sortByOrder(folder.fileList);
  sortByOrder(folder.folderList);
  for (Coffer& sub : folder.folderList) sortTree(sub);
}

void addFileAtEnd(Coffer& folder, const VFile& file) {
  // Computed before the insertion, since the copy still carries its old order and could distort
  // the maximum.
  const std::int32_t order = orderAfter(maxOrder(folder));
  folder.fileList.push_back(file);
  setNodeOrder(folder.fileList.back(), order);
}

// Each node is tested by its number before the change: from 3 with delta 2 turns 2, 3, 4 into 2,
// 5, 6. A negative delta needs a free gap below from, or numbers collide.
void shiftOrdersFrom(Coffer& folder, std::int32_t from, std::int32_t delta) {
  for (VFile& file : folder.fileList) {
    if (file.order >= from) setNodeOrder(file, file.order + delta);
  }
  for (Coffer& sub : folder.folderList) {
    if (sub.order >= from) setNodeOrder(sub, sub.order + delta);
    shiftOrdersFrom(sub, from, delta);
  }
}

// All numbers move by the same delta, so lists already in order stay so and the final sort leaves
// them alone.
void shiftSubtree(Coffer& folder, std::int32_t delta) {
  setNodeOrder(folder, folder.order + delta);
  shiftAll(folder, delta);
  sortTree(folder);
}

// Numbers follow list position, not the old orders, and a folder's files come before its
// subfolders. Two files and a folder with one file, counted from 0, get 0, 1, 2 and 3, and counter
// ends at 4. The folder passed in keeps its number.
void renumberTree(Coffer& folder, std::int32_t& counter) {
  for (VFile& file : folder.fileList) setNodeOrder(file, counter++);
  for (Coffer& sub : folder.folderList) {
    setNodeOrder(sub, counter++);
    renumberTree(sub, counter);
  }
}

// Takes out every match among the direct children and none deeper. The other nodes keep their
// numbers, so a gap can remain.
void removeFilesWithOrder(Coffer& folder, std::int32_t order) {
  auto& list = folder.fileList;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [order](const VFile& file) { return file.order == order; }),
             list.end());
}

void removeFoldersWithOrder(Coffer& folder, std::int32_t order) {
  auto& list = folder.folderList;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [order](const Coffer& sub) { return sub.order == order; }),
             list.end());
}

void removeChildrenWithOrder(Coffer& folder, std::int32_t order) {
  removeFilesWithOrder(folder, order);
  removeFoldersWithOrder(folder, order);
}

// Appends copies with their numbers unchanged and does not sort. The pointers must not lead into
// this folder's own lists, because an append may reallocate them before later pointers are read.
void addNodes(Coffer& folder, const std::vector<const VBase*>& nodes) {
  for (const VBase* node : nodes) {
    if (const auto* file = dynamic_cast<const VFile*>(node)) {
      folder.fileList.push_back(*file);
    } else if (const auto* sub = dynamic_cast<const Coffer*>(node)) {
      folder.folderList.push_back(*sub);
    }
  }
}

std::vector<VFile*> allFiles(Coffer& folder) {
  std::vector<VFile*> files;
  collectFiles(folder, files);
  return files;
}

std::vector<Coffer*> allFolders(Coffer& folder) {
  std::vector<Coffer*> folders;
  collectFoldersLevelFirst(folder, folders);
  return folders;
}

std::vector<std::int32_t> ordersBelow(const Coffer& folder) {
  std::vector<std::int32_t> orders;
  collectOrders(folder, orders);
  return orders;
}

// Merges both lists into the sequence the numbers describe. Files are added first and the sort is
// stable, so a file precedes a subfolder of equal order.
std::vector<VBase*> childrenSorted(Coffer& folder) {
  std::vector<VBase*> children;
  children.reserve(folder.fileList.size() + folder.folderList.size());
  for (VFile& file : folder.fileList) children.push_back(&file);
  for (Coffer& sub : folder.folderList) children.push_back(&sub);
  sortPointersByOrder(children);
  return children;
}

std::vector<VBase*> allNodesSorted(Coffer& folder) {
  std::vector<VBase*> nodes;
  collectNodes(folder, nodes);
  sortPointersByOrder(nodes);
  return nodes;
}

VFile* findFileByOrder(Coffer& folder, std::int32_t order) {
  return findFile(folder, [order](const VFile& file) { return file.order == order; });
}

VFile* findFileByBufferId(Coffer& folder, std::uintptr_t id) {
  return findFile(folder, [id](const VFile& file) { return file.bufferId == id; });
}

VFile* findFileByBufferIdAndView(Coffer& folder, std::uintptr_t id, std::int32_t view) {
  return findFile(folder,
                  [&](const VFile& file) { return file.bufferId == id && file.view == view; });
}

VFile* findFileByPathAndView(Coffer& folder, const std::string& path, std::int32_t view) {
  return findFile(folder, [&](const VFile& file) { return file.path == path && file.view == view; });
}

VFile* findFileByNameAndView(Coffer& folder, const std::string& name, std::int32_t view) {
  return findFile(folder, [&](const VFile& file) { return file.name == name && file.view == view; });
}

std::vector<VFile*> filesByBufferId(Coffer& folder, std::uintptr_t id) {
  std::vector<VFile*> files;
  collectFiles(folder, files);
  files.erase(std::remove_if(files.begin(), files.end(),
                             [id](const VFile* file) { return file->bufferId != id; }),
              files.end());
  return files;
}

VBase* findNodeByOrder(Coffer& folder, std::int32_t order) {
  for (VFile& file : folder.fileList) {
    if (file.order == order) return &file;
  }
  for (Coffer& sub : folder.folderList) {
    if (sub.order == order) return &sub;
    if (VBase* found = findNodeByOrder(sub, order)) return found;
  }
  return nullptr;
}

VBase* findChildByOrder(Coffer& folder, std::int32_t order) {
  for (VFile& file : folder.fileList) {
    if (file.order == order) return &file;
  }
  for (Coffer& sub : folder.folderList) {
    if (sub.order == order) return &sub;
  }
  return nullptr;
}

// Checks a whole level before descending. The starting folder is not a candidate, hence the
// separate case for the root in refindFolder.
Coffer* findFolderByOrder(Coffer& folder, std::int32_t order) {
  for (Coffer& sub : folder.folderList) {
    if (sub.order == order) return &sub;
  }
  for (Coffer& sub : folder.folderList) {
    if (Coffer* found = findFolderByOrder(sub, order)) return found;
  }
  return nullptr;
}

// Files directly in the starting folder are not examined, so null can also mean that one of them
// has the order. holderOfFile checks the root's files first for this.
Coffer* findParentOfOrder(Coffer& folder, std::int32_t order) {
  for (Coffer& sub : folder.folderList) {
    if (sub.order == order) return &folder;
    for (const VFile& file : sub.fileList) {
      if (file.order == order) return &sub;
    }
    if (Coffer* found = findParentOfOrder(sub, order)) return found;
  }
  return nullptr;
}

// A null parent in a found location means the root, which callers must substitute themselves.
FileLocation findFileLocation(std::int32_t order) {
  Coffer& root = vData.rootCoffer;
  for (VFile& file : root.fileList) {
    if (file.order == order) return {nullptr, &file, true};
  }
  // A top-level folder's own order is deliberately not compared: callers treat the root level
  // through the root's own lists.
  FileLocation location;
  for (Coffer& top : root.folderList) {
    if (searchFileLocation(top, order, location)) return location;
  }
  return {};
}

// The parent is null for a top-level folder, as in findFileLocation.
FolderLocation findFolderLocation(std::int32_t order) {
  Coffer& root = vData.rootCoffer;
  for (Coffer& top : root.folderList) {
    if (top.order == order) return {nullptr, &top, true};
  }
  FolderLocation location;
  for (Coffer& top : root.folderList) {
    if (searchFolderLocation(top, order, location)) return location;
  }
  return {};
}

// Does not check the kind of node: an order that names a folder gives that folder's parent.
Coffer* holderOfFile(std::int32_t order) {
  Coffer& root = vData.rootCoffer;
  for (const VFile& file : root.fileList) {
    if (file.order == order) return &root;
  }
  return findParentOfOrder(root, order);
}

// Compares addresses, so file must point into this tree, not at a copy. Duplicate order numbers
// cannot mislead it.
Coffer* folderHoldingFile(Coffer& folder, const VFile* file) {
  for (const VFile& candidate : folder.fileList) {
    if (&candidate == file) return &folder;
  }
  for (Coffer& sub : folder.folderList) {
    if (Coffer* found = folderHoldingFile(sub, file)) return found;
  }
  return nullptr;
}

}  // namespace quorvel
