// Bringing the stored tree in step with the editor: the first-show merge with the documents of
// the session file, and the binding of stored entries to the documents that are really open.
#pragma once

#include "model/tree.h"
#include "sync/session.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel {

// A document a merge appended to the root's own list because the tree had no entry for it.
struct AddedDocument {
  std::string path;
  std::int32_t view = 0;
};

// Merges the session's documents (readSessionFiles) into vData.rootCoffer: untitled entries
// are matched by name or removed, session documents are matched by path, then name, or
// appended to the root (taking their new order in sessionFiles too), and entries the session
// does not hold are removed, each removal closing its order gap. Nothing is saved or sorted.
// The appended documents go to added when it is given.
void reconcileWithSession(std::vector<VFile>& sessionFiles,
                          std::vector<AddedDocument>* added = nullptr);

// One document the editor has open, as it reports it.
struct OpenDocument {
  std::uintptr_t bufferId = 0;
  std::int32_t view = 0;  // 0 main view, 1 second view
  std::string path;       // UTF-8; no backslash for an untitled document
  bool isActive = false;  // the document the current view shows
};

// The paths of the saved documents among documents (untitled ones have no file to ask about).
OpenPaths savedDocumentPaths(const std::vector<OpenDocument>& documents);

// Gives each unbound entry of vData.rootCoffer the buffer id of its document. documents come
// in the editor's order: every document of the main view, then those of the second view. An
// entry that is already bound keeps its id. Nothing is saved and no tree item is touched.
void bindOpenDocuments(const std::vector<OpenDocument>& documents);

// Brings vData.rootCoffer in step with the documents the editor has open now, given in its own
// order: an entry bound to an open document, or else the first unbound entry of its path (name
// for an untitled document) in its view, keeps its place and is bound; every other file entry
// goes, its order gap closed; open documents without an entry are added, a second-view clone
// directly after the entry of its main view, the others at the end of the root in the given
// order. Entries take the documents' isActive, and from the session file's document of the same
// path and view (the editor tells nothing of backups and read-only marks) its backup path,
// isEdited and isReadOnly. Nothing is saved, sorted or shown. Answers whether an entry was
// removed or added; the documents appended to the root go to added when it is given.
bool reconcileWithOpenDocuments(const std::vector<OpenDocument>& documents,
                                const std::vector<VFile>& sessionFiles,
                                std::vector<AddedDocument>* added = nullptr);

}  // namespace quorvel
