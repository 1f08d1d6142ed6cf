#include "model/folder_commands.h"

#include "model/renumber.h"

namespace quorvel {
namespace {

constexpr std::string_view trimmedCharacters = " \t\r\n";

FolderLookup folderLookup = &findFolderByOrder;

void forgetTreeItems(Coffer& folder) {
  folder.treeItem = nullptr;
  for (VFile& file : folder.fileList) file.treeItem = nullptr;
  for (Coffer& sub : folder.folderList) forgetTreeItems(sub);
}

// The folder whose own folder list holds the folder with this order: the root first, then the
// whole tree.
Coffer* holderOfFolder(Coffer& root, std::int32_t order) {
  for (const Coffer& sub : root.folderList) {
    if (sub.order == order) return &root;
  }
  return findParentOfOrder(root, order);
}

}  // namespace

std::string trimmedName(std::string_view name) {
  const std::size_t first = name.find_first_not_of(trimmedCharacters);
  if (first == std::string_view::npos) return {};
  const std::size_t last = name.find_last_not_of(trimmedCharacters);
  return std::string(name.substr(first, last - first + 1));
}

std::optional<WrappedFile> wrapFileInFolder(std::int32_t order, const std::string& folderName) {
  Coffer& root = vData.rootCoffer;
  const VFile* found = findFileByOrder(root, order);
  if (found == nullptr) return std::nullopt;
  // The holder by identity: with a damaged tree the order alone could name another list.
  Coffer* holder = folderHoldingFile(root, found);
  if (holder == nullptr) return std::nullopt;
  VFile copy = *found;
  // Its item goes with the old entry; handing the copy the handle would send later order
  // changes to an item the panel deletes.
  copy.treeItem = nullptr;

  removeFilesWithOrder(*holder, order);
  shiftOrdersFrom(root, order, +1);

  Coffer folder;
  folder.order = order;
  folder.name = folderName;
  holder->folderList.push_back(std::move(folder));
  const Coffer* appended = &holder->folderList.back();
  // A folder found first by the order is another node that had it already: the orders were
  // stale, and filling it would put the file into the wrong folder.
  Coffer* again = folderLookup(root, order);
  if (again == nullptr || again != appended) throw StaleOrderError();

  addFileAtEnd(*again, copy);
  again->isExpanded = true;
  return WrappedFile{holder, again};
}

std::optional<UnwrappedFolder> unwrapFolder(std::int32_t order) {
  Coffer& root = vData.rootCoffer;
  if (findFolderByOrder(root, order) == nullptr) return std::nullopt;
  Coffer* holder = holderOfFolder(root, order);
  if (holder == nullptr) return std::nullopt;
  Coffer* target = nullptr;
  for (Coffer& sub : holder->folderList) {
    if (sub.order == order) {
      target = &sub;
      break;
    }
  }
  if (target == nullptr) return std::nullopt;
  // The items of the subtree are deleted with the folder's item: no order change may reach them.
  forgetTreeItems(*target);
  Coffer copy = *target;

  adjustGlobalOrdersForFileMove(order, maxOrder(root) + 1);
  shiftSubtree(copy, -1);

  UnwrappedFolder result;
  result.holder = holder;
  std::vector<const VBase*> children;
  for (const VBase* child : childrenSorted(copy)) {
    children.push_back(child);
    result.children.push_back(child->order);
  }
  // The folder leaves by identity, not by its order: once the orders after it have moved down,
  // the sibling folder right after an empty one carries that order too.
  holder->folderList.erase(holder->folderList.begin() + (target - holder->folderList.data()));
  addNodes(*holder, children);
  return result;
}

FolderLookup setFolderLookupForTesting(FolderLookup lookup) {
  const FolderLookup previous = folderLookup;
  folderLookup = lookup != nullptr ? lookup : &findFolderByOrder;
  return previous;
}

VBase* previousSibling(Coffer& folder, std::int32_t order) {
  VBase* best = nullptr;
  auto consider = [&](VBase& node) {
    if (node.order < order && (best == nullptr || node.order > best->order)) best = &node;
  };
  for (VFile& file : folder.fileList) consider(file);
  for (Coffer& sub : folder.folderList) consider(sub);
  return best;
}

}  // namespace quorvel
