// The editor's workspace files: any bytes give either a fault and nothing, or folders numbered in
// tree order whose documents have full, resolved paths; and each project read, written again
// and read back, gives the same folders and files (less what the writer leaves out on purpose).
// An input of two parts holds the workspace file's path first, then its text.
#include "fuzz_support.h"
#include "targets.h"

#include "sync/names.h"
#include "sync/workspace.h"
#include "sync/workspace_import.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace quorvel::fuzz {
namespace {

constexpr std::string_view defaultWorkspacePath = "C:\\Users\\me\\work\\notes.workspace";

// One line per node in tree order; files is the set of paths already listed when repeats and
// documents without a file are to be left out, as the writer leaves them out.
void describe(const Coffer& folder, const std::string& indent, std::unordered_set<std::string>* files,
              std::string& out) {
  std::vector<const VBase*> nodes;
  for (const VFile& file : folder.fileList) nodes.push_back(&file);
  for (const Coffer& sub : folder.folderList) nodes.push_back(&sub);
  // Insertion sort keeps this independent of the writer's own ordering.
  for (std::size_t i = 1; i < nodes.size(); ++i) {
    for (std::size_t j = i; j > 0 && nodes[j - 1]->order > nodes[j]->order; --j) std::swap(nodes[j - 1], nodes[j]);
  }
  for (const VBase* node : nodes) {
    if (const auto* sub = dynamic_cast<const Coffer*>(node)) {
      out += indent + "folder " + sub->name + "\n";
      describe(*sub, indent + " ", files, out);
      continue;
    }
    if (files != nullptr) {
      if (node->path.find('\\') == std::string::npos || !files->insert(node->path).second) continue;
    }
    out += indent + "file " + node->path + "\n";
  }
}

bool hasUnresolvedPart(const std::string& path) {
  // What follows the drive or share: no empty, "." or ".." component may remain.
  const std::size_t start = path.size() >= 3 && path[1] == ':' && path[2] == '\\' ? 3 : 0;
  if (start == 0) return false;  // shares, root-relative and relative paths are checked by their parts alone
  std::size_t from = start;
  while (from <= path.size()) {
    std::size_t end = path.find('\\', from);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(from, end - from);
    if (part == "." || part == ".." || (part.empty() && end != path.size())) return true;
    from = end + 1;
  }
  return false;
}

// The import's shape on a small tree that holds an entry of every second document the workspace
// names (the others the editor "did not open"): the tree keeps its own nodes, gains one folder per
// project, holds every opened entry once, and opens the folders on the way to the last one.
void checkImport(const WorkspaceReading& reading) {
  Coffer projects = reading.projects;
  const std::vector<std::string> paths = workspaceFilesToOpen(projects);
  Coffer root;
  root.order = -1;
  Coffer kept;
  kept.name = "Kept";
  kept.order = 0;
  VFile inside;
  inside.path = "C:\\kept\\inside.txt";
  inside.order = 1;
  kept.fileList.push_back(inside);
  root.folderList.push_back(kept);
  std::map<std::string, OpenedEntry> opened;
  std::int32_t order = 2;
  for (std::size_t i = 0; i < paths.size(); i += 2) {
    VFile entry;
    entry.path = paths[i];
    entry.order = order++;
    opened[paths[i]] = {entry.key, 0};
    root.fileList.push_back(entry);
  }
  std::optional<OpenedEntry> active;
  if (!opened.empty()) active = opened.at(paths[(paths.size() - 1) / 2 * 2]);
  const TreeShape shape = importedShape(
      root, reading.projects,
      [&opened](const VFile& file) -> std::optional<OpenedEntry> {
        const auto found = opened.find(file.path);
        return found == opened.end() ? std::nullopt : std::optional<OpenedEntry>(found->second);
      },
      active);
  applyShape(root, shape);
  requireOrdersDense(root, "imported");
  require(root.folderList.size() == 1 + reading.projects.folderList.size(), "not one folder per project");
  require(root.fileList.empty(), "an opened document outside its project");
  std::map<std::uint64_t, int> seen;
  for (VFile* file : allFiles(root)) ++seen[file->key];
  require(seen[inside.key] == 1, "the tree's own entry went");
  for (const auto& [path, entry] : opened) require(seen[entry.key] == 1, "an opened entry not once: " + path);
  require(allFiles(root).size() == opened.size() + 1, "entries came or went");
  if (active) {
    for (Coffer* folder : allFolders(root)) {
      const bool holds = std::any_of(folder->fileList.begin(), folder->fileList.end(),
                                     [&](const VFile& file) { return file.key == active->key; });
      if (holds) require(folder->isExpanded, "the shown document's folder is closed");
    }
  }
}

}  // namespace

void workspaceFile(std::string_view input) {
  QuietLog quiet;
  const std::vector<std::string_view> parts = splitParts(input, 2);
  const bool pathGiven = !parts[1].empty();
  const std::string_view text = pathGiven ? parts[1] : input;
  // A workspace file is always named by a full path (a drive's or a share's), which holds no
  // NUL; a relative one would make the relative names of the text relative too.
  const std::string_view given = parts[0];
  const bool fullPath = ((given.size() >= 3 && given[1] == ':' && given[2] == '\\') ||
                         (given.size() >= 2 && given[0] == '\\' && given[1] == '\\')) &&
                        given.find('\0') == std::string_view::npos;
  const std::string_view workspacePath = pathGiven && fullPath ? given : defaultWorkspacePath;

  const WorkspaceReading reading = readWorkspace(text, workspacePath);
  require(reading.projects.order == -1, "the holder of the projects is not numbered as a root");
  require(reading.projects.fileList.empty(), "a document outside every project");
  if (reading.fault != WorkspaceFault::none) {
    require(reading.projects.folderList.empty(), "a fault with a partial result");
    return;
  }
  require(reading.line == 0, "a line without a fault");
  requireOrdersDense(reading.projects, "read");

  std::vector<const Coffer*> open{&reading.projects};
  while (!open.empty()) {
    const Coffer* folder = open.back();
    open.pop_back();
    for (const Coffer& sub : folder->folderList) open.push_back(&sub);
    for (const VFile& file : folder->fileList) {
      require(file.name == nameAfterLastSeparator(file.path), "a document not named after its file");
      require(!hasUnresolvedPart(file.path), "an unresolved path: " + file.path);
    }
  }

  checkImport(reading);

  for (const Coffer& project : reading.projects.folderList) {
    const std::string written = workspaceText(project, project.name, workspacePath);
    const WorkspaceReading again = readWorkspace(written, workspacePath);
    require(again.fault == WorkspaceFault::none, "the writer's text is refused:\n" + written);
    require(again.projects.folderList.size() == 1, "the writer's text holds another number of projects");
    std::string expected = "folder " + project.name + "\n";
    std::unordered_set<std::string> listed;
    describe(project, " ", &listed, expected);
    std::string got;
    describe(again.projects, "", nullptr, got);
    require(got == expected, "read back differs:\n" + got + "instead of\n" + expected);
  }
}

}  // namespace quorvel::fuzz
