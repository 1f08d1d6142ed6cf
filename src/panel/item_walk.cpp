#include "panel/item_walk.h"

#include <unordered_map>

namespace quorvel {
namespace {

// A folder's direct children by order, the first in list order winning, so that building a
// large tree does not rescan the lists for every number.
struct ChildIndex {
  std::unordered_map<std::int32_t, VFile*> files;
  std::unordered_map<std::int32_t, Coffer*> folders;

  explicit ChildIndex(Coffer& folder) {
    files.reserve(folder.fileList.size());
    folders.reserve(folder.folderList.size());
    for (VFile& file : folder.fileList) files.try_emplace(file.order, &file);
    for (Coffer& sub : folder.folderList) folders.try_emplace(sub.order, &sub);
  }
  VFile* file(std::int32_t order) const {
    auto found = files.find(order);
    return found == files.end() ? nullptr : found->second;
  }
  Coffer* folder(std::int32_t order) const {
    auto found = folders.find(order);
    return found == folders.end() ? nullptr : found->second;
  }
};

}  // namespace

void buildTreeItems(Coffer& root, ItemBuilder& builder) {
  const std::int32_t last = maxOrder(root);
  const ChildIndex children(root);
  std::int32_t counter = 0;
  while (counter <= last) {
    if (VFile* file = children.file(counter)) {
      builder.addFile(*file, nullptr, nullptr);
      ++counter;
    } else if (Coffer* folder = children.folder(counter)) {
      buildFolderItems(*folder, nullptr, nullptr, counter, builder);
    } else {
      ++counter;  // a gap, or a node deeper down, which gets no item
    }
  }
}

TreeItem buildFolderItems(Coffer& folder, TreeItem parent, TreeItem after, std::int32_t& counter,
                          ItemBuilder& builder) {
  const TreeItem own = builder.addFolder(folder, parent, after);
  ++counter;
  const std::int32_t last = maxOrder(folder);
  const ChildIndex children(folder);
  TreeItem previous = own;
  while (counter <= last) {
    const std::int32_t order = counter;
    VFile* file = children.file(order);
    if (file == nullptr) {
      // An inconsistent tree: a document that lies deeper shows at the level its order falls.
      for (Coffer& sub : folder.folderList) {
        if ((file = findFileByOrder(sub, order)) != nullptr) break;
      }
    }
    if (file != nullptr) {
      previous = builder.addFile(*file, own, previous);
      ++counter;
      continue;
    }
    Coffer* sub = children.folder(order);
    if (sub == nullptr) {
      for (Coffer& candidate : folder.folderList) {
        if ((sub = findFolderByOrder(candidate, order)) != nullptr) break;
      }
    }
    if (sub != nullptr) {
      previous = buildFolderItems(*sub, own, previous, counter, builder);
      continue;
    }
    ++counter;
  }
  builder.folderFilled(folder, own, previous != own);
  return own;
}

}  // namespace quorvel
