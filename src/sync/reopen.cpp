#include "sync/reopen.h"

#include <algorithm>

#include "model/folder_commands.h"
#include "sync/folder_places.h"
#include "sync/names.h"
#include "sync/places_file.h"

namespace quorvel {
namespace {

// The folders from folder's children down to the one whose own list holds file, found by
// identity (two nodes of a damaged tree may share an order).
bool chainTo(Coffer& folder, const VFile* file, std::vector<Coffer*>& chain) {
  for (const VFile& candidate : folder.fileList) {
    if (&candidate == file) return true;
  }
  for (Coffer& sub : folder.folderList) {
    chain.push_back(&sub);
    if (chainTo(sub, file, chain)) return true;
    // Undone on a miss, so the chain comes back unchanged when nothing is found.
    chain.pop_back();
  }
  return false;
}

template <typename Node>
const Node* firstNamed(const std::vector<Node>& nodes, const std::string& name) {
  const Node* first = nullptr;
  for (const Node& node : nodes) {
    if (node.name == name && (first == nullptr || node.order < first->order)) first = &node;
  }
  return first;
}

// The direct child of folder with that name, the first in order.
const VBase* childNamed(const Coffer& folder, const std::string& name) {
  const VFile* file = firstNamed(folder.fileList, name);
  const Coffer* sub = firstNamed(folder.folderList, name);
  if (file == nullptr) return sub;
  if (sub == nullptr) return file;
  return file->order < sub->order ? static_cast<const VBase*>(file) : sub;
}

// The node the place names in front of it: the one with its key, else the first of its name.
const VBase* neighbourOf(const Coffer& folder, const RememberedPlace& place) {
  if (place.afterKey != 0) {
    for (const VFile& file : folder.fileList) {
      if (file.key == place.afterKey) return &file;
    }
    for (const Coffer& sub : folder.folderList) {
      if (sub.key == place.afterKey) return &sub;
    }
  }
  return childNamed(folder, *place.after);
}

// How many consecutive orders the node takes up, its contents included, so its order plus this is
// the order right behind it.
std::int32_t nodesIn(const VBase& node) {
  const auto* folder = dynamic_cast<const Coffer*>(&node);
  return folder != nullptr ? countNodes(*folder) : 1;
}

// The last file of the root's own list with that path and view: a document appended just now.
VFile* appendedEntry(const std::string& path, std::int32_t view) {
  std::vector<VFile>& files = vData.rootCoffer.fileList;
  for (auto at = files.rbegin(); at != files.rend(); ++at) {
    if (at->path == path && at->view == view) return &*at;
  }
  return nullptr;
}

// The paths HeldPlaces holds now.
std::set<std::string> heldPaths;

}  // namespace

HeldPlaces::HeldPlaces(std::vector<std::string> paths) {
  heldPaths.insert(paths.begin(), paths.end());
}

HeldPlaces::~HeldPlaces() { heldPaths.clear(); }

bool isSavedDocument(const VFile& entry) {
  return !isUntitledPath(entry.path) && entry.backupFilePath.empty();
}

std::optional<RememberedPlace> placeOfEntry(Coffer& root, const VFile& entry) {
  std::vector<Coffer*> chain;
  if (!chainTo(root, &entry, chain) || chain.empty()) return std::nullopt;
  RememberedPlace place;
  place.path = entry.path;
  for (const Coffer* folder : chain) place.folders.push_back(folder->name);
  place.folderKey = chain.back()->key;
  if (const VBase* before = previousSibling(*chain.back(), entry.order)) {
    place.after = before->name;
    place.afterKey = before->key;
  }
  return place;
}

MovePlan PlaceMove::run() const {
  return intoFolderEnd ? moveFileIntoFolder(from, to) : moveFileTo(from, to);
}

PlaceMove placeMoveFor(Coffer& root, const RememberedPlace& place, std::int32_t from) {
  if (place.folders.empty()) return {};
  const Coffer* folder = folderOfPlace(root, place);
  if (folder == nullptr) return {};
  const std::int32_t folderEnd = folder->order + countNodes(*folder);
  std::int32_t inFrontOf = folderEnd;  // the folder's end
  if (!place.after) {
    inFrontOf = folder->order + 1;
  } else if (const VBase* neighbour = neighbourOf(*folder, place)) {
    inFrontOf = neighbour->order + nodesIn(*neighbour);
  }
  PlaceMove move;
  move.possible = true;
  move.from = from;
  // Nothing of the folder follows: "in front of" would name a node outside it.
  move.intoFolderEnd = inFrontOf >= folderEnd;
  move.to = move.intoFolderEnd ? folder->order : inFrontOf;
  return move;
}

void rememberClosedEntry(Coffer& root, const VFile& entry) {
  if (!rememberingPlaces() || !isSavedDocument(entry)) return;
  std::optional<RememberedPlace> place = placeOfEntry(root, entry);
  PlacesBook& book = placesBook();
  if (place) {
    book.remember(std::move(*place));
  } else if (!book.forget(entry.path)) {
    return;
  }
  savePlaces();
}

std::optional<RememberedPlace> takeRememberedPlace(const VFile& entry) {
  if (!rememberingPlaces() || !isSavedDocument(entry)) return std::nullopt;
  if (heldPaths.count(entry.path) != 0) return std::nullopt;
  std::optional<RememberedPlace> place = placesBook().take(entry.path);
  if (place) savePlaces();
  return place;
}

PlaceMove takePlaceOfAppended(const std::string& path) {
  std::vector<VFile>& files = vData.rootCoffer.fileList;
  const auto entry = std::find_if(files.rbegin(), files.rend(),
                                  [&path](const VFile& file) { return file.path == path; });
  if (entry == files.rend()) return {};
  const std::optional<RememberedPlace> place = takeRememberedPlace(*entry);
  if (!place) return {};
  return placeMoveFor(vData.rootCoffer, *place, entry->order);
}

bool anyRememberedPlace(const std::vector<AddedDocument>& added) {
  if (!rememberingPlaces()) return false;
  for (const AddedDocument& document : added) {
    if (placesBook().find(document.path) != nullptr) return true;
  }
  return false;
}

int placeAddedDocuments(const std::vector<AddedDocument>& added) {
  int moved = 0;
  for (const AddedDocument& document : added) {
    // Looked up afresh each round, because the move before may have shifted the root's list and
    // orders.
    const VFile* entry = appendedEntry(document.path, document.view);
    if (entry == nullptr) continue;
    const std::optional<RememberedPlace> place = takeRememberedPlace(*entry);
    if (!place) continue;
    const PlaceMove move = placeMoveFor(vData.rootCoffer, *place, entry->order);
    // The place is already out of the book, so the document stays in the root and the next opening
    // finds nothing to go back to.
    if (!move.possible) continue;
    if (move.run().moved) ++moved;
  }
  return moved;
}

}  // namespace quorvel
