// A saved document closed inside a folder goes back there when it is opened again: where it sat
// is remembered at its close, and the entry that the opening appends to the end of the root is
// moved into that folder with the model's own moves.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/moves.h"
#include "model/tree.h"
#include "sync/merge.h"
#include "sync/places.h"

namespace quorvel {

// A document with a file of its own: neither untitled nor restored from one of the editor's
// backups. Only those have a place worth remembering.
bool isSavedDocument(const VFile& entry);

// Where the entry sits: its path, the folders from the root down and the node in front of it.
// Nothing when it lies in the root's own list or is not in the tree.
std::optional<RememberedPlace> placeOfEntry(Coffer& root, const VFile& entry);

// The move that takes the root file with order `from` back to place: in front of the node that
// followed the remembered neighbour, or to the folder's end when the neighbour is gone or was
// the last node; to the folder's start when nothing was in front. Not possible when the folder
// no longer exists (found as folderOfPlace finds it: by its key in this run, else by its chain
// of names, each the first folder of that name in order).
struct PlaceMove {
  bool possible = false;
  bool intoFolderEnd = false;  // to names the folder; else the node the file goes in front of
  std::int32_t from = -1;
  std::int32_t to = -1;

  MovePlan run() const;
};
PlaceMove placeMoveFor(Coffer& root, const RememberedPlace& place, std::int32_t from);

// The document is about to leave the tree for good: a saved one closed inside a folder has its
// place remembered, one closed in the root forgets any place it had. Writes the places file when
// that changed anything. Does nothing while places are not being remembered.
void rememberClosedEntry(Coffer& root, const VFile& entry);

// The place remembered for a document just opened, taken out of the book (the file is written).
// Nothing while places are not being remembered or for a document that is not saved.
std::optional<RememberedPlace> takeRememberedPlace(const VFile& entry);

// While one lives, documents of these paths that are opened keep their places in the book and
// stay at the end of the root: whoever opens them puts them back itself, in an order of its own.
class HeldPlaces {
 public:
  explicit HeldPlaces(std::vector<std::string> paths);
  ~HeldPlaces();
  HeldPlaces(const HeldPlaces&) = delete;
  HeldPlaces& operator=(const HeldPlaces&) = delete;
};

// The move that takes the document of this path, appended to the end of the root just now, back
// to its remembered place, which is taken out of the book. Not possible when the root's own list
// has no entry of the path, the path has no place or its folder is gone.
PlaceMove takePlaceOfAppended(const std::string& path);

// Whether any of the added documents has a place to go back to.
bool anyRememberedPlace(const std::vector<AddedDocument>& added);
// Moves each added document that has a remembered place into it (the model only: no item is
// touched, nothing sorted, checked or saved). Answers how many moved.
int placeAddedDocuments(const std::vector<AddedDocument>& added);

}  // namespace quorvel
