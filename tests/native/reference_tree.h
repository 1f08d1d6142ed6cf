// Plain versions of the integrity check, the repair and the two renumberings, written step by
// step as the behaviour is defined: whole-tree searches per number, pairwise comparisons,
// collected node lists. Slow on purpose; the differential test holds the real ones to them.
#pragma once

#include "model/tree.h"

#include <cstdint>

namespace quorvel::reference {

// The tree's largest order as defined for maxOrder, written out again.
std::int32_t largestOrder(const Coffer& folder);

bool orderWalkBroken(Coffer& folder, std::int32_t& counter);
bool checkRootCofferJSON();
void fixRootCofferJSON();

// The bounds are 64-bit so that the repair can pass "one past the largest order" without
// overflow; within the 32-bit range they mean the same as the real functions' arguments.
void adjustGlobalOrdersForFileMove(std::int64_t from, std::int64_t to);
void adjustGlobalOrdersForFolderMove(std::int64_t from, std::int64_t to, std::int64_t size);

}  // namespace quorvel::reference
