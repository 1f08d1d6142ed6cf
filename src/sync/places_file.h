// The places of closed documents as the plugin keeps them: one book in memory, read once from
// the places file beside the storage file when the panel is created and written back whole
// (atomically) after every change. A file that cannot be used is kept aside and never stops the
// panel: the book then starts empty.
#pragma once

#include <optional>
#include <string>

#include "model/tree.h"
#include "sync/places.h"

namespace quorvel {

inline constexpr const char* placesFileName = "Coffers-places.json";
// Where a damaged places file is kept: its own path followed by this.
inline constexpr const char* damagedPlacesSuffix = ".bad";

// The book in force.
PlacesBook& placesBook();
// UTF-8 path of the places file; empty until the panel sets it, and while it is empty nothing
// is remembered, read or written.
const std::string& placesPath();

// Empties the book and reads it from path. A file that is there but is not JSON, holds
// something of the wrong type or cannot be read is moved aside to path + ".bad" and ignored;
// when even that fails, the file is not overwritten until a later save manages the move.
void loadPlaces(const std::string& path);
// Writes the book to the places file; a failure is logged and the book kept in memory.
void savePlaces();
// Back to no book and no file (for a new panel, and for the tests).
void resetPlaces();

// Once the tree the places belong to is loaded: the places of folders it no longer has are
// forgotten (the file is written when that changed it), and from now on after every write of the
// tree file the places follow their folders, renamed or moved, and go with them when they are
// deleted or unwrapped.
void keepPlacesWithTree(const Coffer& tree);

// While one lives, saves of the places file wait; the last to end writes once what they owe, so
// that a folder's documents closed or opened one after the other cost one write.
class PlacesSaveBatch {
 public:
  PlacesSaveBatch();
  ~PlacesSaveBatch();
  PlacesSaveBatch(const PlacesSaveBatch&) = delete;
  PlacesSaveBatch& operator=(const PlacesSaveBatch&) = delete;
};

// Whether places are remembered and used now: the panel has set the file, and the setting
// "rememberFolders" is on.
bool rememberingPlaces();

}  // namespace quorvel
