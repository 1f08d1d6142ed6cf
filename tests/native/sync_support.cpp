/*
 * Backs the synchronisation tests with an in-memory editor, an in-memory tree view and a fixture
 * that joins them to the global model. The editor double keeps a tab list per view and answers
 * queries from it. The tree double numbers its items from 1 and casts the numbers to handles, so 0
 * serves both as the null handle and as the parent of top-level items. Model nodes and items are
 * made separately: a test adds entries, then populates the items, and only then can the two be
 * compared. The model is global state, so it is replaced before and after each test.
 */
#include "sync_support.h"
#include "library_storage_reader.h"

#include <stdexcept>

#include "host/log.h"
#include "storage/storage.h"
#include "sync/marks.h"

#include <algorithm>

namespace quorvel::test {
namespace {

// SetUp hands this path to the code under test and stored() reads it back, so both must use the
// same constant.
constexpr const char* testStoragePath = "C:\\settings\\Quorvel\\Coffers-storage.json";

TreeItem handleOf(std::uintptr_t id) { return reinterpret_cast<TreeItem>(id); }

// Lists a folder before its contents, which is the sequence expectConsistent numbers nodes by.
void collectPreOrder(Coffer& folder, std::vector<VBase*>& out) {
  for (VBase* child : childrenSorted(folder)) {
    out.push_back(child);
    if (auto* sub = dynamic_cast<Coffer*>(child)) collectPreOrder(*sub, out);
  }
}

}  // namespace

// ---- FakeEditor --------------------------------------------------------------------------

BufferId FakeEditor::open(const std::string& path, int view) {
  // Ids count up from 0x1000, clear of small ones such as 0x10 that tests bind by hand, and 0
  // stays free to mean no buffer.
  const BufferId buffer = next_++;
  paths[buffer] = path;
  addTab(buffer, view);
  activate(buffer, view);
  return buffer;
}

void FakeEditor::addTab(BufferId buffer, int view) { tabs[view].push_back(buffer); }

void FakeEditor::closeTab(BufferId buffer, int view) {
  auto& list = tabs[view];
  list.erase(std::remove(list.begin(), list.end(), buffer), list.end());
  // The last remaining tab takes over, or 0 when none is left. The current view does not change,
  // and the path stays known after closing.
  if (active[view] == buffer) active[view] = list.empty() ? 0 : list.back();
}

void FakeEditor::activate(BufferId buffer, int view) {
  active[view] = buffer;
  current = view;
}

BufferId FakeEditor::currentBuffer() {
  calls.push_back("current");
  return active[current];
}

std::string FakeEditor::fullPath(BufferId buffer) {
  calls.push_back("path " + std::to_string(buffer));
  const auto found = paths.find(buffer);
  return found == paths.end() ? std::string() : found->second;
}

std::int64_t FakeEditor::position(BufferId buffer, int firstView) {
  calls.push_back("position " + std::to_string(buffer) + " " + std::to_string(firstView));
  // firstView is only a preference: the other view is searched when the buffer is not there. A
  // buffer that is the second tab of view 1 alone gives (1 << 30) | 1 for either value.
  for (int view : {firstView, 1 - firstView}) {
    const auto& list = tabs[view];
    const auto at = std::find(list.begin(), list.end(), buffer);
    if (at != list.end()) {
      return (static_cast<std::int64_t>(view) << 30) | static_cast<std::int64_t>(at - list.begin());
    }
  }
  return -1;
}

int FakeEditor::openDocumentCount(int view) {
  calls.push_back("count " + std::to_string(view));
  return static_cast<int>(tabs[view].size());
}

BufferId FakeEditor::bufferAt(int index, int view) {
  calls.push_back("buffer " + std::to_string(index) + " " + std::to_string(view));
  const auto& list = tabs[view];
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : 0;
}

int FakeEditor::shownIndex(int view) {
  calls.push_back("shown " + std::to_string(view));
  // A hidden view shows nothing, although openDocumentCount and bufferAt still report its tabs.
  // Tests of hidden placeholders depend on that difference.
  if (hidden[view]) return -1;
  const auto& list = tabs[view];
  const auto at = std::find(list.begin(), list.end(), active[view]);
  return at == list.end() ? -1 : static_cast<int>(at - list.begin());
}

// ---- FakeItems ---------------------------------------------------------------------------

void FakeItems::place(std::uintptr_t item, std::uintptr_t parent, std::uintptr_t after) {
  auto& siblings = children[parent];
  // An after that is not among the siblings, 0 included, appends the item at the end rather than
  // putting it first.
  const auto at = std::find(siblings.begin(), siblings.end(), after);
  siblings.insert(at == siblings.end() ? siblings.end() : at + 1, item);
  items[item].parent = parent;
}

TreeItem FakeItems::insertFile(VFile& file, TreeItem parent, TreeItem after, bool dark) {
  const std::uintptr_t item = next_++;
  place(item, id(parent), id(after));
  Item& made = items[item];
  made.data = file.order;
  made.text = file.name;
  made.icon = entryIcon(file, dark);  // as the panel inserts
  made.secondView = file.view == 1;
  file.treeItem = handleOf(item);
  // Inserting an active file selects it, but adds nothing to selectedWhileSyncing, so that list
  // can be shorter than selections.
  if (file.isActive) {
    selected = item;
    selections.push_back(item);
  }
  return file.treeItem;
}

void FakeItems::deleteItem(TreeItem handle) {
  const std::uintptr_t item = id(handle);
  // at() throws for an unknown or already deleted handle, so a stale handle in the model fails the
  // test.
  const std::uintptr_t parent = items.at(item).parent;
  auto& siblings = children[parent];
  const auto at = std::find(siblings.begin(), siblings.end(), item);
  // Like a tree view, the selection moves on by itself when its item goes: to the next sibling,
  // else the previous one, else the parent.
  std::uintptr_t successor = parent;
  if (at + 1 != siblings.end()) {
    successor = *(at + 1);
  } else if (at != siblings.begin()) {
    successor = *(at - 1);
  }
  // The successor is worked out before this, because erasing invalidates the iterator and shifts
  // the siblings.
  siblings.erase(at);
  items.erase(item);
  deleted.push_back(item);
  if (selected == item) {
    selected = successor;
    // Successor 0 means no item is left to select, so nothing is recorded. The flag is a reference
    // to the fixture's own, and so holds its value at the moment of deletion.
    if (successor != 0) selectedByTree.push_back({successor, syncSelecting_});
  }
}

TreeItem FakeItems::selectedItem() { return handleOf(selected); }

void FakeItems::selectItem(TreeItem handle) {
  // Throws before any state changes, so the earlier selection and both histories stay as they
  // were.
  if (failSelections) throw std::runtime_error("selection failed");
  selected = id(handle);
  selections.push_back(selected);
  selectedWhileSyncing.push_back(syncSelecting_);
}

void FakeItems::setItemText(TreeItem handle, const std::string& text) {
  items.at(id(handle)).text = text;
}

void FakeItems::renderFileItem(TreeItem handle, const std::string& text, int iconId,
                               bool secondView) {
  ++renders;
  Item& item = items.at(id(handle));
  item.text = text;
  item.icon = iconId;
  item.secondView = secondView;
}

void FakeItems::setItemOrder(TreeItem handle, std::int32_t order) {
  items.at(id(handle)).data = order;
}

TreeItem FakeItems::addFolderItem(Coffer& folder, TreeItem parent) {
  const std::uintptr_t item = next_++;
  const auto& siblings = children[id(parent)];
  place(item, id(parent), siblings.empty() ? 0 : siblings.back());
  items[item].data = folder.order;
  items[item].text = folder.name;
  items[item].icon = 1;
  folder.treeItem = handleOf(item);
  return folder.treeItem;
}

void FakeItems::populateFolder(Coffer& folder, TreeItem parentItem) {
  for (VBase* child : childrenSorted(folder)) {
    if (auto* file = dynamic_cast<VFile*>(child)) {
      const auto& siblings = children[id(parentItem)];
      insertFile(*file, parentItem, handleOf(siblings.empty() ? 0 : siblings.back()), false);
    } else {
      auto* sub = static_cast<Coffer*>(child);
      // The folder's item must exist first, since its handle is the parent of everything below it.
      populateFolder(*sub, addFolderItem(*sub, parentItem));
    }
  }
}

void FakeItems::populate(Coffer& root) {
  populateFolder(root, nullptr);
  // Selections made while building are not the work of the code under test, so their history is
  // dropped; selected itself stays. Existing items are not cleared, so call this once per tree.
  selections.clear();
}

void FakeItems::describeInto(std::uintptr_t parent, std::string& out) const {
  const auto found = children.find(parent);
  if (found == children.end()) return;
  for (std::uintptr_t item : found->second) {
    if (!out.empty() && out.back() != '[') out += ' ';
    const Item& shown = items.at(item);
    out += shown.text + ":" + std::to_string(shown.data);
    const auto kids = children.find(item);
    // A folder whose list is empty prints without brackets, just like a file.
    if (kids != children.end() && !kids->second.empty()) {
      out += '[';
      describeInto(item, out);
      out += ']';
    }
  }
}

std::string FakeItems::describe() const {
  std::string out;
  describeInto(0, out);
  return out;
}

// ---- SyncTest ----------------------------------------------------------------------------

void SyncTest::SetUp() {
  vData = VData{};
  // New nodes are numbered maxOrder + 1 and expectConsistent counts from 0, so the root has to sit
  // at -1.
  vData.rootCoffer.order = -1;
  vData.treeView = &items;
  vData.pluginReady = true;
  storagePath = testStoragePath;
}

void SyncTest::TearDown() {
  // The global model outlives the fixture and points at its items member, so it must let go before
  // that member is destroyed.
  vData = VData{};
  storagePath.clear();
}

VFile& SyncTest::addEntry(const std::string& path, BufferId buffer, int view, Coffer* folder) {
  Coffer& holder = folder != nullptr ? *folder : vData.rootCoffer;
  VFile file;
  // The maximum is taken over the whole tree, not the holder, which keeps orders distinct. They
  // are in pre-order only if nodes are added in display order.
  file.order = maxOrder(vData.rootCoffer) + 1;
  file.path = path;
  // "C:\\w\\b.txt" gives "b.txt", while "new 1" has no backslash and is kept whole.
  file.name = path.substr(path.find_last_of('\\') == std::string::npos ? 0 : path.find_last_of('\\') + 1);
  file.bufferId = buffer;
  file.view = view;
  holder.fileList.push_back(file);
  return holder.fileList.back();
}

Coffer& SyncTest::addFolder(const std::string& name, Coffer* parent) {
  Coffer& holder = parent != nullptr ? *parent : vData.rootCoffer;
  Coffer folder;
  folder.order = maxOrder(vData.rootCoffer) + 1;
  folder.name = name;
  holder.folderList.push_back(folder);
  return holder.folderList.back();
}

void SyncTest::expectConsistent() {
  std::vector<VBase*> nodes;
  collectPreOrder(vData.rootCoffer, nodes);
  std::vector<std::uintptr_t> nodeItems;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    EXPECT_EQ(nodes[i]->order, static_cast<std::int32_t>(i)) << nodes[i]->name;
    // A null handle ends the check here, because the item lookup below would throw on it.
    ASSERT_NE(nodes[i]->treeItem, nullptr) << nodes[i]->name;
    EXPECT_EQ(items.item(nodes[i]->treeItem).data, nodes[i]->order) << nodes[i]->name;
    nodeItems.push_back(FakeItems::id(nodes[i]->treeItem));
  }
  std::vector<std::uintptr_t> shown;
  // Pushed in reverse so that the first sibling is popped first. With F[a d] and b at the top, the
  // stack holds b, F; popping F pushes d, a, and the walk yields F, a, d, b.
  std::vector<std::uintptr_t> pending(items.children[0].rbegin(), items.children[0].rend());
  while (!pending.empty()) {
    const std::uintptr_t item = pending.back();
    pending.pop_back();
    shown.push_back(item);
    const auto& kids = items.children[item];
    pending.insert(pending.end(), kids.rbegin(), kids.rend());
  }
  // Also catches items left behind after their node is gone, which the loop over the nodes cannot
  // notice.
  EXPECT_EQ(shown, nodeItems);
}

Coffer SyncTest::stored() const {
  const auto bytes = files.bytesOf(testStoragePath);
  // Before the first save this is an empty tree, so a save that never happened shows up as missing
  // entries.
  if (!bytes) return {};
  return libraryTreeFromDocument(nlohmann::json::parse(*bytes));
}

}  // namespace quorvel::test
