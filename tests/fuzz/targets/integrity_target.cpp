// The integrity check and repair on trees built from the bytes: after the repair the check
// passes, the orders are 0..N-1 in pre-order, and every tree item holds its node's final order.
#include "fuzz_support.h"
#include "targets.h"
#include "tree_builder.h"

#include "model/integrity.h"
#include "storage/storage_format.h"

namespace quorvel::fuzz {
namespace {

void checkRepair(Coffer tree, const std::string& context) {
  ItemRecorder items;
  vData.rootCoffer = std::move(tree);
  vData.rootCoffer.order = -1;
  vData.treeView = &items;
  std::map<TreeItem, std::int32_t> before;
  for (VBase* node : nodesOf(vData.rootCoffer)) {
    if (node->treeItem != nullptr) before[node->treeItem] = node->order;
  }
  const std::size_t nodeCount = nodesOf(vData.rootCoffer).size();

  const bool broken = checkRootCofferJSON();
  fixRootCofferJSON();
  require(!checkRootCofferJSON(), context + ": the check fails after the repair");
  require(broken || items.calls == 0, context + ": a sound tree's items were touched");
  requireOrdersDense(vData.rootCoffer, context);
  for (VBase* node : nodesOf(vData.rootCoffer)) {
    if (node->treeItem == nullptr) continue;
    const auto sent = items.last.find(node->treeItem);
    const std::int32_t shown = sent == items.last.end() ? before[node->treeItem] : sent->second;
    require(shown == node->order, context + ": a tree item holds another order than its node");
  }
  // Each step of the repair moves a node at most a few times; one call per intermediate value
  // would be unbounded.
  require(items.calls <= 8 * nodeCount + 8, context + ": too many tree item updates");
  vData.treeView = nullptr;
  vData.rootCoffer = Coffer{};
}

}  // namespace

void integrityRepair(std::string_view input) {
  QuietLog quiet;
  if (!input.empty() && input.front() == '{') {
    const ParsedStorage parsed = parseStorageText(input);
    if (parsed.valid) checkRepair(parsed.tree, "stored tree");
    return;
  }
  checkRepair(treeFromProgram(input), "program tree");
}

}  // namespace quorvel::fuzz
