#include "reference_tree.h"

#include "host/log.h"

#include <utility>
#include <vector>

namespace quorvel::reference {
namespace {

// The real repair wraps the few sums that can leave the 32-bit range; so does the reference.
std::int32_t wrapped(std::int64_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

// Nothing of the code under test is called here: the tree's own helpers (largest order, sort,
// node lists, renumbering) are what the differential test holds to these, so each is written
// out again from its definition.

// Every node below folder: its files, then each subfolder followed by its contents.
void nodesInTraversal(Coffer& folder, std::vector<VBase*>& out) {
  for (VFile& file : folder.fileList) out.push_back(&file);
  for (Coffer& sub : folder.folderList) {
    out.push_back(&sub);
    nodesInTraversal(sub, out);
  }
}

bool orderExists(std::int32_t order) {
  std::vector<VBase*> nodes;
  nodesInTraversal(vData.rootCoffer, nodes);
  for (const VBase* node : nodes) {
    if (node->order == order) return true;
  }
  return false;
}

}  // namespace

// The folder's own order when it is empty; else the larger of its files' largest order (0
// without files) and, when it has subfolders, the largest order of the subfolder with the
// largest order (the first on a tie); without subfolders never below 0.
std::int32_t largestOrder(const Coffer& folder) {
  if (folder.fileList.empty() && folder.folderList.empty()) return folder.order;
  std::int32_t files = 0;
  bool first = true;
  for (const VFile& file : folder.fileList) {
    if (first || file.order > files) files = file.order;
    first = false;
  }
  if (folder.folderList.empty()) return files > 0 ? files : 0;
  std::size_t last = 0;
  for (std::size_t i = 1; i < folder.folderList.size(); ++i) {
    if (folder.folderList[i].order > folder.folderList[last].order) last = i;
  }
  const std::int32_t inside = largestOrder(folder.folderList[last]);
  return inside > files ? inside : files;
}

namespace {

// All nodes below the root, by ascending order; equal orders keep their traversal order.
std::vector<VBase*> nodesByOrder() {
  std::vector<VBase*> nodes;
  nodesInTraversal(vData.rootCoffer, nodes);
  for (std::size_t i = 1; i < nodes.size(); ++i) {
    for (std::size_t j = i; j > 0 && nodes[j - 1]->order > nodes[j]->order; --j) {
      std::swap(nodes[j - 1], nodes[j]);
    }
  }
  return nodes;
}

// Each file in list order, then each subfolder in list order followed by its contents.
void renumber(Coffer& folder, std::int32_t& counter) {
  for (VFile& file : folder.fileList) setNodeOrder(file, counter++);
  for (Coffer& sub : folder.folderList) {
    setNodeOrder(sub, counter++);
    renumber(sub, counter);
  }
}

void foldersInPreOrder(Coffer& folder, std::vector<VBase*>& out) {
  for (Coffer& sub : folder.folderList) {
    out.push_back(&sub);
    foldersInPreOrder(sub, out);
  }
}

void filesInTraversal(Coffer& folder, std::vector<VBase*>& out) {
  for (VFile& file : folder.fileList) out.push_back(&file);
  for (Coffer& sub : folder.folderList) filesInTraversal(sub, out);
}

// Every file (own files first, then each subfolder's), then every folder in pre-order.
std::vector<VBase*> renumberingVisit() {
  std::vector<VBase*> nodes;
  filesInTraversal(vData.rootCoffer, nodes);
  foldersInPreOrder(vData.rootCoffer, nodes);
  return nodes;
}

// Insertion sort: stable, like the real sortTree, and plainly right.
template <typename Node>
void sortList(std::vector<Node>& list) {
  for (std::size_t i = 1; i < list.size(); ++i) {
    for (std::size_t j = i; j > 0 && list[j - 1].order > list[j].order; --j) {
      std::swap(list[j - 1], list[j]);
    }
  }
}

// Both lists of every folder by order.
void sortAll(Coffer& folder) {
  sortList(folder.fileList);
  sortList(folder.folderList);
  for (Coffer& sub : folder.folderList) sortAll(sub);
}

void sortRootAndTopLevel() { sortAll(vData.rootCoffer); }

// The check's first three tests, without its log lines: the repair renumbers when they still fail.
bool numbersBroken() {
  const std::vector<VBase*> list = nodesByOrder();
  for (std::size_t a = 0; a < list.size(); ++a) {
    for (std::size_t i = a + 1; i < list.size(); ++i) {
      if (list[a]->order == list[i]->order) return true;
    }
  }
  for (const VBase* node : list) {
    if (node->order < 0) return true;
  }
  for (std::int64_t k = 0; k <= std::int64_t{largestOrder(vData.rootCoffer)} - 1; ++k) {
    if (!orderExists(static_cast<std::int32_t>(k))) return true;
  }
  return false;
}

}  // namespace

bool orderWalkBroken(Coffer& folder, std::int32_t& counter) {
  const std::int32_t bound = largestOrder(folder);
  while (counter <= bound) {
    VBase* found = nullptr;
    for (VFile& file : folder.fileList) {
      if (file.order == counter) {
        found = &file;
        break;
      }
    }
    if (found == nullptr) {
      for (Coffer& sub : folder.folderList) {
        if (sub.order == counter) {
          found = &sub;
          break;
        }
      }
    }
    if (found == nullptr) return true;
    counter = counter + 1;
    if (auto* sub = dynamic_cast<Coffer*>(found)) {
      if (orderWalkBroken(*sub, counter)) return true;
    }
  }
  return false;
}

bool checkRootCofferJSON() {
  Coffer& root = vData.rootCoffer;
  std::vector<VBase*> list = nodesByOrder();
  for (std::size_t a = 0; a < list.size(); ++a) {
    for (std::size_t i = a + 1; i < list.size(); ++i) {
      if (list[a]->order == list[i]->order) {
        debugLog("checkRootCofferJSON: Duplicate orders");
        return true;
      }
    }
  }
  const std::int32_t n = largestOrder(root);
  list = nodesByOrder();
  for (const VBase* node : list) {
    if (node->order < 0) {
      debugLog("checkRootCofferJSON: Negative Order");
      return true;
    }
  }
  for (std::int64_t k = 0; k <= std::int64_t{n} - 1; ++k) {
    if (!orderExists(static_cast<std::int32_t>(k))) {
      debugLog("checkRootCofferJSON: Gaps in orders");
      return true;
    }
  }
  sortRootAndTopLevel();
  std::int32_t counter = 0;
  const bool result = reference::orderWalkBroken(root, counter);
  debugLog("Finished checking rootCoffer JSON: [{}]", result ? "true" : "false");
  return result;
}

void fixRootCofferJSON() {
  Coffer& root = vData.rootCoffer;

  std::int32_t m = largestOrder(root);
  std::vector<VBase*> list = nodesByOrder();
  for (std::size_t a = 0; a < list.size(); ++a) {
    for (std::size_t i = a + 1; i < list.size(); ++i) {
      const std::int32_t d = list[a]->order;
      if (list[i]->order != d) continue;
      if (!orderExists(wrapped(std::int64_t{d} - 1)) && d > 0) {
        setNodeOrder(*list[i], d - 1);
      } else if (!orderExists(wrapped(std::int64_t{d} + 1))) {
        setNodeOrder(*list[i], wrapped(std::int64_t{d} + 1));
      } else {
        m = wrapped(std::int64_t{m} + 1);
        setNodeOrder(*list[i], m);
      }
    }
  }

  m = largestOrder(root);
  list = nodesByOrder();
  for (VBase* node : list) {
    if (node->order >= 0) continue;
    const std::int32_t c = wrapped(-std::int64_t{node->order});
    if (!orderExists(c)) {
      setNodeOrder(*node, c);
    } else {
      m = wrapped(std::int64_t{m} + 1);
      setNodeOrder(*node, m);
    }
  }

  // The gaps close one number at a time; the tree items are told only where their nodes end,
  // in the order the renumbering visits them.
  TreeItemSink* const view = vData.treeView;
  vData.treeView = nullptr;
  const std::vector<VBase*> visit = renumberingVisit();
  std::vector<std::int32_t> beforeGaps;
  for (const VBase* node : visit) beforeGaps.push_back(node->order);
  std::int32_t k = 0;
  while (k < m) {
    if (orderExists(k)) {
      ++k;
    } else {
      reference::adjustGlobalOrdersForFileMove(k, std::int64_t{m} + 1);
      --m;
    }
  }
  vData.treeView = view;
  for (std::size_t i = 0; i < visit.size(); ++i) {
    if (visit[i]->order != beforeGaps[i]) setNodeOrder(*visit[i], visit[i]->order);
  }

  sortRootAndTopLevel();
  std::int32_t counter = 0;
  if (reference::orderWalkBroken(root, counter) || numbersBroken()) {
    counter = 0;
    renumber(root, counter);
  }
  debugLog("Finished fixing rootCoffer JSON");
}

void adjustGlobalOrdersForFileMove(std::int64_t from, std::int64_t to) {
  for (VBase* node : renumberingVisit()) {
    const std::int64_t o = node->order;
    if (from < to) {
      if (from < o && o < to) setNodeOrder(*node, static_cast<std::int32_t>(o - 1));
    } else {
      if (to <= o && o < from) setNodeOrder(*node, static_cast<std::int32_t>(o + 1));
    }
  }
}

void adjustGlobalOrdersForFolderMove(std::int64_t from, std::int64_t to, std::int64_t size) {
  for (VBase* node : renumberingVisit()) {
    const std::int64_t o = node->order;
    if (from < to) {
      if (from + size <= o && o < to) setNodeOrder(*node, static_cast<std::int32_t>(o - size));
    } else {
      if (to <= o && o < from) setNodeOrder(*node, static_cast<std::int32_t>(o + size));
    }
  }
}

}  // namespace quorvel::reference
