// Reopening with whatever the places file holds: each document it names is opened, closed and
// opened again. The tree stays sound and every open tab keeps exactly one entry (all that
// PanelModel::check holds); a saved document that was not open goes into the folder its place
// names when that folder chain exists, else to the end of the root, and its place is used up;
// closed again inside a folder, it has that folder chain remembered and goes back into it.
#include "fuzz_support.h"
#include "panel_model.h"
#include "targets.h"

#include "sync/places_file.h"
#include "sync/reopen.h"

#include <string>
#include <vector>

namespace quorvel::fuzz {
namespace {

// More places only repeat what the first ones try, at a cost per place.
constexpr std::size_t placesTried = 24;

// The key of the folder a chain of names leads to, each the first folder in order with its name
// among the folders of the level above; 0 when the chain breaks.
std::uint64_t folderOfChain(const std::vector<std::string>& names) {
  const Coffer* folder = &vData.rootCoffer;
  for (const std::string& name : names) {
    const Coffer* next = nullptr;
    for (const Coffer& sub : folder->folderList) {
      if (sub.name == name && (next == nullptr || sub.order < next->order)) next = &sub;
    }
    if (next == nullptr) return 0;
    folder = next;
  }
  return folder->key;
}

VFile* entryOf(BufferId buffer, int view) {
  return findFileByBufferIdAndView(vData.rootCoffer, buffer, view);
}

// The holder's key, 0 for the root.
std::uint64_t holderOf(const VFile& entry) {
  const Coffer* holder = folderHoldingFile(vData.rootCoffer, &entry);
  require(holder != nullptr, "an entry outside the tree");
  return holder == &vData.rootCoffer ? 0 : holder->key;
}

void openAndCheck(PanelModel& panel, const std::string& path, const std::optional<RememberedPlace>& place,
                  const std::string& context) {
  const std::uint64_t expected = place ? folderOfChain(place->folders) : 0;
  panel.open(path, panel.editor.current);
  panel.check(context);
  const BufferId buffer = panel.editor.findPath(path);
  const VFile* entry = entryOf(buffer, panel.editor.current);
  require(entry != nullptr, context + ": no entry for the opened document");
  require(holderOf(*entry) == expected, context + ": not in the folder its place names");
  if (place) require(placesBook().find(path) == nullptr, context + ": a used place stays in the book");
}

}  // namespace

void reopenWithPlaces(std::string_view input) {
  QuietLog quiet;
  PanelModel panel(input);
  panel.check("the start");
  std::vector<RememberedPlace> places;
  for (const RememberedPlace& place : placesBook().places()) {
    if (places.size() == placesTried) break;
    places.push_back(place);
  }
  for (const RememberedPlace& place : places) {
    const std::string& path = place.path;
    if (panel.editor.findPath(path) != 0) {
      // Open already: the opening only activates it, and its place stays for a later close.
      panel.open(path, panel.editor.current);
      panel.check("the open document " + path + " opened");
      continue;
    }
    VFile document;
    document.path = path;
    const bool saved = isSavedDocument(document);
    openAndCheck(panel, path, saved ? std::optional<RememberedPlace>(place) : std::nullopt, "open " + path);
    if (!saved) continue;

    const int view = panel.editor.current;
    const BufferId buffer = panel.editor.findPath(path);
    const std::optional<RememberedPlace> left = placeOfEntry(vData.rootCoffer, *entryOf(buffer, view));
    panel.close(buffer, view);
    panel.check("close " + path);
    if (panel.editor.findPath(path) != 0) continue;  // the main view's last tab stays
    const RememberedPlace* kept = placesBook().find(path);
    require((kept != nullptr) == left.has_value(), "close " + path + ": a place kept for the root, or none for a folder");
    if (kept != nullptr) require(kept->folders == left->folders, "close " + path + ": another folder chain kept");
    openAndCheck(panel, path, left, "reopen " + path);
  }
}

}  // namespace quorvel::fuzz
