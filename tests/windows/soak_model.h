// What the soak test expects the tree to be: every node in the order the panel shows it (a
// folder's contents right after it, one level deeper), with the user's edits and the editor's
// changes written out plainly on that list. It never asks the plugin's own order arithmetic,
// so a fault there shows as a difference.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::soak {

struct Node {
  std::string name;
  bool folder = false;
  int view = 0;  // files only: 0 the main view, 1 the second
  int depth = 0;
  // Files only: the editor's document. Two documents may carry one name (a closed "new 1" and
  // the new tab that takes its place), so the model tells them apart by it.
  std::uintptr_t buffer = 0;
  // Who the node is while the run lasts, whatever its name or place: a folder from its making,
  // an entry from its document's arrival in the tree (its twin in the other view shares it).
  std::uint64_t id = 0;
  // The node as the panel and the storage file show it; the buffer and the id are the model's.
  bool operator==(const Node& other) const {
    return name == other.name && folder == other.folder && view == other.view &&
           depth == other.depth;
  }
};

// Where a document closed inside a folder sat: the folder that held it, and the node in front of
// it (none when it was the folder's first), by identity and by name.
struct Place {
  std::uint64_t folder = 0;
  std::optional<std::string> neighbour;
  std::uint64_t neighbourId = 0;
};

// A document entry the editor's tabs call for: the document, its view and its name there.
struct Entry {
  std::uintptr_t buffer = 0;
  int view = 0;
  std::string name;
};

class Model {
 public:
  std::vector<Node> nodes;

  std::size_t size() const { return nodes.size(); }
  // One past the last node of i's subtree.
  std::size_t subtreeEnd(std::size_t i) const;
  bool insideSubtree(std::size_t root, std::size_t i) const {
    return i >= root && i < subtreeEnd(root);
  }
  std::size_t folderCount() const;

  // ---- The user's edits ----
  // The file at i goes into a new folder of that name, which takes the file's place.
  void wrap(std::size_t i, const std::string& folderName);
  // The folder at i goes; its contents stay where it was, one level up.
  void unwrap(std::size_t i);
  // The node at i changes places with the sibling above (below) it; false when there is none.
  bool moveAmongSiblings(std::size_t i, bool down);
  // The node at from (with its subtree) becomes the last child of the folder at target.
  void moveIntoFolder(std::size_t from, std::size_t target);
  // The node at from goes in front of the node at before, in before's folder; before == size()
  // puts it at the end of the root.
  void moveInFrontOf(std::size_t from, std::size_t before);

  // ---- The editor's changes ----
  // The document's entry of one view becomes the other view's, in its place.
  void changeView(std::uintptr_t buffer, int from, int to);
  // Entries the editor no longer shows go; entries it shows that the tree lacks come: a second
  // entry of a document right after the one it has, any other at the end of the root. Every
  // entry takes its document's name (after a rename both entries of a clone show the new one).
  void followOpenDocuments(const std::vector<Entry>& open);

  // ---- Documents closed inside a folder and opened again ----
  // The place of the document's entry in that view; none when it sits in the root.
  std::optional<Place> placeOf(std::uintptr_t buffer, int view) const;
  // The document's entry (just added at the end of the root) goes back to its place: after the
  // neighbour (the sibling that is that node, else the first carrying its name), at the folder's
  // start when it was first, at the folder's end when the neighbour is gone; it stays when the
  // folder itself is gone, whatever other folder has its name now.
  void putBack(std::uintptr_t buffer, const Place& place);

  std::string describe() const;

 private:
  std::uint64_t nextId_ = 1;

  // Takes the nodes [begin, end) out and puts them in front of the node that was at `at`
  // (at may be end()), the first of them at depth `depth`.
  void transplant(std::size_t begin, std::size_t end, std::size_t at, int depth);
};

}  // namespace quorvel::soak
