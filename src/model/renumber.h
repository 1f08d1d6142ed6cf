// Sliding the global order when a node moves: every node between the old and the new place
// moves by one (a document) or by the moved subtree's size (a folder). The caller gives the
// moved node its new numbers. Nodes are visited as allFiles(root) gives them, then every folder
// in pre-order; each change reaches the node's tree item at once.
#pragma once

#include <cstdint>

namespace quorvel {

// from < to: orders strictly between from and to go down by one.
// from >= to: orders in [to, from) go up by one. The node holding from is never touched.
void adjustGlobalOrdersForFileMove(std::int32_t from, std::int32_t to);

// size is countNodes of the moved folder, itself included.
// from < to: orders in [from + size, to) go down by size.
// from >= to: orders in [to, from) go up by size. The moved subtree keeps its orders.
void adjustGlobalOrdersForFolderMove(std::int32_t from, std::int32_t to, std::int32_t size);

}  // namespace quorvel
