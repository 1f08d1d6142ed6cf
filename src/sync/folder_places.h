// The places of closed documents seen from their folders: which documents a folder has to open
// again, and the book kept in step with the folders of the tree. A place belongs to the folder
// that held its document, found by the folder's node key while the run lasts (so that a rename
// or a move takes the place along) and by the chain of names across runs; a place whose folder
// is gone is forgotten.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/tree.h"
#include "sync/places.h"

namespace quorvel {

// The folder of the place in root: the one with its folder key; for a place not yet matched to
// the tree (read at a start), the one its chain of names leads to, each name the first folder of
// that name in order. Null when there is none: a place whose folder was unwrapped or removed
// belongs to no other folder that has its names.
const Coffer* folderOfPlace(const Coffer& root, const RememberedPlace& place);

// Every place gets the key and the current chain of names of its folder in root; a place whose
// folder root no longer has is forgotten. Answers whether the book changed in what the places
// file holds (a key alone is not written).
bool followFolders(PlacesBook& book, const Coffer& root);

// The places of documents closed from folder or a folder below it, in the order to open them
// again: the most recently closed first, so that each one finds in front of it what was there
// when it was closed and the folder ends up as it was. Paths the tree holds an entry of (a
// document opened meanwhile, while places were not used) are left out.
std::vector<RememberedPlace> placesToReopen(const Coffer& root, const Coffer& folder,
                                            const PlacesBook& book);
// Whether placesToReopen has anything: the folder menu's entry is enabled then.
bool anyPlaceToReopen(const Coffer& root, const Coffer& folder, const PlacesBook& book);

// The message that names, once each, the documents that could not be opened again because
// their files are gone: the language text with {0} standing for the paths, one to a line.
std::string missingDocumentsText(const std::string& languageText, const std::vector<std::string>& paths);

}  // namespace quorvel
