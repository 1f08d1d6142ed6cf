// What the merges with the session file and with the editor's open documents share: keys of a
// text and a view for their indexes, and taking file entries out of the tree with each removal
// closing its order gap, in one walk where the tree allows it.
#pragma once

#include "model/renumber.h"
#include "model/tree.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quorvel::mergeDetail {

// A text of an entry or session document together with its view, the pair every match goes by.
template <typename Text>
struct ViewKey {
  Text text;
  std::int32_t view;
  bool operator==(const ViewKey& other) const { return view == other.view && text == other.text; }
};

struct ViewKeyHash {
  template <typename Text>
  std::size_t operator()(const ViewKey<Text>& key) const {
    const std::size_t text = std::hash<std::string_view>{}(key.text);
    return text ^ (std::hash<std::int32_t>{}(key.view) + 0x9e3779b9u + (text << 6) + (text >> 2));
  }
};

using TextKey = ViewKey<std::string_view>;  // the texts must outlive the index
template <typename Value>
using TextIndex = std::unordered_map<TextKey, Value, ViewKeyHash>;
using TextSet = std::unordered_set<TextKey, ViewKeyHash>;

template <typename Visit>
void forEachFile(Coffer& folder, const Visit& visit) {
  for (VFile& file : folder.fileList) visit(file);
  for (Coffer& subfolder : folder.folderList) forEachFile(subfolder, visit);
}

// --- removals --------------------------------------------------------------------------------

// Walks the file entries in the order of allFiles and removes every entry for which
// shouldRemove answers true, closing its order gap at once. The removal goes through the
// folder the walk found the entry in, so it always takes the entry itself out even when a
// damaged tree gives another node the same order; a lookup by order could miss it there.
template <typename Predicate>
void removeFilesOneByOne(Coffer& folder, Predicate& shouldRemove) {
  for (std::size_t i = 0; i < folder.fileList.size();) {
    if (!shouldRemove(folder.fileList[i])) {
      ++i;
      continue;
    }
    const std::int32_t order = folder.fileList[i].order;
    const auto removedBefore =
        std::count_if(folder.fileList.begin(), folder.fileList.begin() + static_cast<std::ptrdiff_t>(i),
                      [order](const VFile& file) { return file.order == order; });
    removeFilesWithOrder(folder, order);
    adjustGlobalOrdersForFileMove(order, orderBound);
    i -= static_cast<std::size_t>(removedBefore);
  }
  for (Coffer& subfolder : folder.folderList) removeFilesOneByOne(subfolder, shouldRemove);
}

// When no two nodes share an order and none sits at orderBound (which the shift leaves alone),
// each removal takes out its own entry only and moves every higher order down by one; the
// removals of a whole pass can then be made in one walk and the gaps closed in a second.
// Asked twice per merge: in a tree numbered 0..N-1 a table of the numbers seen answers it in one
// pass, where sorting them made the merge grow faster than the tree.
inline bool removalsCanBeBatched(const Coffer& root) {
  std::vector<std::int32_t> orders = ordersBelow(root);
  if (orders.empty()) return true;
  const auto [lowest, highest] = std::minmax_element(orders.begin(), orders.end());
  if (*highest == orderBound) return false;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(*highest) - *lowest);
  if (span < 4 * static_cast<std::uint64_t>(orders.size())) {
    std::vector<bool> seen(static_cast<std::size_t>(span) + 1);
    for (const std::int32_t order : orders) {
      const auto at = static_cast<std::size_t>(static_cast<std::int64_t>(order) - *lowest);
      if (seen[at]) return false;
      seen[at] = true;
    }
    return true;
  }
  // Numbers far apart (a damaged tree): sorted instead.
  std::sort(orders.begin(), orders.end());
  return std::adjacent_find(orders.begin(), orders.end()) == orders.end();
}

template <typename Predicate>
void dropFiles(Coffer& folder, Predicate& shouldRemove, std::vector<std::int32_t>& removed) {
  std::vector<VFile>& list = folder.fileList;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (shouldRemove(list[i])) {
      removed.push_back(list[i].order);
      continue;
    }
    if (kept != i) list[kept] = std::move(list[i]);
    ++kept;
  }
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
  for (Coffer& subfolder : folder.folderList) dropFiles(subfolder, shouldRemove, removed);
}

// removed is sorted: every node moves down by the number of removed orders below its own.
inline void closeOrderGaps(Coffer& folder, const std::vector<std::int32_t>& removed) {
  const auto moveDown = [&removed](VBase& node) {
    const auto below = std::lower_bound(removed.begin(), removed.end(), node.order);
    const auto count = static_cast<std::int32_t>(below - removed.begin());
    if (count != 0) setNodeOrder(node, node.order - count);
  };
  for (VFile& file : folder.fileList) moveDown(file);
  for (Coffer& subfolder : folder.folderList) {
    moveDown(subfolder);
    closeOrderGaps(subfolder, removed);
  }
}

template <typename Predicate>
void removeFilesWhere(Coffer& root, Predicate& shouldRemove) {
  if (!removalsCanBeBatched(root)) {
    removeFilesOneByOne(root, shouldRemove);
    return;
  }
  std::vector<std::int32_t> removed;
  dropFiles(root, shouldRemove, removed);
  if (removed.empty()) return;
  std::sort(removed.begin(), removed.end());
  closeOrderGaps(root, removed);
}


}  // namespace quorvel::mergeDetail
