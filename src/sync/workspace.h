// The editor's workspace files, the ones its Project Panel opens and saves: a folder of the tree
// written as one project, and a workspace read back as folders of the tree. A workspace is
// <NotepadPlus> holding <Project name="..."> elements, which hold <Folder name="..."> and
// <File name="..."> elements in tree order. File names are relative to the workspace file's
// folder when the file lies inside it, else absolute. All texts are UTF-8.
#pragma once

#include "model/tree.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// The folder a workspace's relative names start from: the workspace file's path without its last
// component; a drive's root keeps its backslash ("C:\").
std::string workspaceFolder(std::string_view workspacePath);

// A document's path as a workspace names it: relative to the workspace's folder when the path
// lies below it (case counts, as in the editor), else the path unchanged. The editor never
// writes "..\": a file outside the folder keeps its absolute path.
std::string workspaceFileName(std::string_view filePath, std::string_view workspacePath);

// The path a workspace's file name stands for. A relative name is joined to the workspace's
// folder; "." and ".." components and repeated backslashes are resolved in every name, as the
// editor's own full paths have them, so that a file already open is recognised by its path.
std::string workspaceFilePath(std::string_view name, std::string_view workspacePath);

// The name of the one project a whole-tree export writes: the workspace file's name without
// its extension, as the editor's panel shows a workspace by its file's name.
std::string rootProjectName(std::string_view workspacePath);

// The workspace text of one project named projectName holding what folder holds, in tree order.
// Documents without a file (untitled ones) are left out, and a file is written once: its entry
// in the other view names the same file. The layout is the editor's: four spaces per level, no
// XML declaration, CR LF line ends.
std::string workspaceText(const Coffer& folder, std::string_view projectName,
                          std::string_view workspacePath);

enum class WorkspaceFault {
  none,
  notXml,        // not well-formed XML, or empty
  tooDeep,       // nested deeper than the XML reader follows
  notWorkspace,  // no <NotepadPlus> element
  noProject,     // a <NotepadPlus> without any <Project>
  nameMissing,   // a <Project> or <Folder> without name, a <File> without a non-empty name
};

struct WorkspaceReading {
  WorkspaceFault fault = WorkspaceFault::none;
  std::int32_t line = 0;  // the line of the fault in the text, 0 when the reader cannot tell
  // One folder per <Project>, in the order of the text. Below it the orders are 0..N-1 in
  // pre-order, so the tree order of the text survives in the separate file and folder lists.
  // Empty when there is a fault: a workspace is taken whole or not at all.
  Coffer projects;
};

// Reads a workspace's text; workspacePath is where the workspace file lies, which relative
// names start from. Elements other than the ones above are ignored, with all they hold, as
// the editor ignores them. The files are not looked for on disk.
WorkspaceReading readWorkspace(std::string_view text, std::string_view workspacePath);

// Leaves out of what readWorkspace gave the documents whose file is known to be gone (asked
// through fileSystem(); a file that cannot be told, as on a share offline, stays) and numbers
// what stays 0..N-1 again in the same tree order. The paths left out, each once, in tree order.
std::vector<std::string> leaveOutMissingFiles(Coffer& projects);

}  // namespace quorvel
