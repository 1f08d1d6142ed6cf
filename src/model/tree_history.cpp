/*
 * Flattens the tree into a pre-order shape and rebuilds the tree from such a shape. applyShape
 * empties the tree into a pool, lets Builder draw nodes from it in the shape's order, appends the
 * documents the shape did not claim, and only then numbers and sorts everything. TreeHistory keeps
 * shapes on an undo and a redo stack; each step captures the present tree for the opposite stack
 * before it applies the old one.
 */
#include "model/tree_history.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace quorvel {
namespace {

void captureFolder(const Coffer& folder, TreeShape& shape) {
  std::vector<const VBase*> children;
  children.reserve(folder.fileList.size() + folder.folderList.size());
  for (const VFile& file : folder.fileList) children.push_back(&file);
  for (const Coffer& sub : folder.folderList) children.push_back(&sub);
  // Documents and folders sit in separate lists, and only their orders tell how they interleave.
  // On equal orders the stable sort leaves documents first.
  std::stable_sort(children.begin(), children.end(),
                   [](const VBase* a, const VBase* b) { return a->order < b->order; });
  for (const VBase* child : children) {
    ShapeNode node;
    node.key = child->key;
    if (const auto* file = dynamic_cast<const VFile*>(child)) {
      node.view = file->view;
      shape.nodes.push_back(node);
      continue;
    }
    const auto& sub = static_cast<const Coffer&>(*child);
    node.folder = true;
    node.expanded = sub.isExpanded;
    node.childCount = static_cast<std::uint32_t>(sub.fileList.size() + sub.folderList.size());
    node.nameIndex = static_cast<std::uint32_t>(shape.folderNames.size());
    shape.folderNames.push_back(sub.name);
    // The folder's node must go in before its children's, because readers of the shape expect the
    // childCount subtrees right behind it.
    shape.nodes.push_back(node);
    captureFolder(sub, shape);
  }
}

using FileId = std::pair<std::uint64_t, std::int32_t>;

// Clones share a key, so the view's low bit separates them: key 5 gives 10 for view 0 and 11 for
// view 1. Other views may collide, which equality on the whole pair resolves.
struct FileIdHash {
  std::size_t operator()(const FileId& id) const {
    return std::hash<std::uint64_t>()(id.first * 2 + static_cast<std::uint64_t>(id.second & 1));
  }
};

// The nodes of the tree as it is now, taken out of it.
struct Pool {
  std::unordered_map<FileId, VFile, FileIdHash> files;
  std::unordered_map<std::uint64_t, Coffer> folders;  // without their lists
  // Documents the shape may not know, in their current pre-order, with their folder's key (0
  // for the root).
  std::vector<std::pair<FileId, std::uint64_t>> fileOrder;
  // The files map holds one entry per identity, so a second one waits here rather than being lost.
  std::vector<std::pair<VFile, std::uint64_t>> twins;  // a second entry under one identity
};

// Empties folder into the pool, depth-first. The children are pointers into the folder's own
// lists, so those lists may be cleared only after the loop.
void takeApart(Coffer& folder, std::uint64_t folderKey, Pool& pool) {
  std::vector<VBase*> children = childrenSorted(folder);
  for (VBase* child : children) {
    if (auto* file = dynamic_cast<VFile*>(child)) {
      const FileId id{file->key, file->view};
      if (pool.files.count(id) != 0) {
        pool.twins.emplace_back(std::move(*file), folderKey);
        continue;
      }
      pool.fileOrder.emplace_back(id, folderKey);
      pool.files.emplace(id, std::move(*file));
    } else {
      auto& sub = static_cast<Coffer&>(*child);
      takeApart(sub, sub.key, pool);
      Coffer bare;
      // Copies just the base part, which includes the key and the tree item handle; the lists stay
      // behind.
      static_cast<VBase&>(bare) = static_cast<const VBase&>(sub);
      bare.isExpanded = sub.isExpanded;
      pool.folders.emplace(sub.key, std::move(bare));
    }
  }
  folder.fileList.clear();
  folder.folderList.clear();
}

// Builds the shape's children of folder from the pool; `next` walks the shape's nodes. Each
// child's order is its place among its siblings until the final numbering.
class Builder {
 public:
  Builder(const TreeShape& shape, Pool& pool) : shape_(shape), pool_(pool) {}

  // count covers direct children only. next_ is shared by the nested calls, so when a subfolder's
  // build returns, it already stands at the next sibling. The check against the node count stops a
  // childCount that runs past the end.
  void build(Coffer& folder, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count && next_ < shape_.nodes.size(); ++i) {
      const ShapeNode& node = shape_.nodes[next_++];
      if (!node.folder) {
        const auto found = pool_.files.find({node.key, node.view});
        // The node is used up but takes no place, so the places of the remaining siblings have no
        // gap.
        if (found == pool_.files.end()) continue;  // closed meanwhile
        found->second.order = place(folder);
        folder.fileList.push_back(std::move(found->second));
        pool_.files.erase(found);
        continue;
      }
      Coffer sub;
      const auto existing = pool_.folders.find(node.key);
      if (existing != pool_.folders.end()) {
        // A folder that still exists keeps its present expanded state; the captured one serves
        // only a folder made anew below.
        sub = std::move(existing->second);
        pool_.folders.erase(existing);
      } else {
        sub.key = node.key;
        sub.isExpanded = node.expanded;
      }
      // The name comes from the shape for existing folders too, which is how a rename is undone.
      sub.name = shape_.folderNames.at(node.nameIndex);
      sub.order = place(folder);
      build(sub, node.childCount);
      folder.folderList.push_back(std::move(sub));
    }
  }

  // The number of children placed so far, in both lists: after two documents and one folder the
  // next place is 3. It must be read before the child is added.
  static std::int32_t place(const Coffer& folder) {
    return static_cast<std::int32_t>(folder.fileList.size() + folder.folderList.size());
  }

 private:
  const TreeShape& shape_;
  Pool& pool_;
  std::size_t next_ = 0;
};

// The pointers stay good only while no folderList changes; applyShape adds nothing but documents
// after this call.
void indexFolders(Coffer& folder, std::unordered_map<std::uint64_t, Coffer*>& out) {
  for (Coffer& sub : folder.folderList) {
    out[sub.key] = &sub;
    indexFolders(sub, out);
  }
}

// Pre-order numbering by the places the builder gave.
void numberByPlace(Coffer& folder, std::int32_t& counter) {
  // The children are collected before any order changes, so renumbering cannot disturb the walk.
  // Orders are written directly, without telling the tree items.
  for (VBase* child : childrenSorted(folder)) {
    child->order = counter++;
    if (auto* sub = dynamic_cast<Coffer*>(child)) numberByPlace(*sub, counter);
  }
}

}  // namespace

TreeShape captureShape(const Coffer& root) {
  TreeShape shape;
  shape.nodes.reserve(static_cast<std::size_t>(countNodes(root)));
  // The root has no node of its own in the shape, so its child count is kept apart.
  shape.rootChildren = static_cast<std::uint32_t>(root.fileList.size() + root.folderList.size());
  captureFolder(root, shape);
  return shape;
}

void applyShape(Coffer& root, const TreeShape& shape) {
  Pool pool;
  takeApart(root, 0, pool);
  Builder(shape, pool).build(root, shape.rootChildren);

  // Opened meanwhile: behind what their folder holds, or at the root's end.
  std::unordered_map<std::uint64_t, Coffer*> folders;
  indexFolders(root, folders);
  const auto holderOf = [&](std::uint64_t folderKey) -> Coffer& {
    const auto found = folders.find(folderKey);
    return folderKey != 0 && found != folders.end() ? *found->second : root;
  };
  // Follows the recorded pre-order, as the hash map has no order to rely on. What is still in the
  // map was not claimed by the shape.
  for (const auto& [id, folderKey] : pool.fileOrder) {
    const auto left = pool.files.find(id);
    if (left == pool.files.end()) continue;
    Coffer& holder = holderOf(folderKey);
    left->second.order = Builder::place(holder);
    holder.fileList.push_back(std::move(left->second));
  }
  for (auto& [file, folderKey] : pool.twins) {
    Coffer& holder = holderOf(folderKey);
    file.order = Builder::place(holder);
    holder.fileList.push_back(std::move(file));
  }
  // Until here orders are places within one folder; this turns them into global ones, which
  // sortTree then sorts by.
  std::int32_t counter = 0;
  numberByPlace(root, counter);
  sortTree(root);
}

// A null node leaves known false, and findSubject then finds nothing.
StepSubject subjectOf(const VBase* node) {
  StepSubject subject;
  if (node == nullptr) return subject;
  subject.key = node->key;
  subject.known = true;
  if (const auto* file = dynamic_cast<const VFile*>(node)) {
    subject.view = file->view;
  } else {
    subject.folder = true;
  }
  return subject;
}

const VBase* findSubject(const Coffer& root, const StepSubject& subject) {
  if (!subject.known) return nullptr;
  if (subject.folder) {
    for (const Coffer& sub : root.folderList) {
      if (sub.key == subject.key) return &sub;
    }
  } else {
    for (const VFile& file : root.fileList) {
      if (file.key == subject.key && file.view == subject.view) return &file;
    }
  }
  for (const Coffer& sub : root.folderList) {
    if (const VBase* found = findSubject(sub, subject)) return found;
  }
  return nullptr;
}

// The front of undo_ is the oldest step, so the 101st record drops the first one.
void TreeHistory::record(TreeShape before, StepSubject subject) {
  undo_.push_back({std::move(before), subject});
  while (undo_.size() > capacity) undo_.pop_front();
  redo_.clear();
}

bool TreeHistory::undo(Coffer& root, const ShapeApplier& apply) {
  if (undo_.empty()) return false;
  Step target = std::move(undo_.back());
  undo_.pop_back();
  // The way back acts on the same node as the way there.
  redo_.push_back({captureShape(root), target.subject});
  lastSubject_ = target.subject;
  apply(root, target.shape);
  return true;
}

bool TreeHistory::redo(Coffer& root, const ShapeApplier& apply) {
  if (redo_.empty()) return false;
  Step target = std::move(redo_.back());
  redo_.pop_back();
  // Not through record, which would clear the remaining redo steps. No trimming is needed: a step
  // only changes stacks, so both together never exceed capacity.
  undo_.push_back({captureShape(root), target.subject});
  lastSubject_ = target.subject;
  apply(root, target.shape);
  return true;
}

void TreeHistory::clear() {
  undo_.clear();
  redo_.clear();
  lastSubject_ = {};
}

TreeHistory& treeHistory() {
  static TreeHistory history;
  return history;
}

}  // namespace quorvel
