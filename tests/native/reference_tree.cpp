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

bool orderExists(std::int32_t order) {
  return findNodeByOrder(vData.rootCoffer, order) != nullptr;
}

void foldersInPreOrder(Coffer& folder, std::vector<VBase*>& out) {
  for (Coffer& sub : folder.folderList) {
    out.push_back(&sub);
    foldersInPreOrder(sub, out);
  }
}

// allFiles of the root, then every folder in pre-order.
std::vector<VBase*> renumberingVisit() {
  std::vector<VBase*> nodes;
  for (VFile* file : allFiles(vData.rootCoffer)) nodes.push_back(file);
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

// The root's own two lists by order, then sortTree of each top-level folder.
void sortRootAndTopLevel() {
  Coffer& root = vData.rootCoffer;
  sortList(root.fileList);
  sortList(root.folderList);
  for (Coffer& top : root.folderList) sortTree(top);
}

// The check's first three tests, without its log lines: the repair renumbers when they still fail.
bool numbersBroken() {
  const std::vector<VBase*> list = allNodesSorted(vData.rootCoffer);
  for (std::size_t a = 0; a < list.size(); ++a) {
    for (std::size_t i = a + 1; i < list.size(); ++i) {
      if (list[a]->order == list[i]->order) return true;
    }
  }
  for (const VBase* node : list) {
    if (node->order < 0) return true;
  }
  for (std::int64_t k = 0; k <= std::int64_t{maxOrder(vData.rootCoffer)} - 1; ++k) {
    if (!orderExists(static_cast<std::int32_t>(k))) return true;
  }
  return false;
}

}  // namespace

bool orderWalkBroken(Coffer& folder, std::int32_t& counter) {
  const std::int32_t bound = maxOrder(folder);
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
  std::vector<VBase*> list = allNodesSorted(root);
  for (std::size_t a = 0; a < list.size(); ++a) {
    for (std::size_t i = a + 1; i < list.size(); ++i) {
      if (list[a]->order == list[i]->order) {
        debugLog("checkRootCofferJSON: Duplicate orders");
        return true;
      }
    }
  }
  const std::int32_t n = maxOrder(root);
  list = allNodesSorted(root);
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

  std::int32_t m = maxOrder(root);
  std::vector<VBase*> list = allNodesSorted(root);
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

  m = maxOrder(root);
  list = allNodesSorted(root);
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

  std::int32_t k = 0;
  while (k < m) {
    if (orderExists(k)) {
      ++k;
    } else {
      reference::adjustGlobalOrdersForFileMove(k, std::int64_t{m} + 1);
      --m;
    }
  }

  sortRootAndTopLevel();
  std::int32_t counter = 0;
  if (reference::orderWalkBroken(root, counter) || numbersBroken()) {
    counter = 0;
    renumberTree(root, counter);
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
