// The panel's tree on the model alone, for the fuzz targets that drive it with many steps: an
// editor with two views of tabs, a tree view that records its items, and each user command and
// editor event carried out with the calls the Win32 layer makes (the same model operations, the
// same item changes, the undo step recorded and the tree saved where the panel does so).
// check() then holds the whole state against what must be true after any step.
#pragma once

#include "memory_files.h"

#include "model/moves.h"
#include "model/tree.h"
#include "model/tree_history.h"
#include "panel/drop_rules.h"
#include "sync/documents.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::fuzz {

// The editor's tabs, as the plugin may ask about them. Neither view is ever hidden here.
class TabsEditor final : public EditorDocuments {
 public:
  BufferId findPath(const std::string& path) const;  // 0 when no tab holds it
  BufferId addDocument(const std::string& path, int view);  // a new buffer, the view's last tab
  void addTab(BufferId buffer, int view);
  void removeTab(BufferId buffer, int view);  // the neighbour becomes the view's active tab
  bool holds(BufferId buffer, int view) const;

  BufferId currentBuffer() override { return active[current]; }
  std::string fullPath(BufferId buffer) override;
  std::int64_t position(BufferId buffer, int firstView) override;
  int openDocumentCount(int view) override { return static_cast<int>(tabs[view].size()); }
  BufferId bufferAt(int index, int view) override;
  int shownIndex(int view) override;
  int currentView() override { return current; }
  bool darkMode() override { return false; }

  std::vector<BufferId> tabs[2];
  BufferId active[2] = {0, 0};
  int current = 0;
  std::map<BufferId, std::string> paths;

 private:
  BufferId next_ = 0x100;
};

// A tree view that keeps its items and their order among their siblings, and holds the model's
// calls to it to what a real one would accept: an order or a text sent to an item that is gone,
// or an item placed after one of another parent, breaks an invariant.
class RecordingTree final : public DocumentItems, public TreeItemSink {
 public:
  // Places for an insertion besides "after this item": the parent's first and last child.
  static TreeItem firstPlace();
  static TreeItem lastPlace();

  struct Item {
    std::uintptr_t parent = 0;  // 0: the top level
    std::int32_t data = 0;
    std::string text;
    bool folder = false;
  };

  TreeItem insertFile(VFile& file, TreeItem parent, TreeItem after, bool dark) override;
  void deleteItem(TreeItem item) override;
  TreeItem selectedItem() override;
  void selectItem(TreeItem item) override;
  void setItemText(TreeItem item, const std::string& text) override;
  void renderFileItem(TreeItem item, const std::string& text, int iconId, bool secondView) override;
  void setItemOrder(TreeItem item, std::int32_t order) override;

  TreeItem insertFolder(Coffer& folder, TreeItem parent, TreeItem after);
  // The folder's items and those of its subtree, as the panel builds them: the first at the
  // caller's place, each later one as its parent's last child.
  TreeItem buildFolder(Coffer& folder, TreeItem parent, TreeItem after, std::int32_t order);
  void buildAll(Coffer& root);

  // Empty when the items show the tree: the same parents, the same order among siblings, each
  // node's item holding its order and name, and no item without a node.
  std::string differenceFrom(Coffer& root) const;

 private:
  std::uintptr_t place(std::uintptr_t parent, TreeItem after, Item item);
  void erase(std::uintptr_t item);
  std::string differenceBelow(Coffer& folder, std::uintptr_t item, std::size_t& counted) const;

  std::map<std::uintptr_t, Item> items_;
  std::map<std::uintptr_t, std::vector<std::uintptr_t>> children_;
  std::uintptr_t selected_ = 0;
  std::uintptr_t next_ = 1;
};

class PanelModel final : private EntryMover {
 public:
  // Installs the files, the tree view and the storage and places paths, and starts with
  //   a.txt, Work[b.txt, Sub[c.txt], d.txt], Empty[], e.txt
  // every document open in the main view, a.txt active. The places file holds placesText.
  explicit PanelModel(std::string_view placesText = {});
  ~PanelModel() override;
  PanelModel(const PanelModel&) = delete;
  PanelModel& operator=(const PanelModel&) = delete;

  static constexpr const char* storageFile = "C:\\config\\Quorvel\\Coffers-storage.json";
  static constexpr const char* placesFile = "C:\\config\\Quorvel\\Coffers-places.json";

  // The user's commands, by the orders their items show.
  void drop(std::int32_t from, std::int32_t target, LineEdge line);
  void moveAmongSiblings(std::int32_t order, bool down);
  void wrap(std::int32_t order);
  void unwrap(std::int32_t order);
  void rename(std::int32_t order, const std::string& typed);
  void sort(std::int32_t order);
  void stepHistory(bool forward);

  // The editor's events, as it sends them. open activates a path that is open already; close
  // leaves the main view at least one tab; clone copies a view's active document to the other.
  void open(const std::string& path, int view);
  void close(BufferId buffer, int view);
  void clone(int fromView);
  // File > New: an untitled document of that name in the current view.
  void newDocument(const std::string& name);
  // A click into the other view, when it has a tab; false when it has none.
  bool switchView();

  // Every invariant, each failure naming context: the check passes without a repair, every tab
  // has exactly one entry and every entry a tab, the items show the model, the storage file is
  // the tree and reads back as it, and an undo followed by a redo gives back the same tree.
  void check(const std::string& context);

  TabsEditor editor;
  RecordingTree tree;

 private:
  void runMove(const std::function<MovePlan()>& move, std::int32_t from, std::int32_t to) override;
  void runMove(const std::function<MovePlan()>& move, bool save, bool userEdit);
  void settle(bool save);
  void applyPlan(const MovePlan& plan);
  void applyWithItems(Coffer& root, const TreeShape& shape);
  void activate(BufferId buffer, int view);
  void checkState(const std::string& context);

  fakes::MemoryFiles files_;
  bool syncSelecting_ = false;
  int currentView_ = 0;
  DocumentSync sync_{editor, tree, currentView_, syncSelecting_, this};
};

// Text as the Win32 layer hands it to the model: valid UTF-8 (anything else as U+FFFD), at most
// 255 characters, as a name typed into the rename dialog arrives.
std::string typedText(std::string_view bytes);

}  // namespace quorvel::fuzz
