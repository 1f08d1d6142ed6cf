#include "model/integrity.h"

#include "host/log.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

// The check and the repair are defined as whole-tree searches per number and pairwise
// comparisons, which is quadratic. The code below reaches the same orders, list order, log lines
// and tree item updates with sorted lists and small indexes built per call; the native tests keep
// the literal versions and compare both on random trees.

namespace quorvel {
namespace {

// Two's complement arithmetic for the rare orders at the ends of the 32-bit range, where the
// repair's "one more than the largest" and "without its sign" would otherwise overflow.
std::int32_t wrapped(std::int64_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

// The children of one folder in ascending order (stable, so the first of equal orders in list
// order comes first), read with a cursor that only moves forward: the pre-order walk asks for
// ever larger numbers within one folder.
template <typename Node>
class OrderCursor {
 public:
  explicit OrderCursor(std::vector<Node>& list) : list_(list) {
    const bool sorted = std::is_sorted(list.begin(), list.end(), [](const Node& a, const Node& b) {
      return a.order < b.order;
    });
    if (!sorted) {
      index_.resize(list.size());
      for (std::size_t i = 0; i < list.size(); ++i) index_[i] = i;
      std::stable_sort(index_.begin(), index_.end(), [&list](std::size_t a, std::size_t b) {
        return list[a].order < list[b].order;
      });
    }
  }

  Node* find(std::int32_t order) {
    while (position_ < list_.size() && at(position_).order < order) ++position_;
    if (position_ < list_.size() && at(position_).order == order) return &at(position_);
    return nullptr;
  }

 private:
  Node& at(std::size_t i) { return index_.empty() ? list_[i] : list_[index_[i]]; }

  std::vector<Node>& list_;
  std::vector<std::size_t> index_;
  std::size_t position_ = 0;
};

// Every node below the root in the order the renumbering visits them: all files, then every
// folder in pre-order.
void collectFoldersPreOrder(Coffer& folder, std::vector<VBase*>& out) {
  for (Coffer& sub : folder.folderList) {
    out.push_back(&sub);
    collectFoldersPreOrder(sub, out);
  }
}

std::vector<VBase*> nodesInVisitOrder(Coffer& root) {
  std::vector<VBase*> nodes;
  for (VFile* file : allFiles(root)) nodes.push_back(file);
  collectFoldersPreOrder(root, nodes);
  return nodes;
}

// Step 1 of the repair. For each position a of the sorted list and each later position i of the
// same current order d, the later node moves to d - 1, d + 1 or past the largest order. Only the
// positions sharing a's order matter, and only the moved node changes during a's turn, so an
// ordered set of (order, position) answers both "which later positions share d" and "does an
// order exist" without the pairwise scan.
void repairDuplicates(Coffer& root) {
  std::int32_t largest = maxOrder(root);
  const std::vector<VBase*> list = allNodesSorted(root);
  const auto duplicate = std::adjacent_find(
      list.begin(), list.end(), [](const VBase* a, const VBase* b) { return a->order == b->order; });
  if (duplicate == list.end()) return;

  using Entry = std::pair<std::int32_t, std::size_t>;
  std::set<Entry> byOrder;
  for (std::size_t i = 0; i < list.size(); ++i) byOrder.emplace(list[i]->order, i);
  const auto exists = [&byOrder](std::int32_t order) {
    const auto it = byOrder.lower_bound({order, 0});
    return it != byOrder.end() && it->first == order;
  };

  std::vector<std::size_t> later;
  for (std::size_t a = 0; a < list.size(); ++a) {
    const std::int32_t d = list[a]->order;
    later.clear();
    for (auto it = byOrder.upper_bound({d, a}); it != byOrder.end() && it->first == d; ++it) {
      later.push_back(it->second);
    }
    for (const std::size_t i : later) {
      std::int32_t next;
      if (d > 0 && !exists(d - 1)) {
        next = d - 1;
      } else if (!exists(wrapped(std::int64_t{d} + 1))) {
        next = wrapped(std::int64_t{d} + 1);
      } else {
        largest = wrapped(std::int64_t{largest} + 1);
        next = largest;
      }
      byOrder.erase({d, i});
      byOrder.emplace(next, i);
      setNodeOrder(*list[i], next);
    }
  }
}

// Step 2: a negative order becomes its absolute value when that is free, else one past the
// largest order. Returns the largest order as the step leaves it.
std::int32_t repairNegatives(Coffer& root) {
  std::int32_t largest = maxOrder(root);
  const std::vector<VBase*> list = allNodesSorted(root);
  if (list.empty() || list.front()->order >= 0) return largest;

  std::unordered_map<std::int32_t, std::size_t> count;
  count.reserve(list.size());
  for (const VBase* node : list) ++count[node->order];
  for (VBase* node : list) {
    if (node->order >= 0) continue;
    const std::int32_t positive = wrapped(-std::int64_t{node->order});
    std::int32_t next;
    const auto it = count.find(positive);
    if (it == count.end() || it->second == 0) {
      next = positive;
    } else {
      largest = wrapped(std::int64_t{largest} + 1);
      next = largest;
    }
    --count[node->order];
    ++count[next];
    setNodeOrder(*node, next);
  }
  return largest;
}

// Step 3: while k < M, a missing k lowers every order in (k, M] by one and M by one. The net
// effect on an order v in [0, M] is its rank among the distinct orders present in that range, so
// every node gets its rank at once. A tree item is sent only that final number: the numbers in
// between are never seen, and one message per intermediate value would be some two thousand
// million messages for an order near the top of the 32-bit range.
void closeGaps(Coffer& root, std::int32_t largest) {
  if (largest <= 0) return;
  const std::vector<VBase*> nodes = nodesInVisitOrder(root);
  std::vector<std::int32_t> present;
  for (const VBase* node : nodes) {
    if (node->order >= 0 && node->order <= largest) present.push_back(node->order);
  }
  std::sort(present.begin(), present.end());
  present.erase(std::unique(present.begin(), present.end()), present.end());
  for (VBase* node : nodes) {
    if (node->order < 0 || node->order > largest) continue;
    const auto rank = std::lower_bound(present.begin(), present.end(), node->order) - present.begin();
    if (rank != node->order) setNodeOrder(*node, static_cast<std::int32_t>(rank));
  }
}

enum class OrderFault { none, duplicate, negative, gap };

// The number tests of the check, in its order, without logging.
OrderFault orderFault(Coffer& root) {
  std::vector<std::int32_t> orders = ordersBelow(root);
  std::sort(orders.begin(), orders.end());
  if (std::adjacent_find(orders.begin(), orders.end()) != orders.end()) {
    return OrderFault::duplicate;
  }
  const std::int32_t largest = maxOrder(root);
  if (!orders.empty() && orders.front() < 0) return OrderFault::negative;
  // Distinct and non-negative: the first missing number is the first position whose order is
  // not its own index.
  std::size_t firstMissing = 0;
  while (firstMissing < orders.size() &&
         orders[firstMissing] == static_cast<std::int32_t>(firstMissing)) {
    ++firstMissing;
  }
  if (static_cast<std::int64_t>(firstMissing) < largest) return OrderFault::gap;
  return OrderFault::none;
}

}  // namespace

bool orderWalkBroken(Coffer& folder, std::int32_t& counter) {
  const std::int32_t bound = maxOrder(folder);
  OrderCursor<VFile> files(folder.fileList);
  OrderCursor<Coffer> folders(folder.folderList);
  while (counter <= bound) {
    if (files.find(counter) != nullptr) {
      ++counter;
      continue;
    }
    Coffer* sub = folders.find(counter);
    if (sub == nullptr) return true;
    ++counter;
    if (orderWalkBroken(*sub, counter)) return true;
  }
  return false;
}

bool checkRootCofferJSON() {
  Coffer& root = vData.rootCoffer;
  switch (orderFault(root)) {
    case OrderFault::duplicate:
      debugLog("checkRootCofferJSON: Duplicate orders");
      return true;
    case OrderFault::negative:
      debugLog("checkRootCofferJSON: Negative Order");
      return true;
    case OrderFault::gap:
      debugLog("checkRootCofferJSON: Gaps in orders");
      return true;
    case OrderFault::none:
      break;
  }
  sortTree(root);
  std::int32_t counter = 0;
  const bool broken = orderWalkBroken(root, counter);
  debugLog("Finished checking rootCoffer JSON: [{}]", broken);
  return broken;
}

void fixRootCofferJSON() {
  Coffer& root = vData.rootCoffer;
  repairDuplicates(root);
  const std::int32_t largest = repairNegatives(root);
  closeGaps(root, largest);
  sortTree(root);
  // The pre-order test alone can pass while numbers are still doubled: a negative order turned
  // positive in step 2 may land past the M that later steps use. Renumber then as well, so the
  // repaired tree always passes the check.
  std::int32_t counter = 0;
  if (orderWalkBroken(root, counter) || orderFault(root) != OrderFault::none) {
    counter = 0;
    renumberTree(root, counter);
  }
  debugLog("Finished fixing rootCoffer JSON");
}

}  // namespace quorvel
