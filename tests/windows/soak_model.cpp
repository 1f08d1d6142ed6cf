/*
 * Applies each edit to one flat list in which a folder's contents follow it and depth alone says
 * what belongs to what. The moves all come down to transplant, with subtreeEnd giving the bounds
 * of the block taken and often the place it goes. Nodes are addressed by index, and an insert or
 * erase shifts the later ones, so an index taken before an edit may not serve after it. For a
 * document closed and reopened, placeOf has to run while the entry is still in the list, and
 * putBack after followOpenDocuments has added it again.
 */
#include "soak_model.h"

#include <algorithm>

namespace quorvel::soak {

// The subtree ends at the first later node that is not deeper: depths 0 1 2 1 0 give 4 for i = 0
// and 3 for i = 1. The index i must be valid.
std::size_t Model::subtreeEnd(std::size_t i) const {
  std::size_t end = i + 1;
  while (end < nodes.size() && nodes[end].depth > nodes[i].depth) ++end;
  return end;
}

std::size_t Model::folderCount() const {
  return static_cast<std::size_t>(
      std::count_if(nodes.begin(), nodes.end(), [](const Node& node) { return node.folder; }));
}

// The block must not be empty, and `at` must not fall strictly inside it, since that position goes
// away with the erase.
void Model::transplant(std::size_t begin, std::size_t end, std::size_t at, int depth) {
  std::vector<Node> block(nodes.begin() + static_cast<std::ptrdiff_t>(begin),
                          nodes.begin() + static_cast<std::ptrdiff_t>(end));
  const int shift = depth - block.front().depth;
  for (Node& node : block) node.depth += shift;
  nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(begin),
              nodes.begin() + static_cast<std::ptrdiff_t>(end));
  // `at` was counted with the block still in the list. Taking [1, 3) out of five nodes turns at =
  // 5 into 3, the new end.
  if (at > begin) at -= end - begin;
  nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(at), block.begin(), block.end());
}

void Model::wrap(std::size_t i, const std::string& folderName) {
  Node folder{folderName, true, 0, nodes[i].depth};
  folder.id = nextId_++;
  // Only this one node goes deeper, so i has to be a file; a folder's contents would keep their
  // old depth. It is done before the insert, after which i is the new folder.
  nodes[i].depth += 1;
  nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(i), folder);
}

void Model::unwrap(std::size_t i) {
  const std::size_t end = subtreeEnd(i);
  for (std::size_t k = i + 1; k < end; ++k) nodes[k].depth -= 1;
  nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(i));
}

bool Model::moveAmongSiblings(std::size_t i, bool down) {
  const int depth = nodes[i].depth;
  if (down) {
    const std::size_t next = subtreeEnd(i);
    // The node at subtreeEnd is never deeper than i, so a different depth means a shallower one: i
    // is the last child of its folder.
    if (next >= nodes.size() || nodes[next].depth != depth) return false;
    // The sibling below goes in front of this node.
    transplant(next, subtreeEnd(next), i, depth);
    return true;
  }
  // The sibling above: the nearest node before i at the same depth, with no shallower node
  // between them.
  std::size_t k = i;
  while (k > 0) {
    --k;
    if (nodes[k].depth < depth) return false;
    if (nodes[k].depth == depth) {
      transplant(i, subtreeEnd(i), k, depth);
      return true;
    }
  }
  return false;
}

void Model::moveIntoFolder(std::size_t from, std::size_t target) {
  // The target's subtree end counts the moved nodes when they lie inside it; the transplant
  // takes them out first either way.
  transplant(from, subtreeEnd(from), subtreeEnd(target), nodes[target].depth + 1);
}

// The node takes the depth of the one it lands before, so it can change folder without changing
// its place in the list. `before` must not lie inside the moved subtree.
void Model::moveInFrontOf(std::size_t from, std::size_t before) {
  const int depth = before < nodes.size() ? nodes[before].depth : 0;
  transplant(from, subtreeEnd(from), before, depth);
}

void Model::changeView(std::uintptr_t buffer, int from, int to) {
  for (Node& node : nodes) {
    if (!node.folder && node.buffer == buffer && node.view == from) {
      node.view = to;
      return;
    }
  }
}

void Model::followOpenDocuments(const std::vector<Entry>& open) {
  const auto find = [this](std::uintptr_t buffer, int view) {
    return std::find_if(nodes.begin(), nodes.end(), [&](const Node& node) {
      return !node.folder && node.buffer == buffer && node.view == view;
    });
  };
  const auto isOpen = [&open](const Node& node) {
    return std::any_of(open.begin(), open.end(), [&node](const Entry& entry) {
      return entry.buffer == node.buffer && entry.view == node.view;
    });
  };
  nodes.erase(std::remove_if(nodes.begin(), nodes.end(),
                             [&](const Node& node) { return !node.folder && !isOpen(node); }),
              nodes.end());
  for (const Entry& entry : open) {
    const auto has = find(entry.buffer, entry.view);
    if (has != nodes.end()) {
      has->name = entry.name;
      continue;
    }
    // Counts on views being only 0 and 1. The twin's copy keeps its depth and id, so both entries
    // sit in one folder and share an identity.
    const auto twin = find(entry.buffer, 1 - entry.view);
    if (twin != nodes.end()) {
      // Copied before the insert, which may move the list's storage and leave twin pointing
      // nowhere.
      Node copy = *twin;
      copy.view = entry.view;
      copy.name = entry.name;
      nodes.insert(twin + 1, copy);
    } else {
      nodes.push_back(Node{entry.name, false, entry.view, 0, entry.buffer, nextId_++});
    }
  }
}

std::optional<Place> Model::placeOf(std::uintptr_t buffer, int view) const {
  std::size_t at = nodes.size();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (!nodes[i].folder && nodes[i].buffer == buffer && nodes[i].view == view) at = i;
  }
  if (at == nodes.size() || nodes[at].depth == 0) return std::nullopt;
  Place place;
  const int own = nodes[at].depth;
  // The neighbour: the nearest node before it on its own level, unless its folder comes first.
  for (std::size_t k = at; k-- > 0;) {
    if (nodes[k].depth < own) break;
    if (nodes[k].depth == own) {
      place.neighbour = nodes[k].name;
      place.neighbourId = nodes[k].id;
      break;
    }
  }
  // The folder: the first node one level further up, walking back.
  for (std::size_t k = at; k-- > 0;) {
    if (nodes[k].depth < own) {
      place.folder = nodes[k].id;
      break;
    }
  }
  return place;
}

void Model::putBack(std::uintptr_t buffer, const Place& place) {
  std::size_t entry = nodes.size();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (!nodes[i].folder && nodes[i].buffer == buffer) entry = i;
  }
  if (entry == nodes.size()) return;
  // The folder by its identity; the entry itself is at the end of the root, never inside it.
  std::size_t folder = nodes.size();
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    if (nodes[k].folder && nodes[k].id == place.folder) folder = k;
  }
  if (folder == nodes.size()) return;
  const std::size_t begin = folder + 1;
  const std::size_t end = subtreeEnd(folder);
  if (!place.neighbour) {
    if (begin < end) moveInFrontOf(entry, begin);
    else moveIntoFolder(entry, folder);
    return;
  }
  // The sibling that is the neighbour, else the first carrying its name.
  std::size_t neighbour = end;
  // Steps from sibling to sibling, so a node deeper in a subfolder is not taken for the neighbour.
  // The name is tried only when no sibling has the id.
  for (std::size_t k = begin; k < end && neighbour == end; k = subtreeEnd(k)) {
    if (nodes[k].id == place.neighbourId) neighbour = k;
  }
  for (std::size_t k = begin; k < end && neighbour == end; k = subtreeEnd(k)) {
    if (nodes[k].name == *place.neighbour) neighbour = k;
  }
  if (neighbour == end) {
    moveIntoFolder(entry, folder);
    return;
  }
  const std::size_t next = subtreeEnd(neighbour);
  // With no sibling after the neighbour, the node at next lies outside the folder and would give
  // the entry the wrong depth, so the entry is appended to the folder instead.
  if (next < end) moveInFrontOf(entry, next);
  else moveIntoFolder(entry, folder);
}

std::string Model::describe() const {
  std::string text;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const Node& node = nodes[i];
    text += "\n  " + std::string(static_cast<std::size_t>(node.depth) * 2, ' ') + node.name +
            (node.folder ? "/" : node.view == 1 ? " (view 1)" : "") + " #" + std::to_string(i);
  }
  return text;
}

}  // namespace quorvel::soak
