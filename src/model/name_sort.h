// Sorting a folder's children by name as a person reads names: digits compare as numbers
// ("file 9" before "file 10"), letters without regard to case.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/tree.h"
#include "model/tree_history.h"

namespace quorvel {

// True when a comes before b. ASCII letters compare without case; a run of digits compares by
// its value, then the shorter run (fewer leading zeros) first; other bytes, UTF-8 included,
// compare as bytes. Names equal in this order compare as plain bytes, so the order is total.
bool naturalLess(std::string_view a, std::string_view b);

// The folder with this order gets its subfolders first, then its documents, each by
// naturalLess; their subtrees move with them. Orders 0..N-1 afterwards. True when the children's
// order changed; false, with nothing applied, when they were in this order already or no folder
// has the order.
bool sortFolderByName(std::int32_t folderOrder, const ShapeApplier& apply = applyShape);

}  // namespace quorvel
