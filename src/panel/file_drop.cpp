/*
 * Turns paths dropped on the tree into a list to open or a refusal, and finds the place for each
 * entry once it is in the tree. The first entry goes where the drop pointed, and each later one
 * right behind the entry before it, which keeps the dropped sequence. Entries are known by key
 * between calls, because every move can change orders. An empty MovePlan means that nothing has to
 * move.
 */
#include "panel/file_drop.h"

#include <cctype>

namespace quorvel {
namespace {

// The file system the shell drops from compares names without regard to case.
bool samePath(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // std::tolower is undefined for negative values, which a plain char can give for bytes above
    // 0x7F.
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (std::tolower(x) != std::tolower(y)) return false;
  }
  return true;
}

// Clones share a key, so the first match in this walk wins: a folder's own documents, then each
// subfolder in depth.
VBase* nodeByKey(Coffer& folder, std::uint64_t key) {
  for (VFile& file : folder.fileList) {
    if (file.key == key) return &file;
  }
  for (Coffer& sub : folder.folderList) {
    if (sub.key == key) return &sub;
    if (VBase* found = nodeByKey(sub, key)) return found;
  }
  return nullptr;
}

// Gives the folder whose own list has the key, which is the passed folder itself for a direct
// child.
Coffer* holderOfKey(Coffer& folder, std::uint64_t key) {
  for (const VFile& file : folder.fileList) {
    if (file.key == key) return &folder;
  }
  for (Coffer& sub : folder.folderList) {
    if (sub.key == key) return &folder;
    if (Coffer* found = holderOfKey(sub, key)) return found;
  }
  return nullptr;
}

MovePlan intoFolderEnd(const VFile& entry, const Coffer& folder) {
  // Already the folder's last node: moving it there again would be an edit that changes nothing.
  const bool holds = holderOfKey(vData.rootCoffer, entry.key) == &folder;
  // A folder with order 4 that counts 3 nodes, itself included, ends at 4 + 3 - 1 = 6. The holds
  // test is needed as well, since the node with order 6 may lie in a subfolder.
  if (holds && entry.order == folder.order + countNodes(folder) - 1) return {};
  return moveFileIntoFolder(entry.order, folder.order);
}

MovePlan rightAfter(const VFile& entry, std::uint64_t previousKey) {
  Coffer& root = vData.rootCoffer;
  Coffer* holder = holderOfKey(root, previousKey);
  if (holder == nullptr) return {};
  const std::vector<VBase*> siblings = childrenSorted(*holder);
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i]->key != previousKey) continue;
    if (i + 1 < siblings.size()) {
      // The entry already follows the previous one.
      if (siblings[i + 1]->key == entry.key) return {};
      return moveFileTo(entry.order, siblings[i + 1]->order);
    }
    // The last of its folder: the place after it is the folder's end (the root's past its last
    // node).
    if (holder == &root) return moveFileTo(entry.order, orderBound);
    return intoFolderEnd(entry, *holder);
  }
  return {};
}

}  // namespace

FileDropPlan planFileDrop(const std::vector<DroppedPath>& dropped) {
  FileDropPlan plan;
  // One refused path refuses the whole drop. Folders are checked first, so a drop with a folder
  // and an unopenable file names only the folder.
  for (const DroppedKind refusing : {DroppedKind::folder, DroppedKind::unopenable}) {
    for (const DroppedPath& path : dropped) {
      if (path.kind == refusing) plan.paths.push_back(path.path);
    }
    if (!plan.paths.empty()) {
      plan.outcome = refusing == DroppedKind::folder ? FileDropPlan::Outcome::refuseFolders
                                                     : FileDropPlan::Outcome::refuseUnopenable;
      return plan;
    }
  }
  for (const DroppedPath& path : dropped) {
    bool seen = false;
    // Of paths that differ only in case, the first spelling is kept.
    for (const std::string& taken : plan.paths) seen = seen || samePath(taken, path.path);
    if (!seen) plan.paths.push_back(path.path);
  }
  return plan;
}

MovePlan placeDroppedEntry(const DropAnchor& anchor, std::uint64_t entryKey,
                           std::uint64_t previousKey) {
  Coffer& root = vData.rootCoffer;
  // The cast gives null for an unknown key and for a folder's key alike.
  const auto* entry = dynamic_cast<const VFile*>(nodeByKey(root, entryKey));
  if (entry == nullptr) return {};
  VBase* target = anchor.targetKey != 0 ? nodeByKey(root, anchor.targetKey) : nullptr;
  if (anchor.edge == LineEdge::none) {
    // On a document's middle nothing moves, as for an entry's drop.
    auto* folder = anchor.targetIsFolder ? dynamic_cast<Coffer*>(target) : nullptr;
    return folder != nullptr ? intoFolderEnd(*entry, *folder) : MovePlan{};
  }
  // If the previous entry has left the tree meanwhile, this one is placed by the anchor as a first
  // entry would be.
  if (previousKey != 0 && nodeByKey(root, previousKey) != nullptr) {
    return rightAfter(*entry, previousKey);
  }
  // The first entry; dropped at an edge of its own entry, it stays where it is.
  if (target == nullptr || target == entry) return {};
  // Orders are read from the nodes at this moment, as earlier placements may have shifted them.
  const DropDecision decision =
      decideDrop(root, entry->order, target->order, anchor.targetIsFolder, anchor.edge);
  if (decision.move != DropMove::fileTo) return {};
  return moveFileTo(decision.from, decision.to);
}

std::string namedInText(const std::string& text, const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) {
    if (!list.empty()) list += '\n';
    list += name;
  }
  const std::size_t at = text.find("{0}");
  // Without a placeholder the names follow the text after a blank line; with no names the text
  // stays as it is.
  if (at == std::string::npos) return list.empty() ? text : text + "\n\n" + list;
  // Only the first placeholder is replaced; 3 is its length.
  return text.substr(0, at) + list + text.substr(at + 3);
}

}  // namespace quorvel
