#include "model/renumber.h"

#include "model/tree.h"

namespace quorvel {
namespace {

// Orders in [low, high) move by delta. The bounds are 64-bit so that callers may pass
// orderBound or a range end one past the largest order without overflow.
struct Slide {
  std::int64_t low;
  std::int64_t high;
  std::int32_t delta;

  void apply(VBase& node) const {
    if (node.order >= low && node.order < high) setNodeOrder(node, node.order + delta);
  }
};

void slideFiles(Coffer& folder, const Slide& slide) {
  for (VFile& file : folder.fileList) slide.apply(file);
  for (Coffer& sub : folder.folderList) slideFiles(sub, slide);
}

void slideFolders(Coffer& folder, const Slide& slide) {
  for (Coffer& sub : folder.folderList) {
    slide.apply(sub);
    slideFolders(sub, slide);
  }
}

void slideTree(const Slide& slide) {
  if (slide.low >= slide.high) return;
  Coffer& root = vData.rootCoffer;
  slideFiles(root, slide);
  slideFolders(root, slide);
}

}  // namespace

void adjustGlobalOrdersForFileMove(std::int32_t from, std::int32_t to) {
  if (from < to) {
    slideTree({std::int64_t{from} + 1, to, -1});
  } else {
    slideTree({to, from, +1});
  }
}

void adjustGlobalOrdersForFolderMove(std::int32_t from, std::int32_t to, std::int32_t size) {
  if (from < to) {
    slideTree({std::int64_t{from} + size, to, -size});
  } else {
    slideTree({to, from, size});
  }
}

}  // namespace quorvel
