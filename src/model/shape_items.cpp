/*
 * Puts a stored shape into the tree and works out which tree view items can stay. recordOld first
 * notes each node's item, parent and order, because applyShape changes the tree they are read
 * from. keepStable then walks the new tree from the root, keeps the longest run of children whose
 * relative order is unchanged, and clears the items of the others. Old nodes left unmarked at the
 * end give the deletions.
 */
#include "model/shape_items.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <string>
#include <utility>

namespace quorvel {
namespace {

constexpr std::int32_t none = -1;

struct OldNode {
  TreeItem item = nullptr;
  std::int32_t parent = none;  // index of the old parent, none for the root
  std::int32_t order = 0;
  bool survives = false;
  std::string name;  // folders only
};

using Identity = std::pair<std::uint64_t, std::int32_t>;  // key, view; folders have view -1

// Key 5 gives 20 for a folder, 21 for view 0 and 22 for view 1. Collisions cost only time, as the
// map still compares the full pair.
struct IdentityHash {
  std::size_t operator()(const Identity& id) const {
    return std::hash<std::uint64_t>()(id.first * 4 + static_cast<std::uint64_t>(id.second + 1));
  }
};

using IdentityIndex = std::unordered_map<Identity, std::int32_t, IdentityHash>;

Identity identityOf(const VBase& node) {
  const auto* file = dynamic_cast<const VFile*>(&node);
  return {node.key, file != nullptr ? file->view : -1};
}

void recordOld(Coffer& folder, std::int32_t parent, std::vector<OldNode>& old,
               IdentityIndex& index) {
  for (VBase* child : childrenSorted(folder)) {
    // Taken before the recursion, so children can name this entry as their parent. Later siblings
    // get higher indexes, which lets keepStable use an index as the old place.
    const auto at = static_cast<std::int32_t>(old.size());
    old.push_back({child->treeItem, parent, child->order, false, {}});
    if (dynamic_cast<Coffer*>(child) != nullptr) old.back().name = child->name;
    // With a shared identity the first node recorded keeps the entry.
    index.emplace(identityOf(*child), at);
    if (auto* sub = dynamic_cast<Coffer*>(child)) recordOld(*sub, at, old, index);
  }
}

// Positions (into values) of a longest strictly increasing subsequence.
std::vector<std::size_t> longestIncreasing(const std::vector<std::int32_t>& values) {
  std::vector<std::size_t> tails;              // index of the smallest tail of each length
  std::vector<std::size_t> previous(values.size(), values.size());
  // With {0, 2, 3, 1} the 1 replaces the 2 as the tail of length 2, but 0, 2, 3 stays linked
  // through previous, so positions 0, 1, 2 are returned.
  for (std::size_t i = 0; i < values.size(); ++i) {
    const auto place = std::lower_bound(tails.begin(), tails.end(), values[i],
                                        [&values](std::size_t at, std::int32_t v) { return values[at] < v; });
    if (place != tails.begin()) previous[i] = *(place - 1);
    if (place == tails.end()) {
      tails.push_back(i);
    } else {
      *place = i;
    }
  }
  std::vector<std::size_t> chain;
  for (std::size_t at = tails.empty() ? values.size() : tails.back(); at < values.size(); at = previous[at]) {
    chain.push_back(at);
  }
  std::reverse(chain.begin(), chain.end());
  return chain;
}

void dropItems(Coffer& folder) {
  for (VFile& file : folder.fileList) file.treeItem = nullptr;
  for (Coffer& sub : folder.folderList) {
    sub.treeItem = nullptr;
    dropItems(sub);
  }
}

// folder keeps its item (or is the root, oldIndex none); decides for its children.
void keepStable(Coffer& folder, std::int32_t oldIndex, std::vector<OldNode>& old,
                const IdentityIndex& index, ItemChanges& changes) {
  const std::vector<VBase*> children = childrenSorted(folder);
  std::vector<std::size_t> candidates;  // positions in children
  std::vector<std::int32_t> oldPlaces;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const auto found = index.find(identityOf(*children[i]));
    if (found == index.end() || old[static_cast<std::size_t>(found->second)].parent != oldIndex) continue;
    // The very item the node had: an entry sharing another's identity is not taken for it.
    if (children[i]->treeItem == nullptr ||
        old[static_cast<std::size_t>(found->second)].item != children[i]->treeItem) {
      continue;
    }
    candidates.push_back(i);
    oldPlaces.push_back(found->second);
  }
  std::vector<bool> stable(children.size(), false);
  // Old siblings A, B, C, D that now stand as A, C, D, B keep three items; only B is inserted
  // again.
  for (std::size_t at : longestIncreasing(oldPlaces)) stable[candidates[at]] = true;
  for (std::size_t i = 0; i < children.size(); ++i) {
    VBase* child = children[i];
    auto* sub = dynamic_cast<Coffer*>(child);
    if (!stable[i]) {
      // The old item is about to be deleted, so no handle to it or its child items may stay in the
      // subtree.
      child->treeItem = nullptr;
      if (sub != nullptr) dropItems(*sub);
      changes.inserted.emplace_back(&folder, child);
      continue;
    }
    const std::int32_t at = index.at(identityOf(*child));
    OldNode& was = old[static_cast<std::size_t>(at)];
    was.survives = true;
    // The node already holds this number; the call passes it on to the item, and only when it
    // changed.
    if (was.order != child->order) setNodeOrder(*child, child->order);
    if (sub == nullptr) continue;
    if (was.name != sub->name) changes.renamed.push_back(sub);
    keepStable(*sub, at, old, index, changes);
  }
}

}  // namespace

ItemChanges applyShapeKeepingItems(Coffer& root, const TreeShape& shape) {
  const auto count = static_cast<std::size_t>(countNodes(root));
  std::vector<OldNode> old;
  old.reserve(count);
  IdentityIndex index;
  index.reserve(count);
  recordOld(root, none, old, index);
  applyShape(root, shape);
  ItemChanges changes;
  keepStable(root, none, old, index, changes);
  for (const OldNode& node : old) {
    if (node.survives || node.item == nullptr) continue;
    // Deleting an item takes its child items too, so a node is listed only if its old parent
    // stays. A document that moved out of a deleted folder is covered, since its old item still
    // hangs there.
    if (node.parent == none || old[static_cast<std::size_t>(node.parent)].survives) {
      changes.removed.push_back(node.item);
    }
  }
  return changes;
}

}  // namespace quorvel
