// Test doubles for document synchronisation: an editor with two views of tabs, and a tree view
// that keeps its items in sibling order and follows the model's order changes.
#pragma once

#include "memory_files.h"
#include "model_support.h"
#include "model/tree.h"
#include "sync/documents.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace quorvel::test {

class FakeEditor final : public EditorDocuments {
 public:
  // Opens path in view as its last tab and makes it active there and the view current.
  BufferId open(const std::string& path, int view = 0);
  void addTab(BufferId buffer, int view);  // the same buffer in another view as well
  void closeTab(BufferId buffer, int view);
  void activate(BufferId buffer, int view);

  BufferId currentBuffer() override;
  std::string fullPath(BufferId buffer) override;
  std::int64_t position(BufferId buffer, int firstView) override;
  int openDocumentCount(int view) override;
  BufferId bufferAt(int index, int view) override;
  int shownIndex(int view) override;
  int currentView() override { return current; }
  bool darkMode() override { return dark; }

  std::vector<BufferId> tabs[2];
  BufferId active[2] = {0, 0};
  int current = 0;
  bool hidden[2] = {false, false};  // a hidden view still holds its tabs, but shows none
  bool dark = false;
  std::map<BufferId, std::string> paths;
  std::vector<std::string> calls;  // "path <id>", "position <id> <view>", "count <view>", ...

 private:
  BufferId next_ = 0x1000;
};

class FakeItems final : public DocumentItems, public TreeItemSink {
 public:
  struct Item {
    std::uintptr_t parent = 0;  // 0: top level
    std::int32_t data = 0;
    std::string text;
    int icon = -1;
    bool secondView = false;
  };

  explicit FakeItems(const bool& syncSelecting) : syncSelecting_(syncSelecting) {}

  TreeItem insertFile(VFile& file, TreeItem parent, TreeItem after, bool dark) override;
  void deleteItem(TreeItem item) override;
  TreeItem selectedItem() override;
  void selectItem(TreeItem item) override;
  void setItemText(TreeItem item, const std::string& text) override;
  void renderFileItem(TreeItem item, const std::string& text, int iconId,
                      bool secondView) override;
  void setItemOrder(TreeItem item, std::int32_t order) override;

  // A folder's item, for trees built by hand.
  TreeItem addFolderItem(Coffer& folder, TreeItem parent);
  // Items of a whole tree, files of each folder first, as the panel builds them for a sorted tree.
  void populate(Coffer& root);

  // The items in display order as "text:data", children in brackets after their folder.
  std::string describe() const;
  const Item& item(TreeItem handle) const { return items.at(id(handle)); }
  static std::uintptr_t id(TreeItem handle) { return reinterpret_cast<std::uintptr_t>(handle); }

  std::map<std::uintptr_t, Item> items;
  std::map<std::uintptr_t, std::vector<std::uintptr_t>> children;
  std::uintptr_t selected = 0;
  std::vector<std::uintptr_t> selections;     // every selection, by insertion or by selectItem
  std::vector<bool> selectedWhileSyncing;     // syncSelecting during each selectItem
  bool failSelections = false;                // selectItem throws, as a failed call would
  struct OwnSelection {
    std::uintptr_t item = 0;
    bool whileSyncing = false;  // what the panel's selection handler would have found
  };
  std::vector<OwnSelection> selectedByTree;   // made by the tree itself when its item was deleted
  std::vector<std::uintptr_t> deleted;
  int renders = 0;

 private:
  void place(std::uintptr_t item, std::uintptr_t parent, std::uintptr_t after);
  void describeInto(std::uintptr_t parent, std::string& out) const;
  void populateFolder(Coffer& folder, TreeItem parentItem);
  const bool& syncSelecting_;
  std::uintptr_t next_ = 1;
};

// Each test gets a fresh tree, a storage file in memory, the two fakes and a DocumentSync.
class SyncTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A file entry with the tree's next order, bound to buffer in view, in folder (root when null).
  VFile& addEntry(const std::string& path, BufferId buffer, int view = 0, Coffer* folder = nullptr);
  Coffer& addFolder(const std::string& name, Coffer* parent = nullptr);

  // Every node's order is distinct, 0..N-1 in pre-order, each item's data equals its node's
  // order, and the items stand in the same order as the nodes.
  void expectConsistent();
  std::size_t saves() const { return files.replaced.size(); }
  // The stored tree, read back from the storage file.
  Coffer stored() const;
  std::vector<std::string> logLines() const { return debug.lines; }

  fakes::MemoryFiles files;
  fakes::DebugLines debug;
  FakeEditor editor;
  bool syncSelecting = false;
  int currentView = 0;
  FakeItems items{syncSelecting};
  DocumentSync sync{editor, items, currentView, syncSelecting};
};

}  // namespace quorvel::test
