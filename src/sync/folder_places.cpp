#include "sync/folder_places.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace quorvel {
namespace {

using Chain = std::vector<std::string>;

// A chain as one map key: each name with its length in front, so no name can pass for two.
std::string chainKey(const Chain& chain) {
  std::string key;
  for (const std::string& name : chain) {
    key += std::to_string(name.size());
    key += ':';
    key += name;
  }
  return key;
}

std::vector<const Coffer*> foldersInOrder(const Coffer& folder) {
  std::vector<const Coffer*> folders;
  folders.reserve(folder.folderList.size());
  for (const Coffer& sub : folder.folderList) folders.push_back(&sub);
  std::stable_sort(folders.begin(), folders.end(),
                   [](const Coffer* a, const Coffer* b) { return a->order < b->order; });
  return folders;
}

// Every folder below the root by its key with its chain of names, and the folders that a chain
// of names leads to (a later folder of a name an earlier sibling has too is reached by none).
class FolderIndex {
 public:
  explicit FolderIndex(const Coffer& root) {
    Chain chain;
    walk(root, chain, true);
  }

  struct Found {
    const Coffer* folder = nullptr;
    const Chain* chain = nullptr;
  };

  Found byKey(std::uint64_t key) const {
    const auto found = byKey_.find(key);
    return found == byKey_.end() ? Found{} : Found{found->second.folder, &found->second.chain};
  }
  Found byNames(const Chain& chain) const {
    const auto found = byNames_.find(chainKey(chain));
    return found == byNames_.end() ? Found{} : byKey(found->second);
  }
  Found of(const RememberedPlace& place) const {
    if (place.folderKey != 0) {
      if (const Found found = byKey(place.folderKey); found.folder != nullptr) return found;
    }
    return byNames(place.folders);
  }

 private:
  struct Entry {
    const Coffer* folder;
    Chain chain;
  };

  void walk(const Coffer& folder, Chain& chain, bool reachedByNames) {
    std::unordered_set<std::string> seen;
    for (const Coffer* sub : foldersInOrder(folder)) {
      chain.push_back(sub->name);
      const bool reached = reachedByNames && seen.insert(sub->name).second;
      byKey_.emplace(sub->key, Entry{sub, chain});
      if (reached) byNames_.emplace(chainKey(chain), sub->key);
      walk(*sub, chain, reached);
      chain.pop_back();
    }
  }

  std::unordered_map<std::uint64_t, Entry> byKey_;
  std::unordered_map<std::string, std::uint64_t> byNames_;
};

bool holdsPath(const Coffer& folder, const std::string& path) {
  for (const VFile& file : folder.fileList) {
    if (file.path == path) return true;
  }
  return std::any_of(folder.folderList.begin(), folder.folderList.end(),
                     [&path](const Coffer& sub) { return holdsPath(sub, path); });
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
  for (const RememberedPlace& place : book.places()) {
    const FolderIndex::Found found = index.of(place);
    if (found.folder == nullptr || keys.count(found.folder->key) == 0) continue;
    if (holdsPath(root, place.path)) continue;
    places.push_back(place);
    places.back().folderKey = found.folder->key;
    if (first) break;
  }
  return places;
}

}  // namespace

const Coffer* folderOfPlace(const Coffer& root, const RememberedPlace& place) {
  return FolderIndex(root).of(place).folder;
}

bool followFolders(PlacesBook& book, const Coffer& root) {
  if (book.empty()) return false;
  const FolderIndex index(root);
  bool changed = false;
  const std::size_t forgotten = book.revise([&index, &changed](RememberedPlace& place) {
    const FolderIndex::Found found = index.of(place);
    if (found.folder == nullptr) return false;
    place.folderKey = found.folder->key;
    if (place.folders != *found.chain) {
      place.folders = *found.chain;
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
