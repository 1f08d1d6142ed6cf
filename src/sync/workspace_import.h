// What an imported workspace does to the tree, apart from opening its files: the tree's shape
// with the workspace's projects added at the end as folders holding the opened documents, and
// the texts that tell the user what could not be taken.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/tree.h"
#include "model/tree_history.h"
#include "sync/workspace.h"

namespace quorvel {

// The tree's entry a workspace's document ended up as once the editor opened it.
struct OpenedEntry {
  std::uint64_t key = 0;
  std::int32_t view = 0;
};

// The entry of a workspace's document (a file of `projects`), or nothing when it was not opened.
using OpenedEntryOf = std::function<std::optional<OpenedEntry>(const VFile& workspaceFile)>;

// The shape of root after the import: every node stays where it is, except the opened entries,
// which leave their places for new folders built like the projects, after the root's last
// node. A document the workspace names twice stays at its first place; folders keep their
// names and order even when nothing of theirs was opened. The projects are expanded and the
// folders inside them closed, except those on the way to the active document's entry, which
// the tree shows selected.
TreeShape importedShape(const Coffer& root, const Coffer& projects, const OpenedEntryOf& entryOf,
                        std::optional<OpenedEntry> active = std::nullopt);

// The workspace's documents in the order they are opened: tree order, each path once.
std::vector<std::string> workspaceFilesToOpen(Coffer& projects);

// The texts of the import's messages, in the user's language.
struct WorkspaceTexts {
  std::string faultNotXml;
  std::string faultTooDeep;
  std::string faultNotWorkspace;
  std::string faultNoProject;
  std::string faultNameMissing;
  std::string faultLine;  // "line {0}"
};

// Why a workspace was refused, with the line of the fault when the reader knows it.
std::string workspaceFaultText(WorkspaceFault fault, std::int32_t line, const WorkspaceTexts& texts);

// The files named once each, one a line, after the message's first line.
std::string namedFilesText(const std::string& heading, const std::vector<std::string>& paths);

}  // namespace quorvel
