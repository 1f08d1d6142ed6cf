/*
 * Turns arbitrary bytes into a folder tree, reading them as a small program of steps that add a
 * file, add and open a folder, or close one. Program hands out the bytes and the order values;
 * treeFromProgram runs the steps, and nodesOf lists the nodes of a tree.
 */
#include "tree_builder.h"

#include <cstring>
#include <limits>

namespace quorvel::fuzz {
namespace {

class Program {
 public:
  explicit Program(std::string_view bytes) : bytes_(bytes) {}
  bool done() const { return at_ >= bytes_.size(); }
  // Past the end this gives 0 and does not advance, so a step cut short still completes.
  unsigned byte() { return done() ? 0u : static_cast<unsigned char>(bytes_[at_++]); }

  std::int32_t order() {
    const unsigned choice = byte();
    using Limits = std::numeric_limits<std::int32_t>;
    // The top three bits choose the range and the low five the place in it: 0x05 gives 5, 0x80
    // gives -16, 0xA1 one below the maximum, 0xC0 the minimum. From 0xE0 on, the next four bytes
    // form the value, high byte first.
    switch (choice >> 5) {
      case 0: case 1: case 2: case 3: return static_cast<std::int32_t>(choice & 0x1F);
      case 4: return static_cast<std::int32_t>(choice & 0x1F) - 16;
      case 5: return Limits::max() - static_cast<std::int32_t>(choice & 0x1F);
      case 6: return Limits::min() + static_cast<std::int32_t>(choice & 0x1F);
      default: {
        std::uint32_t raw = 0;
        for (int i = 0; i < 4; ++i) raw = (raw << 8) | byte();
        std::int32_t value;
        std::memcpy(&value, &raw, sizeof value);
        return value;
      }
    }
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

}  // namespace

Coffer treeFromProgram(std::string_view bytes, int maxDepth) {
  Coffer root;
  root.order = -1;
  root.name = "root";
  Program program(bytes);
  std::vector<Coffer*> open{&root};
  // Items are numbered from 1; a handle is never dereferenced.
  std::uintptr_t nextItem = 1;
  const auto item = [&nextItem](unsigned step) {
    return (step & 0x80) != 0 ? reinterpret_cast<TreeItem>(nextItem++) : nullptr;
  };
  // Open folders are addressed by index path, since a growing folderList moves its elements.
  std::vector<std::size_t> pathToOpen;
  while (!program.done()) {
    const unsigned step = program.byte();
    Coffer* current = &root;
    for (const std::size_t index : pathToOpen) current = &current->folderList[index];
    // The low two bits choose the action and bit 0x80 a tree handle: 0x81 adds a folder with a
    // handle.
    switch (step & 0x3) {
      case 0:
      case 3: {
        VFile& file = current->fileList.emplace_back();
        file.order = program.order();
        file.name = "f" + std::to_string(file.order);
        file.path = "C:\\" + file.name;
        file.treeItem = item(step);
        break;
      }
      case 1: {
        Coffer& folder = current->folderList.emplace_back();
        folder.order = program.order();
        folder.name = "F" + std::to_string(folder.order);
        folder.treeItem = item(step);
        // At maxDepth the folder is still added but not opened, so later steps go on filling its
        // parent.
        if (static_cast<int>(pathToOpen.size()) < maxDepth) {
          pathToOpen.push_back(current->folderList.size() - 1);
        }
        break;
      }
      case 2:
        // A close step at the root does nothing.
        if (!pathToOpen.empty()) pathToOpen.pop_back();
        break;
    }
  }
  return root;
}

// The root itself is not listed. The pointers go into the tree's own lists, so adding or removing
// nodes can invalidate them.
std::vector<VBase*> nodesOf(Coffer& root) {
  std::vector<VBase*> nodes;
  std::vector<Coffer*> pending{&root};
  while (!pending.empty()) {
    Coffer* folder = pending.back();
    pending.pop_back();
    for (VFile& file : folder->fileList) nodes.push_back(&file);
    for (Coffer& sub : folder->folderList) {
      nodes.push_back(&sub);
      pending.push_back(&sub);
    }
  }
  return nodes;
}

}  // namespace quorvel::fuzz
