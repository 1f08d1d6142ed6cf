// Files dropped on the tree: what the drop opens, and where the entries of the opened documents
// go. The input has three parts. The first builds a tree (repaired to a sound one, as the panel
// only ever works on one); the second is the drop: a byte picking the entry under the pointer,
// one for the edge, then one byte per document picking its entry; the third is the dropped
// paths, one a line, each after a kind character (f file, d folder, x cannot be opened).
//
// After the placement the tree is sound, holds the same nodes, and the placed entries keep the
// order they were given in: at a folder's end for a drop onto a folder, one run of siblings for a
// drop near an edge, nothing moved for a drop on a document's middle.
#include "fuzz_support.h"
#include "targets.h"
#include "tree_builder.h"

#include "model/integrity.h"
#include "panel/file_drop.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace quorvel::fuzz {
namespace {

constexpr std::size_t maxEntries = 64;

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

Coffer* holderOf(Coffer& folder, std::uint64_t key) {
  for (const VFile& file : folder.fileList) {
    if (file.key == key) return &folder;
  }
  for (Coffer& sub : folder.folderList) {
    if (Coffer* found = holderOf(sub, key)) return found;
  }
  return nullptr;
}

std::vector<std::uint64_t> childKeys(Coffer& folder) {
  std::vector<std::uint64_t> keys;
  for (const VBase* child : childrenSorted(folder)) keys.push_back(child->key);
  return keys;
}

std::set<std::uint64_t> allKeys(Coffer& root) {
  std::set<std::uint64_t> keys;
  for (const VBase* node : nodesOf(root)) keys.insert(node->key);
  return keys;
}

void checkPlacement(std::string_view treePart, std::string_view dropPart) {
  vData.rootCoffer = treeFromProgram(treePart, 16);
  vData.rootCoffer.order = -1;
  vData.treeView = nullptr;
  if (checkRootCofferJSON()) fixRootCofferJSON();
  std::vector<VBase*> nodes = allNodesSorted(vData.rootCoffer);
  std::vector<const VFile*> files;
  for (const VBase* node : nodes) {
    if (const auto* file = dynamic_cast<const VFile*>(node)) files.push_back(file);
  }
  if (nodes.empty() || files.empty() || dropPart.size() < 2) return;

  const VBase* target = nodes[static_cast<std::uint8_t>(dropPart[0]) % nodes.size()];
  DropAnchor anchor;
  anchor.targetKey = target->key;
  anchor.targetIsFolder = dynamic_cast<const Coffer*>(target) != nullptr;
  anchor.edge = static_cast<LineEdge>(static_cast<std::uint8_t>(dropPart[1]) % 3);
  std::vector<std::uint64_t> entries;
  for (std::size_t i = 2; i < dropPart.size() && entries.size() < maxEntries; ++i) {
    const std::uint64_t key = files[static_cast<std::uint8_t>(dropPart[i]) % files.size()]->key;
    if (std::find(entries.begin(), entries.end(), key) == entries.end()) entries.push_back(key);
  }
  const Coffer before = vData.rootCoffer;
  const std::set<std::uint64_t> keysBefore = allKeys(vData.rootCoffer);

  std::uint64_t previous = 0;
  for (std::uint64_t key : entries) {
    placeDroppedEntry(anchor, key, previous);
    previous = key;
  }
  sortTree(vData.rootCoffer);
  require(!checkRootCofferJSON(), "the placement left a tree the check finds broken");
  requireOrdersDense(vData.rootCoffer, "after the placement");
  require(allKeys(vData.rootCoffer) == keysBefore, "the placement lost or made a node");

  if (anchor.edge == LineEdge::none && !anchor.targetIsFolder) {
    require(treeDifference(before, vData.rootCoffer).empty(), "a drop on a document moved something");
    return;
  }
  if (entries.empty()) return;
  Coffer* holder = holderOf(vData.rootCoffer, entries.front());
  require(holder != nullptr, "a placed entry is in no folder");
  const std::vector<std::uint64_t> siblings = childKeys(*holder);
  if (anchor.edge == LineEdge::none) {
    require(holder->key == anchor.targetKey, "an entry dropped onto a folder is not in it");
    require(siblings.size() >= entries.size() &&
                std::equal(entries.begin(), entries.end(), siblings.end() - entries.size()),
            "the entries dropped onto a folder are not its last ones, in their order");
    return;
  }
  const auto first = std::find(siblings.begin(), siblings.end(), entries.front());
  require(static_cast<std::size_t>(siblings.end() - first) >= entries.size() &&
              std::equal(entries.begin(), entries.end(), first),
          "the entries dropped at an edge are not one run of siblings in their order");
}

void checkPlan(std::string_view pathsPart) {
  std::vector<DroppedPath> dropped;
  std::size_t at = 0;
  while (at < pathsPart.size()) {
    std::size_t end = pathsPart.find('\n', at);
    if (end == std::string_view::npos) end = pathsPart.size();
    const std::string_view line = pathsPart.substr(at, end - at);
    at = end + 1;
    if (line.empty()) continue;
    const DroppedKind kind = line[0] == 'd'   ? DroppedKind::folder
                             : line[0] == 'x' ? DroppedKind::unopenable
                                              : DroppedKind::file;
    dropped.push_back({std::string(line.substr(1)), kind});
  }
  const FileDropPlan plan = planFileDrop(dropped);
  using Outcome = FileDropPlan::Outcome;
  if (plan.outcome != Outcome::open) {
    const DroppedKind refusing =
        plan.outcome == Outcome::refuseFolders ? DroppedKind::folder : DroppedKind::unopenable;
    std::vector<std::string> named;
    for (const DroppedPath& path : dropped) {
      if (path.kind == refusing) named.push_back(path.path);
    }
    require(!named.empty() && plan.paths == named, "a refusal names other paths than its own");
    return;
  }
  // Every file once, at the place of its first mention.
  std::vector<std::string> expected;
  for (const DroppedPath& path : dropped) {
    require(path.kind == DroppedKind::file, "a drop with a folder or a closed file opens");
    const bool seen = std::any_of(expected.begin(), expected.end(), [&](const std::string& taken) {
      return sameIgnoringCase(taken, path.path);
    });
    if (!seen) expected.push_back(path.path);
  }
  require(plan.paths == expected, "the files to open are not each file once in the order given");
}

}  // namespace

void fileDrop(std::string_view input) {
  QuietLog quiet;
  const std::vector<std::string_view> parts = splitParts(input, 3);
  checkPlacement(parts[0], parts[1]);
  vData.rootCoffer = Coffer{};
  checkPlan(parts[2]);
}

}  // namespace quorvel::fuzz
