// A folder's documents closed and opened again, on a tree the input has shaped first with the
// user's edits (drops, moves, wraps, unwraps, renames, sorts, documents opened). Every document
// of the folder's subtree is closed from the top down, as the folder menu closes them; the places
// the folder then has to reopen are exactly the documents closed, most recently closed first;
// opened again in that order, the tree is the tree it was, and no place is left for them. The
// places follow the tree (a second pass changes nothing) and each belongs to a folder it has.
//
// The input: steps of a byte naming the edit and the bytes it needs, then the byte that picks the
// folder among the folders in the order shown.
#include "fuzz_support.h"
#include "panel_model.h"
#include "targets.h"

#include "sync/folder_places.h"
#include "sync/places_file.h"

#include <algorithm>
#include <string>
#include <vector>

namespace quorvel::fuzz {
namespace {

constexpr int maxSteps = 40;

enum class Kind { any, file, folder };

std::int32_t pick(Kind kind, std::uint8_t byte) {
  std::vector<std::int32_t> orders;
  for (VBase* node : allNodesSorted(vData.rootCoffer)) {
    const bool folder = dynamic_cast<Coffer*>(node) != nullptr;
    if (kind == Kind::any || folder == (kind == Kind::folder)) orders.push_back(node->order);
  }
  return orders.empty() ? -1 : orders[byte % orders.size()];
}

// Names and nesting in the order shown, the folders' keys included: the tree a user sees.
std::string shape(Coffer& folder) {
  std::string out;
  for (VBase* node : childrenSorted(folder)) {
    out += node->name;
    if (auto* sub = dynamic_cast<Coffer*>(node)) out += "#" + std::to_string(sub->key) + "[" + shape(*sub) + "]";
    out += ' ';
  }
  return out;
}

void shapeTree(PanelModel& panel, std::string_view input, std::size_t& at) {
  const auto next = [&input, &at]() -> std::uint8_t {
    return at < input.size() ? static_cast<std::uint8_t>(input[at++]) : 0;
  };
  for (int step = 0; step < maxSteps && at + 1 < input.size(); ++step) {
    switch (next() % 8) {
      case 0:
      case 1: {
        const std::int32_t from = pick(Kind::any, next());
        const std::int32_t onto = pick(Kind::any, next());
        const std::uint8_t edge = next() % 3;
        panel.drop(from, onto, edge == 0 ? LineEdge::none : edge == 1 ? LineEdge::above : LineEdge::below);
        break;
      }
      case 2: panel.moveAmongSiblings(pick(Kind::any, next()), next() % 2 == 0); break;
      case 3: panel.wrap(pick(Kind::file, next())); break;
      case 4: panel.unwrap(pick(Kind::folder, next())); break;
      case 5: {
        const std::int32_t order = pick(Kind::folder, next());
        // Few names, so that folders and documents share them.
        panel.rename(order, std::string(1, static_cast<char>('A' + next() % 3)));
        break;
      }
      case 6: panel.sort(pick(Kind::folder, next())); break;
      case 7: {
        const std::string path = std::string("C:\\docs\\") + static_cast<char>('a' + next() % 8) + ".txt";
        panel.open(path, 0);
        break;
      }
    }
    panel.check("shaping the tree");
  }
}

}  // namespace

void folderReopening(std::string_view input) {
  QuietLog quiet;
  PanelModel panel;
  std::size_t at = 0;
  shapeTree(panel, input, at);
  const std::int32_t folderOrder = pick(Kind::folder, at < input.size() ? static_cast<std::uint8_t>(input[at]) : 0);
  Coffer* folder = findFolderByOrder(vData.rootCoffer, folderOrder);
  if (folder == nullptr) return;
  const std::uint64_t folderKey = folder->key;
  const std::string before = shape(vData.rootCoffer);

  std::vector<VFile*> files = allFiles(*folder);
  std::sort(files.begin(), files.end(), [](const VFile* a, const VFile* b) { return a->order < b->order; });
  std::vector<std::pair<BufferId, int>> tabs;
  for (const VFile* file : files) tabs.emplace_back(file->bufferId, file->view);
  std::vector<std::string> closed;
  for (const auto& [buffer, view] : tabs) {
    const std::string path = panel.editor.fullPath(buffer);
    panel.close(buffer, view);
    panel.check("closing " + path);
    if (panel.editor.findPath(path) == 0) closed.push_back(path);
  }

  const auto folderNow = [folderKey]() -> Coffer* {
    for (Coffer* candidate : allFolders(vData.rootCoffer)) {
      if (candidate->key == folderKey) return candidate;
    }
    return nullptr;
  };
  require(folderNow() != nullptr, "the folder went with its documents");
  const std::vector<RememberedPlace> places = placesToReopen(vData.rootCoffer, *folderNow(), placesBook());
  std::vector<std::string> paths;
  for (const RememberedPlace& place : places) paths.push_back(place.path);
  const std::vector<std::string> expected(closed.rbegin(), closed.rend());
  require(paths == expected, "the folder does not reopen exactly what was closed from it, the last first");
  require(anyPlaceToReopen(vData.rootCoffer, *folderNow(), placesBook()) == !paths.empty(),
          "the menu entry's state disagrees with the list");

  for (const std::string& path : paths) {
    panel.open(path, 0);
    panel.check("reopening " + path);
  }
  // A document the main view kept (its last tab) was never closed: then the tree differs.
  if (closed.size() == tabs.size()) require(shape(vData.rootCoffer) == before, "the tree did not come back as it was");
  require(placesToReopen(vData.rootCoffer, *folderNow(), placesBook()).empty(), "a place used stays");

  PlacesBook& book = placesBook();
  followFolders(book, vData.rootCoffer);
  require(!followFolders(book, vData.rootCoffer), "a second pass over the same tree changed the places");
  for (const RememberedPlace& place : book.places()) {
    require(folderOfPlace(vData.rootCoffer, place) != nullptr, "a place kept for a folder that is gone");
  }
}

}  // namespace quorvel::fuzz
