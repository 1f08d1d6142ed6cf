// The stored folder tree: one JSON file, read once when the panel is created and rewritten whole
// after every change. Memory is the master copy.
#pragma once

#include "model/tree.h"

#include <nlohmann/json.hpp>

#include <string>

namespace quorvel {

// UTF-8 path of the storage file; empty until the panel sets it, and while it is empty nothing is
// read or written.
extern std::string storagePath;

inline constexpr const char* storageFileName = "Coffers-storage.json";
// Beside the storage file: the last file that could not be read, kept before it is overwritten.
inline constexpr const char* damagedCopySuffix = ".bad";

// The document of a folder, every member written, recursively.
nlohmann::json treeToDocument(const Coffer& folder);

// The exact bytes stored for a folder: keys sorted, four-space indentation, CR LF line ends,
// non-ASCII as raw UTF-8, no byte order mark, no line end after the closing brace.
std::string storageText(const Coffer& folder);

// The stored file's text as loadStoredTree read it (empty when there was no usable file). The
// tree as stored is rebuilt from it on demand, so that no JSON document of the whole file has to
// be built and kept just in case the check fails.
struct StoredDocument {
  std::string text;
};

// The tree as stored: parseStorageText of the text (storage_format.h); an empty tree for an
// empty or invalid text.
Coffer treeFromDocument(const StoredDocument& document);

struct StoredTree {
  StoredDocument document;
  Coffer tree;
  // The file was there but could not be read or parsed, or had members of the wrong type. The
  // next saveTree first keeps a copy of it beside it (storagePath + ".bad").
  bool damaged = false;
};

// Reads storagePath for the panel's creation and logs what was damaged. A temporary file that an
// interrupted save left beside it is removed unread.
StoredTree loadStoredTree();

// Sorts vData.rootCoffer and writes it to storagePath through fileSystem().replaceFile, so a
// failed write leaves the previous file intact; the failure is logged. Before the first save over
// a damaged file, a copy of that file is kept; when the copy cannot be made the save is skipped
// and the copy tried again at the next save. The first failure of either kind in a run (since
// loadStoredTree) is told to the user in a warning.
//
// While a SaveScheduler is installed the write is coalesced: saveTree sorts the tree, marks its
// save as owed and arms the scheduler once; the owed tree is written when the scheduler calls
// writeOwedTree, so a burst of changes costs one write. Each write is still a whole file put in
// place by one replace: the file on disk is always a complete earlier tree.
void saveTree();

// Arms one call of writeOwedTree, soon (the panel's timer). False when it cannot, and saveTree
// then writes at once.
class SaveScheduler {
 public:
  virtual ~SaveScheduler() = default;
  virtual bool schedule() = 0;
};

// Installs scheduler (not owned); null goes back to writing at every saveTree. Whoever removes
// its scheduler writes the owed tree first.
void setSaveScheduler(SaveScheduler* scheduler);

// Called with the tree after each write of it that succeeded, so that what is kept beside the
// tree file can follow it; null: nothing is called.
using TreeWrittenHandler = void (*)(const Coffer& tree);
void setTreeWrittenHandler(TreeWrittenHandler handler);

// Whether a saveTree has not been written yet.
bool treeSaveOwed();

// Writes vData.rootCoffer now when its save is owed; nothing otherwise.
void writeOwedTree();

// Writes tree in place of vData.rootCoffer when a save is owed: the tree as it was at the last
// saveTree, for a caller that has changed the model since and will save it itself (a drop
// whose result is about to be shown as damaged).
void writeOwedTree(const Coffer& tree);

}  // namespace quorvel
