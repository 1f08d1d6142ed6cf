#include "panel/win32/folder_reopen.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "host/platform.h"
#include "host/win32/host_context.h"
#include "host/win32/text.h"
#include "lang/win32/languages_win.h"
#include "model/tree.h"
#include "panel/win32/own_tree_change.h"
#include "panel/win32/tree_edit.h"
#include "panel/win32/tree_items.h"
#include "storage/storage.h"
#include "sync/folder_places.h"
#include "sync/places_file.h"
#include "sync/reopen.h"

namespace quorvel {
namespace {

Coffer* folderOfItem(HWND tree, HTREEITEM item) {
  if (tree == nullptr || item == nullptr) return nullptr;
  const ItemReading read = readItem(tree, item);
  if (!isFolderImage(read.image)) return nullptr;
  return findFolderByOrder(vData.rootCoffer, read.data);
}

}  // namespace

KeepExpandedStates::KeepExpandedStates(HWND tree) : tree_(tree) {
  for (const Coffer* folder : allFolders(vData.rootCoffer)) states_.emplace(folder->key, folder->isExpanded);
}

KeepExpandedStates::~KeepExpandedStates() {
  // A folder closed over the selected entry moves the selection to it: that opens nothing.
  const OwnTreeChange own;
  bool changed = false;
  for (Coffer* folder : allFolders(vData.rootCoffer)) {
    const auto state = states_.find(folder->key);
    if (state == states_.end()) continue;
    changed = changed || folder->isExpanded != state->second;
    folder->isExpanded = state->second;
    if (tree_ != nullptr && folder->treeItem != nullptr) {
      SendMessageW(tree_, TVM_EXPAND, state->second ? TVE_EXPAND : TVE_COLLAPSE,
                   reinterpret_cast<LPARAM>(folder->treeItem));
    }
  }
  if (changed) saveTree();
}

bool itemFolderHasClosedDocuments(HWND tree, HTREEITEM item) {
  const Coffer* folder = folderOfItem(tree, item);
  return folder != nullptr && rememberingPlaces() &&
         anyPlaceToReopen(vData.rootCoffer, *folder, placesBook());
}

void reopenClosedInItemFolder(HWND tree, HTREEITEM item) {
  const Coffer* folder = folderOfItem(tree, item);
  if (folder == nullptr || !rememberingPlaces()) return;
  PlacesBook& book = placesBook();
  const std::vector<RememberedPlace> places = placesToReopen(vData.rootCoffer, *folder, book);
  if (places.empty()) return;

  std::vector<std::string> missing;
  std::vector<std::string> opening;  // most recently closed first
  std::vector<std::string> refused;  // in tree order
  for (const RememberedPlace& place : places) {
    if (fileSystem().pathState(place.path) == PathState::missing) {
      missing.push_back(place.path);
      book.forget(place.path);
    } else {
      opening.push_back(place.path);
    }
  }
  {
    const KeepExpandedStates expanded(tree);
    // Each open and each place taken would write the places file again.
    const PlacesSaveBatch batch;
    if (!missing.empty()) savePlaces();
    {
      // Opened in tree order, so that the editor's tabs follow the tree; each entry waits at the
      // end of the root until all are open.
      const HeldPlaces held(opening);
      for (auto path = opening.rbegin(); path != opening.rend(); ++path) {
        // A file the editor will not open (another program holds it, it is no file) keeps its
        // place for a later try, and the user is told which.
        if (sendToHost(npp::NPPM_DOOPEN, 0, reinterpret_cast<LPARAM>(toWide(*path).c_str())) == 0) {
          refused.push_back(*path);
        }
      }
    }
    // Put back the most recently closed first: each then finds in front of it what was there
    // when it was closed.
    for (const std::string& path : opening) {
      const PlaceMove move = takePlaceOfAppended(path);
      if (move.possible) runPanelMove([move] { return move.run(); }, move.from, move.to);
    }
  }
  if (!missing.empty()) {
    // Named in the order they were closed, which for a folder closed at once is the tree's.
    std::reverse(missing.begin(), missing.end());
    userPrompts().warning(pluginText("IDM_PLUGIN_TITLE"),
                          missingDocumentsText(pluginText("REOPEN_MISSING_DOCUMENTS"), missing));
  }
  if (!refused.empty()) {
    userPrompts().warning(pluginText("IDM_PLUGIN_TITLE"),
                          missingDocumentsText(pluginText("REOPEN_REFUSED_DOCUMENTS"), refused));
  }
}

}  // namespace quorvel
