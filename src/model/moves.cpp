#include "model/moves.h"

#include <algorithm>
#include <optional>

#include "host/log.h"
#include "model/renumber.h"

namespace quorvel {
namespace {

Coffer& root() { return vData.rootCoffer; }

bool rootHoldsDirectly(std::int32_t order) {
  for (const VFile& file : root().fileList) {
    if (file.order == order) return true;
  }
  for (const Coffer& folder : root().folderList) {
    if (folder.order == order) return true;
  }
  return false;
}

// The moved copy must not point at the item the view is about to delete: the renumbering would
// send the new orders to a handle that no longer exists.
void forgetItems(Coffer& folder) {
  folder.treeItem = nullptr;
  for (VFile& file : folder.fileList) file.treeItem = nullptr;
  for (Coffer& sub : folder.folderList) forgetItems(sub);
}

// Lists are erased by identity, not by order: right after a renumbering another node of the
// same list may carry the moved node's old number.
void eraseFile(Coffer& holder, const VFile* file) {
  auto& files = holder.fileList;
  files.erase(std::find_if(files.begin(), files.end(), [file](const VFile& f) { return &f == file; }));
}

void eraseFolder(Coffer& holder, const Coffer* folder) {
  auto& folders = holder.folderList;
  folders.erase(
      std::find_if(folders.begin(), folders.end(), [folder](const Coffer& f) { return &f == folder; }));
}

// The direct child of parent with the largest order below order, if any.
const VBase* siblingBefore(const Coffer& parent, std::int32_t order) {
  const VBase* best = nullptr;
  auto consider = [&](const VBase& node) {
    if (node.order < order && (best == nullptr || node.order > best->order)) best = &node;
  };
  for (const VFile& file : parent.fileList) consider(file);
  for (const Coffer& sub : parent.folderList) consider(sub);
  return best;
}

void placeAfterSibling(MovePlan& plan, const Coffer& parent) {
  plan.parentIsRoot = &parent == &root();
  plan.parentOrder = parent.order;
  if (const VBase* before = siblingBefore(parent, plan.newOrder)) {
    plan.place = InsertPlace::afterNode;
    plan.afterOrder = before->order;
  } else {
    plan.place = InsertPlace::first;
  }
}

// The folder a later step needs again after a list changed under it; it is found by order, which
// the change did not touch.
Coffer& refindFolder(bool isRoot, std::int32_t order) {
  if (isRoot) return root();
  Coffer* folder = findFolderByOrder(root(), order);
  if (folder == nullptr) throw StaleOrderError();
  return *folder;
}

// Every place past the last node is the end of the root. The renumbering counts the places
// between the two orders, so a target farther out would leave the moved node behind a gap.
std::int32_t withinTree(std::int32_t to) {
  const std::int32_t end = countNodes(root()) - 1;
  return to > end ? end : to;
}

}  // namespace

bool insideSubtree(const Coffer& folder, std::int32_t order) {
  return order >= folder.order && order < folder.order + countNodes(folder);
}

MovePlan moveFileTo(std::int32_t from, std::int32_t to) {
  to = withinTree(to);
  const FileLocation location = findFileLocation(from);
  if (!location.found || location.file == nullptr) return {};
  Coffer& source = location.parent != nullptr ? *location.parent : root();
  const bool sourceIsRoot = &source == &root();

  Coffer* target = nullptr;
  const bool toRootLevel = rootHoldsDirectly(to);
  if (toRootLevel) {
    target = &root();
  } else {
    const FileLocation at = findFileLocation(to);
    // Past the last node the place is the end of the root, wherever the file comes from.
    target = at.found && at.parent != nullptr ? at.parent : &root();
  }
  const std::int32_t newOrder = from < to ? to - 1 : to;
  const bool outToRoot = toRootLevel && !sourceIsRoot;
  const bool intoFolder = sourceIsRoot && target != &root();
  if (!outToRoot && !intoFolder && newOrder == from && target == &source) return {};

  VFile copy = *location.file;
  MovePlan plan;
  plan.moved = true;
  plan.oldItem = copy.treeItem;
  copy.treeItem = nullptr;
  eraseFile(source, location.file);
  adjustGlobalOrdersForFileMove(from, to);
  copy.order = newOrder;
  target->fileList.push_back(copy);
  plan.newOrder = newOrder;
  placeAfterSibling(plan, *target);

  const VBase* before = plan.place == InsertPlace::afterNode ? siblingBefore(*target, newOrder) : nullptr;
  if (outToRoot) {
    if (before != nullptr) {
      debugLog("[{}] moved into root after [{}]", copy.name, before->name);
    } else {
      debugLog("[{}] moved into root to first place", copy.name);
    }
  } else if (intoFolder) {
    if (before != nullptr) {
      debugLog("[{}] moved into folder [{}] after [{}]", copy.name, target->name, before->name);
    } else {
      debugLog("[{}] moved into folder [{}]'s start", copy.name, target->name);
    }
  } else {
    debugLog("[{}] moved to order [{}]", copy.name, newOrder);
  }
  return plan;
}

MovePlan moveFolderTo(std::int32_t from, std::int32_t to) {
  to = withinTree(to);
  const FolderLocation location = findFolderLocation(from);
  if (!location.found || location.folder == nullptr) return {};
  const Coffer* moving = location.folder;
  if (insideSubtree(*moving, to)) return {};
  Coffer& source = location.parent != nullptr ? *location.parent : root();

  bool targetIsRoot = true;
  std::int32_t targetOrder = root().order;
  bool rootFolderHoldsTo = false;
  for (const Coffer& folder : root().folderList) rootFolderHoldsTo |= folder.order == to;
  if (!rootFolderHoldsTo) {
    if (const Coffer* parent = findParentOfOrder(root(), to)) {
      targetIsRoot = parent == &root();
      targetOrder = parent->order;
    }
  }
  const Coffer& targetBefore = refindFolder(targetIsRoot, targetOrder);
  // Right behind its own place: the folder stays where it is.
  if (siblingBefore(targetBefore, to) == moving) return {};

  const std::int32_t size = countNodes(*moving);
  Coffer copy = *moving;
  MovePlan plan;
  plan.moved = true;
  plan.folder = true;
  plan.oldItem = copy.treeItem;
  forgetItems(copy);
  eraseFolder(source, moving);
  Coffer& target = refindFolder(targetIsRoot, targetOrder);
  target.folderList.push_back(std::move(copy));
  adjustGlobalOrdersForFolderMove(from, to, size);
  const std::int32_t newOrder = from < to ? to - size : to;
  shiftSubtree(target.folderList.back(), newOrder - from);
  plan.newOrder = newOrder;
  placeAfterSibling(plan, target);
  sortTree(root());
  return plan;
}

MovePlan moveFileIntoFolder(std::int32_t fileOrder, std::int32_t folderOrder) {
  VFile* file = findFileByOrder(root(), fileOrder);
  Coffer* folder = findFolderByOrder(root(), folderOrder);
  if (file == nullptr || folder == nullptr) throw StaleOrderError();
  Coffer* holder = folderHoldingFile(root(), file);
  if (holder == nullptr) throw StaleOrderError();

  // The place right after the folder's whole subtree. Only the nodes between the file's old and
  // new place change their numbers: with thousands of entries every renumbered node is a
  // message to the tree view, so nothing is shifted away and back again.
  const std::int32_t to = folderOrder + countNodes(*folder);
  const std::int32_t newOrder = fileOrder < to ? to - 1 : to;
  VFile copy = *file;
  MovePlan plan;
  plan.moved = true;
  plan.oldItem = copy.treeItem;
  copy.treeItem = nullptr;
  eraseFile(*holder, file);  // only a file list changes: the folder pointer stays good
  adjustGlobalOrdersForFileMove(fileOrder, to);
  copy.order = newOrder;
  folder->fileList.push_back(copy);
  plan.newOrder = newOrder;
  plan.parentIsRoot = false;
  plan.parentOrder = folder->order;
  plan.place = InsertPlace::last;
  debugLog("[{}] moved into folder [{}]'s end", copy.name, folder->name);
  return plan;
}

MovePlan moveFolderIntoFolder(std::int32_t from, std::int32_t folderOrder) {
  Coffer* moving = findFolderByOrder(root(), from);
  Coffer* target = findFolderByOrder(root(), folderOrder);
  if (moving == nullptr || target == nullptr) throw StaleOrderError();
  if (insideSubtree(*moving, folderOrder)) return {};
  const FolderLocation location = findFolderLocation(from);
  if (!location.found) throw StaleOrderError();
  Coffer& holder = location.parent != nullptr ? *location.parent : root();

  // The place right after the target's whole subtree, counted before the folder leaves it.
  const std::int32_t size = countNodes(*moving);
  const std::int32_t to = folderOrder + countNodes(*target);
  const std::int32_t newOrder = from < to ? to - size : to;
  Coffer copy = *moving;
  MovePlan plan;
  plan.moved = true;
  plan.folder = true;
  plan.oldItem = copy.treeItem;
  forgetItems(copy);
  eraseFolder(holder, moving);
  Coffer& again = refindFolder(false, folderOrder);
  adjustGlobalOrdersForFolderMove(from, to, size);
  again.folderList.push_back(std::move(copy));
  shiftSubtree(again.folderList.back(), newOrder - from);
  plan.newOrder = newOrder;
  plan.parentIsRoot = false;
  plan.parentOrder = again.order;
  plan.place = InsertPlace::last;
  return plan;
}

}  // namespace quorvel
