#include "sync/places_file.h"

#include <utility>

#include "host/log.h"
#include "host/platform.h"
#include "settings/config.h"
#include "storage/storage.h"
#include "sync/folder_places.h"

namespace quorvel {
namespace {

PlacesBook book;
std::string filePath;
// The damaged file could not be moved aside: it is kept as it is until the move succeeds.
bool damagedFileInTheWay = false;
// Open PlacesSaveBatch scopes, and whether a save waits for the last of them.
int batches = 0;
bool saveWaiting = false;

bool keepDamagedFileAside() {
  const std::string aside = filePath + damagedPlacesSuffix;
  std::string error;
  if (!fileSystem().moveReplacing(filePath, aside, error)) {
    debugLog("Could not keep the damaged places file aside, not writing it: [{}] {}", aside, error);
    damagedFileInTheWay = true;
    return false;
  }
  debugLog("Kept the damaged places file aside: [{}]", aside);
  damagedFileInTheWay = false;
  return true;
}

void followWrittenTree(const Coffer& tree) {
  if (followFolders(book, tree)) savePlaces();
}

}  // namespace

PlacesBook& placesBook() { return book; }
const std::string& placesPath() { return filePath; }

void resetPlaces() {
  book.clear();
  filePath.clear();
  damagedFileInTheWay = false;
  saveWaiting = false;
  setTreeWrittenHandler(nullptr);
}

void keepPlacesWithTree(const Coffer& tree) {
  followWrittenTree(tree);
  setTreeWrittenHandler(followWrittenTree);
}

PlacesSaveBatch::PlacesSaveBatch() { ++batches; }

PlacesSaveBatch::~PlacesSaveBatch() {
  if (--batches > 0 || !saveWaiting) return;
  saveWaiting = false;
  savePlaces();
}

void loadPlaces(const std::string& path) {
  // Clears filePath before path is copied, so path must not refer to the string placesPath()
  // returns.
  resetPlaces();
  filePath = path;
  if (filePath.empty()) return;
  removeLeftoverTemporary(filePath);
  const std::optional<std::string> bytes = fileSystem().readFile(filePath);
  if (!bytes) {
    // A file not known to be present is left alone: nothing is logged, moved or held back.
    if (fileSystem().pathState(filePath) != PathState::present) return;
    debugLog("Places file could not be read, ignored: [{}]", filePath);
    // A failed move needs no handling here: it sets the flag that savePlaces() checks.
    keepDamagedFileAside();
    return;
  }
  std::optional<PlacesBook> read = parsePlacesText(*bytes);
  if (!read) {
    debugLog("Places file is damaged, ignored: [{}]", filePath);
    keepDamagedFileAside();
    return;
  }
  book = std::move(*read);
}

void savePlaces() {
  if (filePath.empty()) return;
  if (batches > 0) {
    saveWaiting = true;
    return;
  }
  if (damagedFileInTheWay) {
    // Someone removed it meanwhile: nothing is in the way any more.
    if (fileSystem().pathState(filePath) == PathState::missing) {
      damagedFileInTheWay = false;
    } else if (!keepDamagedFileAside()) {
      return;
    }
  }
  std::string error;
  if (!fileSystem().replaceFile(filePath, placesText(book), error)) {
    debugLog("Failed to save the places of closed documents: [{}] {}", filePath, error);
  }
}

bool rememberingPlaces() { return !filePath.empty() && rememberFoldersSetting().get(); }

}  // namespace quorvel
