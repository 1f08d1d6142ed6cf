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

// The file as a JSON document: an empty object when the file is missing, empty, unreadable or
// not valid JSON. Logs nothing.
nlohmann::json readStorageDocument();

// Builds a folder from a document. Members are taken only when present with the right type; a
// member of the wrong type (or a number outside the 32-bit range) counts as absent, and so does
// the non-empty "folderList" of a folder maxFolderDepth levels down (storage_format.h). Never throws.
// wrongTypedMembers, when given, receives the number of members taken as absent for their type.
Coffer treeFromDocument(const nlohmann::json& document, int* wrongTypedMembers = nullptr);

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

// The tree as stored: the same as treeFromDocument of the parsed text; an empty tree for an
// empty or invalid text.
Coffer treeFromDocument(const StoredDocument& document);

struct StoredTree {
  StoredDocument document;
  Coffer tree;
  // The file was there but could not be read or parsed, or had members of the wrong type. The
  // next saveTree first keeps a copy of it beside it (storagePath + ".bad").
  bool damaged = false;
};

// Reads storagePath for the panel's creation and logs what was damaged.
StoredTree loadStoredTree();

// Sorts vData.rootCoffer and writes it to storagePath through fileSystem().replaceFile, so a
// failed write leaves the previous file intact; the failure is logged. Before the first save over
// a damaged file, a copy of that file is kept; when the copy cannot be made the save is skipped.
void saveTree();

}  // namespace quorvel
