// Helpers shared by the tree, renumbering, integrity and storage tests.
#pragma once

#include "memory_files.h"
#include "model/tree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel::test {

// A compact form of a tree, used to build inputs and to compare results (list order included):
// "f0 F1[f2 f3] f4" is a root holding file 0, folder 1 (with files 2 and 3) and file 4.
// "f2@7" gives the node tree item 7. Reading interleaves files and folders freely; writing puts
// each folder's files first, then its folders, each in list order.
Coffer parseTree(std::string_view text);
std::string describeTree(const Coffer& folder);
// "a0 B1[c2 d3]": the children of every folder by ascending order, whatever the list order.
std::string outlineOf(Coffer& folder);
// A root holding one document of that name, at C:\<name>, order 0.
Coffer treeWith(const std::string& name);

TreeItem itemHandle(std::uintptr_t id);
std::uintptr_t itemId(TreeItem item);

using SinkCall = std::pair<std::uintptr_t, std::int32_t>;

class RecordingSink final : public TreeItemSink {
 public:
  void setItemOrder(TreeItem item, std::int32_t order) override {
    calls.emplace_back(itemId(item), order);
  }
  std::vector<SinkCall> calls;
};

// Numbers the tree in pre-order from counter, with files and folders interleaved at random
// among their siblings: a consistent tree whose lists need not be sorted.
void numberShuffled(Coffer& folder, std::int32_t& counter, std::mt19937& rng);
// Every node below folder, each folder before its contents.
void collectNodes(Coffer& folder, std::vector<VBase*>& out);

// Captures every debug line while it lives.
using LogRecorder = fakes::DebugLines;

// The text with every LF made CR LF, as the storage file ends its lines.
std::string withCrLf(const std::string& text);

// The debug line as debugLog writes it.
std::string logLine(std::string_view message);

// Gives each test a fresh root and a recording tree view, and puts the globals back afterwards.
class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void setRoot(std::string_view text, std::int32_t rootOrder = -1);
  std::string root() const { return describeTree(vData.rootCoffer); }

  RecordingSink sink;
  LogRecorder log;
};

}  // namespace quorvel::test
