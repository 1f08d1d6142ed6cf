// Finding entries by name in the tree: which entries (documents and folders alike) hold the
// find box's text, in the order the panel shows them top to bottom, the step from one match to
// the next or previous one, and the folders to open so that a match can be seen. The tree is
// only read: nothing is hidden or taken away while finding.
#pragma once

#include <cstdint>
#include <vector>

#include "model/tree.h"
#include "panel/name_match.h"

namespace quorvel {

enum class FindStep { first, next, previous };

// The orders of the matching nodes, ascending: the rows that are drawn highlighted.
std::vector<std::int32_t> matchingOrders(const Coffer& root, const NameMatcher& matcher);

// The match a step goes to. first: the topmost. next / previous: the first one below / above the
// node with key `from`, wrapping round at the end / the top; when no node has that key any more,
// the topmost / the lowest. Null when nothing matches.
VBase* stepToMatch(Coffer& root, const NameMatcher& matcher, std::uint64_t from, FindStep step);

// The folders that hold the node, outermost first; empty for an entry at the top level or a node
// that is not in the tree.
std::vector<Coffer*> foldersHolding(Coffer& root, const VBase* node);

}  // namespace quorvel
