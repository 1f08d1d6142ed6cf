#include "panel/tree_find.h"

#include <algorithm>

namespace quorvel {
namespace {

bool holdsNode(Coffer& folder, const VBase* node, std::vector<Coffer*>& path) {
  for (const VFile& file : folder.fileList) {
    if (&file == node) return true;
  }
  for (Coffer& sub : folder.folderList) {
    if (&sub == node) return true;
    path.push_back(&sub);
    if (holdsNode(sub, node, path)) return true;
    path.pop_back();
  }
  return false;
}

// Asked at every paint while the box is open: a plain walk, nothing sorted but the matches.
void collectMatches(const Coffer& folder, const NameMatcher& matcher, std::vector<std::int32_t>& orders) {
  for (const VFile& file : folder.fileList) {
    if (matcher.matches(file.name)) orders.push_back(file.order);
  }
  for (const Coffer& sub : folder.folderList) {
    if (matcher.matches(sub.name)) orders.push_back(sub.order);
    collectMatches(sub, matcher, orders);
  }
}

}  // namespace

std::vector<std::int32_t> matchingOrders(const Coffer& root, const NameMatcher& matcher) {
  std::vector<std::int32_t> orders;
  if (matcher.empty()) return orders;
  collectMatches(root, matcher, orders);
  std::sort(orders.begin(), orders.end());
  orders.erase(std::unique(orders.begin(), orders.end()), orders.end());
  return orders;
}

VBase* stepToMatch(Coffer& root, const NameMatcher& matcher, std::uint64_t from, FindStep step) {
  if (matcher.empty()) return nullptr;
  const std::vector<VBase*> nodes = allNodesSorted(root);
  const std::size_t count = nodes.size();
  if (count == 0) return nullptr;
  std::size_t start = count;  // the node stepped from; count while there is none
  if (step != FindStep::first) {
    const auto at = std::find_if(nodes.begin(), nodes.end(), [from](const VBase* node) { return node->key == from; });
    start = static_cast<std::size_t>(at - nodes.begin());
  }
  const bool down = step != FindStep::previous;
  // From nowhere, down begins at the top and up at the bottom; from a node, the node itself
  // comes last, so a lone match is found again.
  for (std::size_t i = 1; i <= count; ++i) {
    std::size_t index = 0;
    if (start == count) {
      index = down ? i - 1 : count - i;
    } else {
      index = down ? (start + i) % count : (start + count - i % count) % count;
    }
    if (matcher.matches(nodes[index]->name)) return nodes[index];
  }
  return nullptr;
}

std::vector<Coffer*> foldersHolding(Coffer& root, const VBase* node) {
  std::vector<Coffer*> path;
  if (!holdsNode(root, node, path)) path.clear();
  return path;
}

}  // namespace quorvel
