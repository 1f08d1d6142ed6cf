/*
 * Orders names the way a person reads them and rearranges one folder's children by that order. The
 * sort works on a captured shape of the tree, not on the live nodes: each child with its subtree
 * is one block of shape nodes, and the blocks are sorted and written back into the same range. The
 * live tree stays untouched until the finished shape goes to apply, which rebuilds and renumbers
 * it.
 */
#include "model/name_sort.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/tree_history.h"

namespace quorvel {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// -1, 0 or 1, ignoring case; digit runs by value.
int naturalCompare(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (isDigit(a[i]) && isDigit(b[j])) {
      std::size_t endA = i;
      std::size_t endB = j;
      while (endA < a.size() && isDigit(a[endA])) ++endA;
      while (endB < b.size() && isDigit(b[endB])) ++endB;
      // Zero skipping stops at the run's last digit, so "000" still compares as "0" and not as an
      // empty number.
      std::size_t startA = i;
      std::size_t startB = j;
      while (startA + 1 < endA && a[startA] == '0') ++startA;
      while (startB + 1 < endB && b[startB] == '0') ++startB;
      // Without leading zeros the longer run is the larger number, at any length.
      const std::size_t lengthA = endA - startA;
      const std::size_t lengthB = endB - startB;
      // "9" against "10" is decided here, by length 1 against 2. Equal lengths can be compared as
      // text, because digits rank as their characters do.
      if (lengthA != lengthB) return lengthA < lengthB ? -1 : 1;
      const int digits = a.substr(startA, lengthA).compare(b.substr(startB, lengthB));
      if (digits != 0) return digits < 0 ? -1 : 1;
      // Equal values with different zero counts: "7" comes before "07".
      if (endA - i != endB - j) return endA - i < endB - j ? -1 : 1;
      i = endA;
      j = endB;
      continue;
    }
    // Unsigned, so that UTF-8 bytes from 0x80 up rank after ASCII whether or not plain char is
    // signed.
    const auto x = static_cast<unsigned char>(folded(a[i]));
    const auto y = static_cast<unsigned char>(folded(b[j]));
    if (x != y) return x < y ? -1 : 1;
    ++i;
    ++j;
  }
  // One name is a prefix of the other here, and the shorter one goes first.
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

// The shape's node index of the folder with this key, and where its children start.
bool findFolder(const TreeShape& shape, std::uint64_t key, std::size_t& index) {
  for (std::size_t i = 0; i < shape.nodes.size(); ++i) {
    if (shape.nodes[i].folder && shape.nodes[i].key == key) {
      index = i;
      return true;
    }
  }
  return false;
}

// How many shape nodes the node at index covers, itself included.
std::size_t span(const TreeShape& shape, std::size_t index) {
  // end moves past one whole child subtree at a time: for a folder with two documents it goes 1,
  // 2, 3 beyond index, giving a span of 3.
  std::size_t end = index + 1;
  for (std::uint32_t child = 0; child < shape.nodes[index].childCount; ++child) {
    end += span(shape, end);
  }
  return end - index;
}

}  // namespace

bool naturalLess(std::string_view a, std::string_view b) {
  const int natural = naturalCompare(a, b);
  if (natural != 0) return natural < 0;
  // Separates names such as "File" and "file", which the natural order holds equal.
  return a < b;
}

bool sortFolderByName(std::int32_t folderOrder, const ShapeApplier& apply) {
  Coffer& root = vData.rootCoffer;
  const Coffer* folder = findFolderByOrder(root, folderOrder);
  if (folder == nullptr) return false;
  // Shape nodes carry no document names, so these come from the live folder by key. The pointers
  // hold because the tree does not change before apply.
  std::unordered_map<std::uint64_t, const std::string*> fileNames;
  for (const VFile& file : folder->fileList) fileNames[file.key] = &file.name;

  TreeShape shape = captureShape(root);
  std::size_t index = 0;
  if (!findFolder(shape, folder->key, index)) return false;
  struct Child {
    std::size_t first;
    std::size_t count;
    bool folder;
    const std::string* name;
  };
  std::vector<Child> children;
  std::size_t at = index + 1;
  for (std::uint32_t i = 0; i < shape.nodes[index].childCount; ++i) {
    const ShapeNode& node = shape.nodes[at];
    // Static, because children keeps a pointer to it after this iteration ends.
    static const std::string unnamed;
    const std::string* name = &unnamed;
    if (node.folder) {
      name = &shape.folderNames[node.nameIndex];
    } else if (const auto found = fileNames.find(node.key); found != fileNames.end()) {
      name = found->second;
    }
    const std::size_t count = span(shape, at);
    children.push_back({at, count, node.folder, name});
    at += count;
  }
  std::stable_sort(children.begin(), children.end(), [](const Child& a, const Child& b) {
    if (a.folder != b.folder) return a.folder;
    return naturalLess(*a.name, *b.name);
  });
  const auto shownBefore = [](const Child& a, const Child& b) { return a.first < b.first; };
  // first still holds the captured positions, so ascending values mean that the sort moved
  // nothing.
  if (std::is_sorted(children.begin(), children.end(), shownBefore)) return false;
  // The blocks go through a buffer, since writing them straight back would overwrite ones not yet
  // copied. Their total length is unchanged, so nodes outside the range stay put, and each
  // nameIndex travels with its node.
  std::vector<ShapeNode> sorted;
  sorted.reserve(at - index - 1);
  for (const Child& child : children) {
    sorted.insert(sorted.end(), shape.nodes.begin() + static_cast<std::ptrdiff_t>(child.first),
                  shape.nodes.begin() + static_cast<std::ptrdiff_t>(child.first + child.count));
  }
  std::copy(sorted.begin(), sorted.end(), shape.nodes.begin() + static_cast<std::ptrdiff_t>(index + 1));
  apply(root, shape);
  return true;
}

}  // namespace quorvel
