/*
 * Works out where a dragged item's line lies, which boxes to paint and erase, and which move a
 * drop or a key press asks for. The edge found by lineEdgeAt feeds both insertionBar and
 * decideDrop. The tree is only searched here; the answers are orders for the caller to act on.
 */
#include "panel/drop_rules.h"

#include "model/moves.h"

namespace quorvel {
namespace {

constexpr int onItemHalfHeight = 4;
constexpr int barOverhang = 4;
constexpr int barHalfHeight = 2;

Coffer* holderOf(Coffer& root, std::int32_t order) {
  for (const VFile& file : root.fileList) {
    if (file.order == order) return &root;
  }
  for (const Coffer& folder : root.folderList) {
    if (folder.order == order) return &root;
  }
  return findParentOfOrder(root, order);
}

}  // namespace

LineEdge lineEdgeAt(int y, const Box& text) {
  // For a text from 10 to 26 the middle is 18: 14 to 22 is on the item, 13 is above and 23 below.
  const int middle = (text.top + text.bottom) / 2;
  if (y < middle - onItemHalfHeight) return LineEdge::above;
  if (y > middle + onItemHalfHeight) return LineEdge::below;
  return LineEdge::none;
}

Box insertionBar(const Box& text, LineEdge edge) {
  const int y = edge == LineEdge::above ? text.top : text.bottom;
  return {text.left - barOverhang, y - barHalfHeight, text.right + barOverhang, y + barHalfHeight};
}

Box lineEraseBox(const Box& bar, bool widenRight) {
  // The bar's record keeps its top (edge - 2); the erase reaches from edge - 3 to edge + 3.
  return {bar.left - 2, bar.top - 1, widenRight ? bar.right + 2 : bar.right, bar.top + 5};
}

DropDecision decideDrop(Coffer& root, std::int32_t from, std::int32_t target, bool targetIsFolder,
                        LineEdge line) {
  // Files are looked up first, so a file wins if a folder has the same order.
  const bool file = findFileByOrder(root, from) != nullptr;
  const Coffer* folder = file ? nullptr : findFolderByOrder(root, from);
  if (!file && folder == nullptr) return {};
  // Checked before the line, so it holds for a drop on an item as well as at its edge.
  if (folder != nullptr && insideSubtree(*folder, target)) return {DropMove::refused, from, -1};
  if (line == LineEdge::none) {
    if (!targetIsFolder) return {};
    return {file ? DropMove::fileIntoFolder : DropMove::folderIntoFolder, from, target};
  }
  // Below target 3 means order 4, which in pre-order is the first child when the target is a
  // folder that holds something.
  const std::int32_t to = line == LineEdge::above ? target : target + 1;
  return {file ? DropMove::fileTo : DropMove::folderTo, from, to};
}

SiblingMove siblingMove(Coffer& root, std::int32_t order, bool down) {
  Coffer* holder = holderOf(root, order);
  if (holder == nullptr) return {};
  const std::vector<VBase*> siblings = childrenSorted(*holder);
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i]->order != order) continue;
    if (down ? i + 1 >= siblings.size() : i == 0) return {};
    // Moving down is the next sibling's move up. With siblings 2, 5 and 6, both "2 down" and "5
    // up" give from 5, to 2, and the folder flag describes node 5.
    const VBase* moving = down ? siblings[i + 1] : siblings[i];
    const VBase* inFront = down ? siblings[i] : siblings[i - 1];
    return {true, dynamic_cast<const Coffer*>(moving) != nullptr, moving->order, inFront->order};
  }
  return {};
}

}  // namespace quorvel
