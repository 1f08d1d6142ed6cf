// The storage file read through the JSON library: the plain second reader that the tests and the
// storage fuzz target hold the plugin's own reader (parseStorageText) against, and read saved
// files back with. The plugin itself does not use it.
#pragma once

#include <nlohmann/json.hpp>

#include "model/tree.h"

namespace quorvel::test {

// The file at storagePath as a JSON document: an empty object when it is missing, empty,
// unreadable or not valid JSON.
nlohmann::json libraryStorageDocument();

// Builds a folder from a document. Members are taken only when present with the right type; a
// member of the wrong type (or a number outside the 32-bit range) counts as absent, and so does
// the non-empty "folderList" of a folder maxFolderDepth levels down (storage_format.h). Never
// throws.
// wrongTypedMembers, when given, receives the number of members taken as absent for their type.
Coffer libraryTreeFromDocument(const nlohmann::json& document, int* wrongTypedMembers = nullptr);

}  // namespace quorvel::test
