#include "sync/folder_places.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace quorvel {
namespace {

using Chain = std::vector<std::string>;

const Coffer* firstFolderNamed(const Coffer& folder, const std::string& name) {
  const Coffer* first = nullptr;
  for (const Coffer& sub : folder.folderList) {
    if (sub.name == name && (first == nullptr || sub.order < first->order)) first = &sub;
  }
  return first;
}

const Coffer* folderWithKey(const Coffer& folder, std::uint64_t key) {
  for (const Coffer& sub : folder.folderList) {
    if (sub.key == key) return &sub;
    if (const Coffer* found = folderWithKey(sub, key)) return found;
  }
  return nullptr;
}

// Each name the first folder of that name in order among the folders of the level above.
const Coffer* folderOfChain(const Coffer& root, const Chain& chain) {
  const Coffer* folder = &root;
  for (const std::string& name : chain) {
    folder = firstFolderNamed(*folder, name);
    if (folder == nullptr) return nullptr;
  }
  return folder == &root ? nullptr : folder;
}

// Every folder below the root by its key, with the key of the folder holding it (0: the root),
// so that a folder's chain of names is read off only for the places that need it.
class FolderIndex {
 public:
  explicit FolderIndex(const Coffer& root) : root_(root) { walk(root, 0); }

  const Coffer* byKey(std::uint64_t key) const {
    const auto found = byKey_.find(key);
    return found == byKey_.end() ? nullptr : found->second.folder;
  }
  const Coffer* of(const RememberedPlace& place) const {
    if (place.folderKey != 0) return byKey(place.folderKey);
    return folderOfChain(root_, place.folders);
  }
  Chain chainOf(const Coffer& folder) const {
    Chain chain;
    for (std::uint64_t key = folder.key; key != 0;) {
      const Entry& entry = byKey_.at(key);
      chain.push_back(entry.folder->name);
      key = entry.holder;
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
  }

 private:
  struct Entry {
    const Coffer* folder;
    std::uint64_t holder;
  };

  void walk(const Coffer& folder, std::uint64_t holder) {
    for (const Coffer& sub : folder.folderList) {
      byKey_.emplace(sub.key, Entry{&sub, holder});
      walk(sub, sub.key);
    }
  }

  const Coffer& root_;
  std::unordered_map<std::uint64_t, Entry> byKey_;
};

bool holdsPath(const Coffer& folder, const std::string& path) {
  for (const VFile& file : folder.fileList) {
    if (file.path == path) return true;
  }
  return std::any_of(folder.folderList.begin(), folder.folderList.end(),
                     [&path](const Coffer& sub) { return holdsPath(sub, path); });
}

void collectPaths(const Coffer& folder, std::unordered_set<std::string>& paths) {
  for (const VFile& file : folder.fileList) paths.insert(file.path);
  for (const Coffer& sub : folder.folderList) collectPaths(sub, paths);
}

void collectKeys(const Coffer& folder, std::unordered_set<std::uint64_t>& keys) {
  keys.insert(folder.key);
  for (const Coffer& sub : folder.folderList) collectKeys(sub, keys);
}

// The places of the folder's subtree, most recent first; stops after the first when `first`.
std::vector<RememberedPlace> reopenable(const Coffer& root, const Coffer& folder,
                                        const PlacesBook& book, bool first) {
  std::vector<RememberedPlace> places;
  if (book.empty()) return places;
  const FolderIndex index(root);
  std::unordered_set<std::uint64_t> keys;
  collectKeys(folder, keys);
  // The paths the tree holds, looked up for every place; for the first place alone a walk is
  // cheaper than the set.
  std::unordered_set<std::string> open;
  if (!first) collectPaths(root, open);
  for (const RememberedPlace& place : book.places()) {
    const Coffer* found = index.of(place);
    if (found == nullptr || keys.count(found->key) == 0) continue;
    if (first ? holdsPath(root, place.path) : open.count(place.path) != 0) continue;
    places.push_back(place);
    places.back().folderKey = found->key;
    if (first) break;
  }
  return places;
}

}  // namespace

const Coffer* folderOfPlace(const Coffer& root, const RememberedPlace& place) {
  // One place, once per document put back: a walk, without the index's allocations.
  if (place.folderKey != 0) return folderWithKey(root, place.folderKey);
  return folderOfChain(root, place.folders);
}

bool followFolders(PlacesBook& book, const Coffer& root) {
  if (book.empty()) return false;
  const FolderIndex index(root);
  bool changed = false;
  const std::size_t forgotten = book.revise([&index, &changed](RememberedPlace& place) {
    const Coffer* found = index.of(place);
    if (found == nullptr) return false;
    place.folderKey = found->key;
    Chain chain = index.chainOf(*found);
    if (place.folders != chain) {
      place.folders = std::move(chain);
      changed = true;
    }
    return true;
  });
  return changed || forgotten > 0;
}

std::vector<RememberedPlace> placesToReopen(const Coffer& root, const Coffer& folder,
                                            const PlacesBook& book) {
  return reopenable(root, folder, book, false);
}

bool anyPlaceToReopen(const Coffer& root, const Coffer& folder, const PlacesBook& book) {
  return !reopenable(root, folder, book, true).empty();
}

std::string missingDocumentsText(const std::string& languageText, const std::vector<std::string>& paths) {
  std::string list;
  for (const std::string& path : paths) {
    if (!list.empty()) list += '\n';
    list += path;
  }
  std::string text = languageText;
  const std::size_t at = text.find("{0}");
  if (at == std::string::npos) return text + "\n\n" + list;
  text.replace(at, 3, list);
  return text;
}

}  // namespace quorvel
