// The integrity check and repair of the global order: duplicates, negative numbers, gaps and
// folders whose contents do not follow them. Both work on vData.rootCoffer and leave its lists
// sorted; every order the repair changes reaches the node's tree item at once.
#pragma once

#include "model/tree.h"

#include <cstdint>

namespace quorvel {

// The pre-order test: counter walks from its value up to maxOrder(folder), finding each number
// among the folder's own files, then its own subfolders, and descending into a folder it finds
// with the same counter. True when a number is missing on the way.
bool orderWalkBroken(Coffer& folder, std::int32_t& counter);

// True when the tree is broken; logs the first fault found, or the result of the pre-order test.
bool checkRootCofferJSON();

// Renumbers the tree in place until the order is consistent. Does not save.
void fixRootCofferJSON();

}  // namespace quorvel
