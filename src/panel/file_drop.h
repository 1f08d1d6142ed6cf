// Files dropped on the tree from the system's file manager: which of them are opened, and where
// the entries of the opened documents go. The places follow the rules of an entry's drop: onto a
// folder is the end of that folder, near an entry's edge is before or after it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/moves.h"
#include "panel/drop_rules.h"

namespace quorvel {

enum class DroppedKind { file, folder, unopenable };

struct DroppedPath {
  std::string path;  // UTF-8, as the shell handed it
  DroppedKind kind = DroppedKind::file;
};

// What a drop does. A folder among the dropped paths refuses the whole drop (the editor's own
// window opens a dropped folder as a workspace, never its files, and refuses a drop that mixes
// files and folders); so does a file that cannot be opened. Only an open drop opens anything.
struct FileDropPlan {
  enum class Outcome { open, refuseFolders, refuseUnopenable } outcome = Outcome::open;
  // The files to open, in the order given and each once; or the paths that refuse the drop.
  std::vector<std::string> paths;
};

FileDropPlan planFileDrop(const std::vector<DroppedPath>& dropped);

// The place the pointer named, held by the target's node key: opening the files renumbers the
// tree (and may put a reopened document back into its folder) before any entry moves.
struct DropAnchor {
  std::uint64_t targetKey = 0;  // 0: the drop was on no entry
  bool targetIsFolder = false;
  LineEdge edge = LineEdge::none;
};

// Moves the entry with entryKey (a document's entry) to its place in the drop, on
// vData.rootCoffer. previousKey is the entry placed just before it in the same drop, 0 for the
// first: the first goes where an entry's drop would put it, each later one right after the one
// before it (or, onto a folder, at that folder's end), so the entries keep the order given.
MovePlan placeDroppedEntry(const DropAnchor& anchor, std::uint64_t entryKey,
                           std::uint64_t previousKey);

// The message text with {0} replaced by the names, one per line.
std::string namedInText(const std::string& text, const std::vector<std::string>& names);

}  // namespace quorvel
