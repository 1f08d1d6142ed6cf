/*
 * Plays the plugin's panel without a window: an editor made of two lists of tabs, a tree control
 * made of maps, and the user's actions on the folder tree between them. An action changes the tree
 * in vData through the model's functions, then brings the recorded items in line, and a user's
 * edit also puts the shape taken beforehand into the history. Tab events change the editor's lists
 * first and are then passed to sync_. checkState and check compare tabs, tree, items and storage
 * text, and a mismatch throws InvariantBroken. Tree, history, configuration and places are
 * globals, so two models must not live at the same time.
 */
#include "panel_model.h"

#include "fuzz_support.h"

#include "model/folder_commands.h"
#include "model/integrity.h"
#include "model/name_sort.h"
#include "model/shape_items.h"
#include "panel/item_walk.h"
#include "settings/config.h"
#include "storage/storage.h"
#include "storage/storage_format.h"
#include "sync/places_file.h"

#include <algorithm>
#include <utility>

namespace quorvel::fuzz {
namespace {

// Marks for "insert first" and "insert last", not items. They are the two highest values of the
// type, while item ids are counted up one by one from next_. Id 0 is the top level when it names a
// parent, and no item when it names a selection.
constexpr std::uintptr_t firstId = ~std::uintptr_t{0};
constexpr std::uintptr_t lastId = ~std::uintptr_t{0} - 1;

// A handle is just the id cast to a pointer type. It points at nothing, so whatever is known of an
// item is looked up in items_ by its id.
std::uintptr_t idOf(TreeItem item) { return reinterpret_cast<std::uintptr_t>(item); }
TreeItem itemOf(std::uintptr_t id) { return reinterpret_cast<TreeItem>(id); }

Coffer& root() { return vData.rootCoffer; }

// Builds as the panel's builder does: only the build's first item goes to the caller's place.
class Builder final : public ItemBuilder {
 public:
  // One Builder serves one build: the first insertion uses up first_, so a second build with the
  // same object would append its top item instead of placing it.
  explicit Builder(RecordingTree& tree) : tree_(tree) {}
  TreeItem addFile(VFile& file, TreeItem parent, TreeItem after) override {
    return tree_.insertFile(file, parent, place(after), false);
  }
  TreeItem addFolder(Coffer& folder, TreeItem parent, TreeItem after) override {
    return tree_.insertFolder(folder, parent, place(after));
  }
  void folderFilled(Coffer&, TreeItem, bool) override {}

 private:
  TreeItem place(TreeItem after) {
    // The exchange hands back true once. Later items are appended to their parent, so the order in
    // which the build adds siblings becomes the order shown.
    const bool first = std::exchange(first_, false);
    return first ? after : RecordingTree::lastPlace();
  }
  RecordingTree& tree_;
  bool first_ = true;
};

// The item a node inserted at order follows among the holder's children, as the panel picks it.
TreeItem itemInFrontOf(Coffer& holder, std::int32_t order) {
  // A previous sibling without an item is treated like none at all: the new item then goes to the
  // front.
  const VBase* previous = previousSibling(holder, order);
  return previous != nullptr && previous->treeItem != nullptr ? previous->treeItem
                                                              : RecordingTree::firstPlace();
}

// The root itself has no item; a null parent becomes id 0, the top level.
TreeItem itemOfHolder(const Coffer& holder) { return &holder == &root() ? nullptr : holder.treeItem; }

// Uses a stack instead of recursion, so documents are not visited in tree order. The visitor must
// not add or remove entries, because the stack holds pointers into the folder lists.
void forEachFile(Coffer& folder, const std::function<void(VFile&)>& visit) {
  std::vector<Coffer*> pending{&folder};
  while (!pending.empty()) {
    Coffer* at = pending.back();
    pending.pop_back();
    for (VFile& file : at->fileList) visit(file);
    for (Coffer& sub : at->folderList) pending.push_back(&sub);
  }
}

// Calls change and passes its result on. A StaleOrderError means the orders did not fit the tree;
// since the model keeps its tree sound between steps, that is reported as a broken invariant under
// the name in what.
template <typename Change>
auto unlessStale(const char* what, Change change) {
  try {
    return change();
  } catch (const StaleOrderError&) {
    throw InvariantBroken(std::string(what) + " found its orders stale in a sound tree");
  }
}

}  // namespace

// ---- TabsEditor ------------------------------------------------------------------------

BufferId TabsEditor::findPath(const std::string& path) const {
  // The main view is searched first, so a cloned document is found there. A buffer with a tab must
  // have an entry in paths, or at() throws. The 0 at the end stands for no document.
  for (int view = 0; view <= 1; ++view) {
    for (BufferId buffer : tabs[view]) {
      if (paths.at(buffer) == path) return buffer;
    }
  }
  return 0;
}

// Ids are counted up and not reused. The path stays in paths after the last tab is gone, so
// fullPath still answers for a closed document.
BufferId TabsEditor::addDocument(const std::string& path, int view) {
  const BufferId buffer = next_++;
  paths[buffer] = path;
  addTab(buffer, view);
  return buffer;
}

void TabsEditor::addTab(BufferId buffer, int view) { tabs[view].push_back(buffer); }

void TabsEditor::removeTab(BufferId buffer, int view) {
  auto& list = tabs[view];
  const auto at = std::find(list.begin(), list.end(), buffer);
  if (at == list.end()) return;
  // Worked out before the erase, which invalidates the iterator. With tabs 4, 5, 6, closing an
  // active 5 (index 1) makes 6 active; closing an active 6 (index 2) leaves 4, 5 and min(2, 1)
  // picks 5.
  const auto index = static_cast<std::size_t>(at - list.begin());
  list.erase(at);
  // The tab now at its index, or the one left of it when it was the last.
  if (active[view] == buffer) {
    active[view] = list.empty() ? 0 : list[std::min(index, list.size() - 1)];
  }
}

bool TabsEditor::holds(BufferId buffer, int view) const {
  return std::find(tabs[view].begin(), tabs[view].end(), buffer) != tabs[view].end();
}

std::string TabsEditor::fullPath(BufferId buffer) {
  const auto found = paths.find(buffer);
  return found != paths.end() ? found->second : std::string();
}

// The view goes into bit 30 and the tab's index below it: index 2 in the second view gives
// 1073741824 + 2. A clone is reported in firstView, which has to be 0 or 1 for 1 - firstView to
// name the other view. -1 means no tab in either view.
std::int64_t TabsEditor::position(BufferId buffer, int firstView) {
  for (int view : {firstView, 1 - firstView}) {
    const auto& list = tabs[view];
    const auto at = std::find(list.begin(), list.end(), buffer);
    if (at != list.end()) {
      return (static_cast<std::int64_t>(view) << 30) | static_cast<std::int64_t>(at - list.begin());
    }
  }
  return -1;
}

BufferId TabsEditor::bufferAt(int index, int view) {
  const auto& list = tabs[view];
  // The sign is tested before the cast to an unsigned index; an index outside the list gives 0.
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : 0;
}

int TabsEditor::shownIndex(int view) {
  const auto& list = tabs[view];
  const auto at = std::find(list.begin(), list.end(), active[view]);
  // An emptied view has no tab to find and gives -1.
  return at == list.end() ? -1 : static_cast<int>(at - list.begin());
}

// ---- RecordingTree ---------------------------------------------------------------------

TreeItem RecordingTree::firstPlace() { return itemOf(firstId); }
TreeItem RecordingTree::lastPlace() { return itemOf(lastId); }

// Enters an item under parent and returns its new id. Because ids are not used twice, a handle
// kept past its item's deletion is caught here, as parent or as sibling, rather than hitting a
// newer item.
std::uintptr_t RecordingTree::place(std::uintptr_t parent, TreeItem after, Item item) {
  require(parent == 0 || items_.count(parent) != 0, "an item inserted under an item that is gone");
  const std::uintptr_t id = next_++;
  auto& siblings = children_[parent];
  const std::uintptr_t behind = idOf(after);
  if (behind == firstId) {
    // A null handle (0) appends, like the mark for the last place.
    siblings.insert(siblings.begin(), id);
  } else if (behind == lastId || behind == 0) {
    siblings.push_back(id);
  } else {
    const auto at = std::find(siblings.begin(), siblings.end(), behind);
    // The sibling must be in this parent's own list; an item that exists elsewhere in the tree
    // does not count.
    require(at != siblings.end(), "an item inserted after an item of another parent");
    siblings.insert(at + 1, id);
  }
  item.parent = parent;
  items_[id] = std::move(item);
  return id;
}

// The item takes copies of order and name, so later changes to the node have to be sent through
// setItemOrder and setItemText, or differenceBelow reports them. Inserting the active document
// also moves the selection to it.
TreeItem RecordingTree::insertFile(VFile& file, TreeItem parent, TreeItem after, bool) {
  Item item;
  item.data = file.order;
  item.text = file.name;
  const std::uintptr_t id = place(idOf(parent), after, std::move(item));
  file.treeItem = itemOf(id);
  if (file.isActive) selected_ = id;
  return file.treeItem;
}

// Adds the folder's own item alone; buildFolder brings the children along.
TreeItem RecordingTree::insertFolder(Coffer& folder, TreeItem parent, TreeItem after) {
  Item item;
  item.data = folder.order;
  item.text = folder.name;
  item.folder = true;
  folder.treeItem = itemOf(place(idOf(parent), after, std::move(item)));
  return folder.treeItem;
}

TreeItem RecordingTree::buildFolder(Coffer& folder, TreeItem parent, TreeItem after, std::int32_t order) {
  Builder builder(*this);
  std::int32_t counter = order;
  return buildFolderItems(folder, parent, after, counter, builder);
}

void RecordingTree::buildAll(Coffer& tree) {
  Builder builder(*this);
  buildTreeItems(tree, builder);
}

// Removes the item with all that is below it, children first. Callers make sure that the item
// exists.
void RecordingTree::erase(std::uintptr_t item) {
  const auto kids = children_.find(item);
  if (kids != children_.end()) {
    // A copy, because each nested call takes its child out of this very list while the loop runs.
    const std::vector<std::uintptr_t> below = kids->second;
    for (std::uintptr_t child : below) erase(child);
    children_.erase(item);
  }
  // The parent is read from the item's record, so the record has to outlive this step.
  auto& siblings = children_[items_.at(item).parent];
  siblings.erase(std::find(siblings.begin(), siblings.end(), item));
  items_.erase(item);
  // Deleting the selected item leaves nothing selected; no neighbour takes over.
  if (selected_ == item) selected_ = 0;
}

void RecordingTree::deleteItem(TreeItem item) {
  require(items_.count(idOf(item)) != 0, "an item deleted that is gone");
  erase(idOf(item));
}

TreeItem RecordingTree::selectedItem() { return itemOf(selected_); }

void RecordingTree::selectItem(TreeItem item) {
  // A null item is allowed and clears the selection.
  require(item == nullptr || items_.count(idOf(item)) != 0, "an item selected that is gone");
  selected_ = idOf(item);
}

void RecordingTree::setItemText(TreeItem item, const std::string& text) {
  const auto found = items_.find(idOf(item));
  require(found != items_.end(), "a text sent to an item that is gone");
  found->second.text = text;
}

// Just the text is recorded; the other two arguments leave no trace that a comparison could see.
void RecordingTree::renderFileItem(TreeItem item, const std::string& text, int, bool) {
  setItemText(item, text);
}

void RecordingTree::setItemOrder(TreeItem item, std::int32_t order) {
  const auto found = items_.find(idOf(item));
  require(found != items_.end(), "an order sent to an item that is gone");
  found->second.data = order;
}

// Compares the folder's children, sorted by order, with the items under item, and goes down into
// subfolders. Returns a description of the first difference, or an empty string. counted grows by
// one for each node whose item matches.
std::string RecordingTree::differenceBelow(Coffer& folder, std::uintptr_t item, std::size_t& counted) const {
  const std::vector<VBase*> nodes = childrenSorted(folder);
  const auto kids = children_.find(item);
  const std::vector<std::uintptr_t> none;
  const std::vector<std::uintptr_t>& shown = kids != children_.end() ? kids->second : none;
  const std::string where = item == 0 ? std::string("the top level") : "folder " + folder.name;
  // Checked first, so that shown[i] below exists for each node.
  if (shown.size() != nodes.size()) {
    return where + " shows " + std::to_string(shown.size()) + " items for " +
           std::to_string(nodes.size()) + " nodes";
  }
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    VBase& node = *nodes[i];
    const std::string name = where + ", node " + node.name + " (" + std::to_string(node.order) + ")";
    // The handle stored in the node must be the item at this very position: right texts under
    // swapped handles still count as a difference.
    if (idOf(node.treeItem) != shown[i]) return name + " is not the item shown there";
    const Item& at = items_.at(shown[i]);
    if (at.data != node.order) return name + ": its item holds " + std::to_string(at.data);
    if (at.text != node.name) return name + ": its item reads " + at.text;
    auto* sub = dynamic_cast<Coffer*>(&node);
    if (at.folder != (sub != nullptr)) return name + ": the item's kind";
    ++counted;
    if (sub != nullptr) {
      std::string below = differenceBelow(*sub, shown[i], counted);
      if (!below.empty()) return below;
    }
  }
  return {};
}

std::string RecordingTree::differenceFrom(Coffer& tree) const {
  std::size_t counted = 0;
  std::string difference = differenceBelow(tree, 0, counted);
  // The walk starts from nodes and cannot meet items that hang below a document's item. The totals
  // show them: 9 items held and 8 matched is one item without a node. After a difference the count
  // is incomplete, so it is not looked at.
  if (difference.empty() && counted != items_.size()) {
    difference = std::to_string(items_.size() - counted) + " items without a node";
  }
  return difference;
}

// ---- PanelModel ------------------------------------------------------------------------

PanelModel::PanelModel(std::string_view placesText) {
  // The globals may still hold the state of an earlier run, so they are reset before anything is
  // built on them.
  resetConfiguration();
  treeHistory().clear();
  vData.rootCoffer = Coffer{};
  // The root stands at -1 so that its first child can be 0.
  vData.rootCoffer.order = -1;
  vData.treeView = &tree;
  storagePath = storageFile;
  // The file must be in place before loadPlaces reads it; with an empty text no file is made.
  if (!placesText.empty()) files_.put(placesFile, std::string(placesText));
  loadPlaces(placesFile);

  // Both helpers number nodes in call order, so the calls below have to follow pre-order: a.txt 0,
  // Work 1, b.txt 2, Sub 3, c.txt 4, d.txt 5, Empty 6, e.txt 7.
  std::int32_t counter = 0;
  const auto document = [&](Coffer& holder, const char* name) {
    VFile file;
    file.name = name;
    file.path = std::string("C:\\docs\\") + name;
    file.order = counter++;
    file.bufferId = editor.addDocument(file.path, 0);
    holder.fileList.push_back(std::move(file));
  };
  // Returns the stored folder, not the local one. The reference is good until another folder is
  // added to the same holder, which may move those already there.
  const auto folder = [&](Coffer& holder, const char* name) -> Coffer& {
    Coffer made;
    made.name = name;
    made.order = counter++;
    made.isExpanded = true;
    holder.folderList.push_back(std::move(made));
    return holder.folderList.back();
  };
  document(root(), "a.txt");
  Coffer& work = folder(root(), "Work");
  document(work, "b.txt");
  Coffer& sub = folder(work, "Sub");
  document(sub, "c.txt");
  document(work, "d.txt");
  // Work is not used after this line, since adding to the root's folders may move it.
  folder(root(), "Empty");
  document(root(), "e.txt");
  // Marked before the items are built, because insertFile selects the active document's item. The
  // editor's active tab is set to match.
  root().fileList.front().isActive = true;
  editor.active[0] = root().fileList.front().bufferId;
  tree.buildAll(root());
  // Gives check a storage file to compare with even before the first step.
  saveTree();
}

PanelModel::~PanelModel() {
  treeHistory().clear();
  // The tree control is a member and goes away with this object, so the global pointer to it has
  // to be cleared.
  vData.treeView = nullptr;
  vData.rootCoffer = Coffer{};
  storagePath.clear();
  resetPlaces();
  resetConfiguration();
}

void PanelModel::settle(bool save) {
  sortTree(root());
  // Comes before the save, so a tree that fails the check throws and is not written.
  require(!checkRootCofferJSON(), "the check fails after the step");
  if (save) saveTree();
}

// The moved node's items go and come back in the place the plan names.
void PanelModel::applyPlan(const MovePlan& plan) {
  // The model has already made the move by now, so parentOrder, afterOrder and newOrder are looked
  // up in the tree as it is afterwards.
  if (!plan.moved) return;
  // The old item goes first: inserting overwrites the node's handle, and a folder's deletion takes
  // the items of its children with it, which buildFolder then makes anew.
  if (plan.oldItem != nullptr) tree.deleteItem(plan.oldItem);
  TreeItem parent = nullptr;
  if (!plan.parentIsRoot) {
    const Coffer* folder = findFolderByOrder(root(), plan.parentOrder);
    require(folder != nullptr && folder->treeItem != nullptr, "a move's new parent has no item");
    parent = folder->treeItem;
  }
  TreeItem after = plan.place == InsertPlace::first ? RecordingTree::firstPlace() : RecordingTree::lastPlace();
  if (plan.place == InsertPlace::afterNode) {
    const VBase* node = findNodeByOrder(root(), plan.afterOrder);
    require(node != nullptr && node->treeItem != nullptr, "a move's sibling has no item");
    after = node->treeItem;
  }
  VBase* node = findNodeByOrder(root(), plan.newOrder);
  if (auto* file = dynamic_cast<VFile*>(node)) {
    tree.insertFile(*file, parent, after, false);
  } else if (auto* folder = dynamic_cast<Coffer*>(node)) {
    tree.buildFolder(*folder, parent, after, plan.newOrder);
  } else {
    // Reached also when no node has the new order, since a dynamic_cast of a null pointer gives
    // null.
    throw InvariantBroken("a move's plan names no node at its new order");
  }
}

// Changes the tree to the given shape and then updates just the items that the change names. A
// holder that is shapeRoot counts as the top level, so shapeRoot has to be the root of the whole
// tree.
void PanelModel::applyWithItems(Coffer& shapeRoot, const TreeShape& shape) {
  const ItemChanges changes = applyShapeKeepingItems(shapeRoot, shape);
  for (TreeItem item : changes.removed) tree.deleteItem(item);
  for (const Coffer* folder : changes.renamed) tree.setItemText(folder->treeItem, folder->name);
  for (const auto& [holder, node] : changes.inserted) {
    const TreeItem parent = holder == &shapeRoot ? nullptr : holder->treeItem;
    // Looked up afresh for each node, so that a node inserted a moment ago can serve as the
    // sibling in front.
    const TreeItem after = itemInFrontOf(*holder, node->order);
    if (auto* folder = dynamic_cast<Coffer*>(node)) {
      tree.buildFolder(*folder, parent, after, folder->order);
    } else {
      tree.insertFile(static_cast<VFile&>(*node), parent, after, false);
    }
  }
}

// An empty move means there is nothing to move: the tree is just settled. userEdit decides whether
// the step can be undone.
void PanelModel::runMove(const std::function<MovePlan()>& move, bool save, bool userEdit) {
  if (move) {
    // Taken before the move runs, as the history needs the shape to go back to. It is recorded
    // only when something moved, so a move without effect adds no undo step.
    TreeShape shape = userEdit ? captureShape(root()) : TreeShape{};
    const MovePlan plan = unlessStale("a move", move);
    if (plan.moved && userEdit) treeHistory().record(std::move(shape));
    applyPlan(plan);
  }
  settle(save);
}

// A document opened again goes back to its folder as the panel moves it: no step of the history.
void PanelModel::runMove(const std::function<MovePlan()>& move, std::int32_t, std::int32_t) {
  runMove(move, true, false);
}

void PanelModel::drop(std::int32_t from, std::int32_t target, LineEdge line) {
  VBase* dragged = findNodeByOrder(root(), from);
  VBase* onto = findNodeByOrder(root(), target);
  // Orders without a node, and a node dropped on itself, change nothing.
  if (dragged == nullptr || onto == nullptr || dragged == onto) return;
  const bool targetIsFolder = dynamic_cast<Coffer*>(onto) != nullptr;
  const DropDecision decision = decideDrop(root(), from, target, targetIsFolder, line);
  std::function<MovePlan()> move;
  // A refused drop ends here, while none leaves move empty, so runMove still settles the tree but
  // does not save it. The lambdas hold decision by reference, which is fine because runMove calls
  // them before drop returns.
  switch (decision.move) {
    case DropMove::refused: return;
    case DropMove::none: break;
    case DropMove::fileIntoFolder: move = [&] { return moveFileIntoFolder(decision.from, decision.to); }; break;
    case DropMove::folderIntoFolder: move = [&] { return moveFolderIntoFolder(decision.from, decision.to); }; break;
    case DropMove::fileTo: move = [&] { return moveFileTo(decision.from, decision.to); }; break;
    case DropMove::folderTo: move = [&] { return moveFolderTo(decision.from, decision.to); }; break;
  }
  runMove(move, static_cast<bool>(move), true);
}

void PanelModel::moveAmongSiblings(std::int32_t order, bool down) {
  const SiblingMove step = siblingMove(root(), order, down);
  if (!step.possible) return;
  runMove([&step] { return step.folder ? moveFolderTo(step.from, step.to) : moveFileTo(step.from, step.to); },
          true, true);
}

void PanelModel::wrap(std::int32_t order) {
  const VFile* file = findFileByOrder(root(), order);
  if (file == nullptr) return;
  // The handle is copied now, because the wrap moves the document into the new folder and file may
  // no longer point at it.
  const TreeItem fileItem = file->treeItem;
  TreeShape shape = captureShape(root());
  const std::optional<WrappedFile> wrapped =
      unlessStale("a wrap", [order] { return wrapFileInFolder(order, "New Folder"); });
  if (!wrapped) return;
  treeHistory().record(std::move(shape));
  // The document's item is dropped and built again inside the folder's. Wrapping b.txt (2) of the
  // starting tree gives the folder order 2; no child of Work stands before it, so its item goes
  // first under Work.
  if (fileItem != nullptr) tree.deleteItem(fileItem);
  tree.buildFolder(*wrapped->folder, itemOfHolder(*wrapped->holder), itemInFrontOf(*wrapped->holder, order), order);
  saveTree();
}

void PanelModel::unwrap(std::int32_t order) {
  const Coffer* folder = findFolderByOrder(root(), order);
  if (folder == nullptr) return;
  // Copied before the unwrap, which removes the folder that the pointer refers to.
  const TreeItem folderItem = folder->treeItem;
  TreeShape shape = captureShape(root());
  const std::optional<UnwrappedFolder> unwrapped = unwrapFolder(order);
  if (!unwrapped) return;
  treeHistory().record(std::move(shape));
  // The items of the children go with the folder's item, so the loop below inserts them anew.
  if (folderItem != nullptr) tree.deleteItem(folderItem);
  Coffer& holder = *unwrapped->holder;
  const TreeItem parent = itemOfHolder(holder);
  // The first child follows whatever stood in front of the folder, and each further one follows
  // the child before it. Unwrapping Sub (3) of the starting tree puts c.txt right behind b.txt
  // (2).
  TreeItem after = itemInFrontOf(holder, order);
  for (std::int32_t childOrder : unwrapped->children) {
    VBase* child = findChildByOrder(holder, childOrder);
    if (auto* file = dynamic_cast<VFile*>(child)) {
      after = tree.insertFile(*file, parent, after, false);
    } else if (auto* sub = dynamic_cast<Coffer*>(child)) {
      after = tree.buildFolder(*sub, parent, after, childOrder);
    }
  }
  saveTree();
}

void PanelModel::rename(std::int32_t order, const std::string& typed) {
  Coffer* folder = findFolderByOrder(root(), order);
  if (folder == nullptr) return;
  const std::string name = trimmedName(typed);
  if (name.empty()) return;  // the dialog says so and stays open
  // Recorded while the folder still has its old name. Typing the same name again adds no undo
  // step, though the item and the file are written all the same.
  if (folder->name != name) treeHistory().record(captureShape(root()));
  folder->name = name;
  tree.setItemText(folder->treeItem, name);
  saveTree();
}

void PanelModel::sort(std::int32_t order) {
  if (findFolderByOrder(root(), order) == nullptr) return;
  TreeShape shape = captureShape(root());
  // The callback updates the items along with the tree. A false result means the order did not
  // change, and then nothing is recorded or saved.
  const bool sorted = sortFolderByName(order, [this](Coffer& at, const TreeShape& to) { applyWithItems(at, to); });
  if (!sorted) return;
  treeHistory().record(std::move(shape));
  settle(true);
}

// Undo and redo bring the items along in the same way as a sort. Without a step in that direction
// nothing is settled or saved.
void PanelModel::stepHistory(bool forward) {
  TreeHistory& history = treeHistory();
  const auto apply = [this](Coffer& at, const TreeShape& to) { applyWithItems(at, to); };
  const bool stepped = forward ? history.redo(root(), apply) : history.undo(root(), apply);
  if (stepped) settle(true);
}

// The editor's BUFFERACTIVATED.
void PanelModel::activate(BufferId buffer, int view) {
  // The editor's state changes first, so that a question put to it during the two calls below
  // finds the new document and view.
  editor.active[view] = buffer;
  editor.current = view;
  sync_.syncActiveDocument(buffer, view);
  sync_.dropHiddenViewEntries(view);
}

void PanelModel::open(const std::string& path, int view) {
  // Buffer 0 means that the path is not open. A path that is already open gets no second tab.
  if (const BufferId open = editor.findPath(path)) {
    // The switch to the view that has it tells that view's document first.
    const int shownIn = editor.holds(open, editor.current) ? editor.current : 1 - editor.current;
    // With view 0 current, and the document 7 in view 1 where 5 is active, 5 is activated first
    // and then 7.
    if (shownIn != editor.current) activate(editor.active[shownIn], shownIn);
    activate(open, shownIn);
    return;
  }
  const BufferId buffer = editor.addDocument(path, view);
  editor.current = view;
  editor.active[view] = buffer;
  // FILEOPENED, then the switch to the new document.
  sync_.syncActiveDocument(buffer, view, true);
  sync_.dropReplacedEntries(buffer, view);
  activate(buffer, view);
}

void PanelModel::close(BufferId buffer, int view) {
  if (!editor.holds(buffer, view)) return;
  // The main view keeps its last tab. That is why, when the second view empties below, the main
  // view has a document to activate.
  if (view == 0 && editor.tabs[0].size() == 1) return;
  // Read before removeTab, which puts the neighbour in as the active tab.
  const bool wasActive = editor.active[view] == buffer;
  editor.removeTab(buffer, view);
  // The neighbour that takes the closed tab's place is activated before the close is told; an
  // emptied second view gives way to the main view.
  if (wasActive && editor.active[view] != 0 && editor.current == view) activate(editor.active[view], view);
  if (editor.tabs[view].empty() && editor.current == view) activate(editor.active[1 - view], 1 - view);
  // A document with no tab left is closed; one that was cloned still has its tab in the other view
  // and has merely lost this one.
  if (editor.position(buffer, 0) == -1) {
    sync_.closeDocument(buffer);
  } else {
    sync_.resolveViewChange(buffer);
  }
}

void PanelModel::clone(int fromView) {
  const BufferId buffer = editor.active[fromView];
  const int into = 1 - fromView;
  // An empty view has nothing to clone, and a document has at most one tab in a view.
  if (buffer == 0 || editor.holds(buffer, into)) return;
  editor.addTab(buffer, into);
  activate(buffer, into);
}

void PanelModel::newDocument(const std::string& name) {
  const int view = editor.current;
  // The name serves as the path. Unlike open, this passes on just the activation.
  activate(editor.addDocument(name, view), view);
}

bool PanelModel::switchView() {
  const int other = 1 - editor.current;
  if (editor.tabs[other].empty()) return false;
  activate(editor.active[other], other);
  return true;
}

// The part of the check that also holds halfway, between an undo and its redo: it reads the state
// and changes no node, tab or item.
void PanelModel::checkState(const std::string& context) {
  require(!checkRootCofferJSON(), context + ": the check fails");
  requireOrdersDense(root(), context);

  // Counts entries by document and view, so the two entries of a clone are kept apart.
  std::map<std::pair<BufferId, int>, int> entries;
  forEachFile(root(), [&](VFile& file) { ++entries[{file.bufferId, file.view}]; });
  std::size_t tabs = 0;
  for (int view = 0; view <= 1; ++view) {
    for (BufferId buffer : editor.tabs[view]) {
      ++tabs;
      const int count = entries[{buffer, view}];
      require(count == 1, context + ": " + editor.paths[buffer] + " in view " + std::to_string(view) +
                              " has " + std::to_string(count) + " entries");
    }
  }
  // The loop has shown that each tab has its key, so equal sizes prove there is no further one.
  // Three tabs and four keys would mean an entry of a closed document or of the wrong view.
  require(entries.size() == tabs, context + ": an entry of no open tab");

  const std::string items = tree.differenceFrom(root());
  require(items.empty(), context + ": the items do not show the tree: " + items);
}

// Compares the saved file with the tree, reads the text back, and then undoes and redoes the last
// step if there is one. That leaves the tree as it was, though items may have been replaced.
void PanelModel::check(const std::string& context) {
  checkState(context);
  const std::string text = storageText(root());
  require(files_.textOf(storageFile) == text, context + ": the storage file is not the tree");
  const ParsedStorage back = parseStorageText(text);
  require(back.valid && back.wrongTypedMembers == 0, context + ": the storage text does not read back");
  const std::string difference = treeDifference(back.tree, root());
  require(difference.empty(), context + ": the storage text reads back otherwise at " + difference);

  if (!treeHistory().canUndo()) return;
  // A copy, since the undo changes the root in place.
  const Coffer before = root();
  stepHistory(false);
  checkState(context + ", undone");
  stepHistory(true);
  checkState(context + ", undone and redone");
  const std::string again = treeDifference(before, root());
  require(again.empty(), context + ": an undo and a redo give another tree at " + again);
  require(files_.textOf(storageFile) == text, context + ": the storage file after an undo and a redo");
}

// Turns raw bytes into what a text field would hold: cut at the first zero byte and limited to 255
// UTF-16 units, with the result in UTF-8.
std::string typedText(std::string_view bytes) {
  std::string text;
  std::size_t units = 0;
  const char* at = bytes.data();
  const char* end = at + bytes.size();
  while (at < end && units < 255) {
    if (*at == '\0') break;  // where the dialog's text ends
    const std::size_t length = static_cast<unsigned char>(*at) < 0x80 ? 1 : utf8SequenceLength(at, end);
    if (length == 0) {
      // A byte that starts no valid sequence becomes U+FFFD and costs one unit; reading goes on at
      // the next byte, so a broken sequence cannot swallow what follows it.
      text += "\xEF\xBF\xBD";
      ++at;
      ++units;
      continue;
    }
    // A four-byte sequence is a surrogate pair in UTF-16. After 254 units it would make 256, so
    // the text ends there instead of keeping half a pair.
    const std::size_t take = length == 4 ? 2 : 1;
    if (units + take > 255) break;
    text.append(at, length);
    at += length;
    units += take;
  }
  return text;
}

}  // namespace quorvel::fuzz
