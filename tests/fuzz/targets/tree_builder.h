// Trees for the fuzz targets: from the storage file's text, or from a compact byte program that
// reaches odd orders (the ends of the 32-bit range, duplicates, negatives) more easily.
#pragma once

#include "model/tree.h"

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

namespace quorvel::fuzz {

// Each byte is one step: a document, a folder opened, or the current folder closed; the step's
// order comes from the next byte (a small number, an end of the 32-bit range or four raw bytes).
// A step with the high bit set gives its node a tree item. Nesting stops at maxDepth.
Coffer treeFromProgram(std::string_view program, int maxDepth = 64);

// Records the orders sent to tree items: the last order per item and the number of calls.
class ItemRecorder final : public TreeItemSink {
 public:
  void setItemOrder(TreeItem item, std::int32_t order) override {
    last[item] = order;
    ++calls;
  }
  std::map<TreeItem, std::int32_t> last;
  std::size_t calls = 0;
};

// Every node below the root (files and folders), iteratively.
std::vector<VBase*> nodesOf(Coffer& root);

}  // namespace quorvel::fuzz
