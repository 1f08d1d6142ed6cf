// The storage file's text, written and read without a JSON document in between: a tree of ten
// thousand documents makes a file of a few megabytes, and building the library's document for
// it costs more than the user may wait. Both sides give exactly what the library would: the
// writer the bytes of dump(4) with CR LF line ends, the reader the tree, the count of wrong-typed
// members and the verdict of json::parse followed by the library-based reading that the tests
// keep as their reference (tests/native/library_storage_reader.h).
#pragma once

#include "model/tree.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// Folders nested deeper than this below the root are taken as a wrong-typed "folderList": the
// tree's walks are recursive, and a hand-made file must not exhaust the stack. The folders at
// this depth themselves are read, with their files and an empty "folderList", which is how the
// writer writes them.
inline constexpr int maxFolderDepth = 512;

// Null when the text holds invalid UTF-8; the caller then lets the library replace it.
std::optional<std::string> writeStorageText(const Coffer& folder);

struct ParsedStorage {
  bool valid = false;  // false: not JSON at all
  Coffer tree;
  int wrongTypedMembers = 0;
};

ParsedStorage parseStorageText(std::string_view text);

// Length of the well-formed UTF-8 sequence (RFC 3629: no overlong forms, no surrogates, nothing
// past U+10FFFF) starting at at, or 0 when there is none.
std::size_t utf8SequenceLength(const char* at, const char* end);

// The stored number for a 32-bit field, or nothing when it lies outside the range. A fraction is
// cut towards zero, as the library's own conversion would.
std::optional<std::int32_t> storedInt32FromSigned(std::int64_t value);
std::optional<std::int32_t> storedInt32FromUnsigned(std::uint64_t value);
std::optional<std::int32_t> storedInt32FromFloat(double value);

}  // namespace quorvel
