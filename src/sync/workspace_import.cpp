/*
 * Builds the tree shape that an import leaves behind, and the texts of its messages. importedShape
 * first asks for the entry of each workspace document, then copies the current shape without those
 * entries and lets ProjectBuilder append the projects behind the copy. Shapes are flat pre-order
 * lists whose folders count their children, so a node dropped or added must also show in its
 * parent's count. An entry is told by key and view together. Documents and their entries are
 * matched by position alone, which ties filesInWalkOrder to ProjectBuilder's walk.
 */
#include "sync/workspace_import.h"

#include <set>
#include <unordered_set>
#include <utility>

#include "diagnostics/about_text.h"

namespace quorvel {
namespace {

using EntryId = std::pair<std::uint64_t, std::int32_t>;

// Copies the shape's children of one folder (count of them, from next on) without the taken
// entries; answers how many children the copy kept.
std::uint32_t copyWithout(const TreeShape& from, std::size_t& next, std::uint32_t count,
                          const std::set<EntryId>& taken, TreeShape& to) {
  std::uint32_t kept = 0;
  for (std::uint32_t i = 0; i < count && next < from.nodes.size(); ++i) {
    // The recursion shares next, which moves on even for a dropped node, so after a subfolder it
    // stands behind that whole subtree.
    ShapeNode node = from.nodes[next++];
    if (!node.folder) {
      if (taken.count({node.key, node.view}) != 0) continue;
      to.nodes.push_back(node);
      ++kept;
      continue;
    }
    // Names are gathered anew in the copy, so the index has to point there; the old index is then
    // read from the source node.
    node.nameIndex = static_cast<std::uint32_t>(to.folderNames.size());
    to.folderNames.push_back(from.folderNames.at(from.nodes[next - 1].nameIndex));
    const std::size_t at = to.nodes.size();
    to.nodes.push_back(node);
    // The count is known only once the subtree is copied: a folder of 3 files, one of them taken,
    // ends with 2. The node is reached by index because the recursion's push_backs may move the
    // nodes.
    to.nodes[at].childCount = copyWithout(from, next, node.childCount, taken, to);
    ++kept;
  }
  return kept;
}

class ProjectBuilder {
 public:
  ProjectBuilder(const std::vector<std::optional<OpenedEntry>>& entries, std::optional<OpenedEntry> active,
                 TreeShape& shape)
      : entries_(entries), active_(active), shape_(shape) {}

  // The folder's node and its subtree's; the entries' list runs in the same pre-order. Answers
  // whether the active entry is in the subtree.
  bool folder(Coffer& folder, bool expanded) {
    ShapeNode node;
    node.key = newNodeKey();
    node.folder = true;
    node.expanded = expanded;
    node.nameIndex = static_cast<std::uint32_t>(shape_.folderNames.size());
    shape_.folderNames.push_back(folder.name);
    const std::size_t at = shape_.nodes.size();
    shape_.nodes.push_back(node);
    std::uint32_t children = 0;
    bool holdsActive = false;
    for (VBase* child : childrenSorted(folder)) {
      if (auto* sub = dynamic_cast<Coffer*>(child)) {
        // The recursion has to stand left of the ||: with holdsActive first, a true value would
        // skip the subfolder, losing its nodes and leaving its slots in entries_ unread.
        holdsActive = this->folder(*sub, false) || holdsActive;
        ++children;
        continue;
      }
      // A document that was not opened uses up its slot too, or the ones after it would get their
      // neighbours' entries.
      const std::optional<OpenedEntry>& entry = entries_.at(nextFile_++);
      // A repeated entry is dropped before the active check, so only the folders around its first
      // place are expanded for it.
      if (!entry || !placed_.insert({entry->key, entry->view}).second) continue;
      if (active_ && active_->key == entry->key && active_->view == entry->view) holdsActive = true;
      ShapeNode file;
      file.key = entry->key;
      file.view = entry->view;
      shape_.nodes.push_back(file);
      ++children;
    }
    shape_.nodes[at].childCount = children;
    if (holdsActive) shape_.nodes[at].expanded = true;
    return holdsActive;
  }

 private:
  const std::vector<std::optional<OpenedEntry>>& entries_;
  std::optional<OpenedEntry> active_;
  TreeShape& shape_;
  // This position and placed_ run on from project to project, so one builder must serve the whole
  // import; an entry named in two projects lands in the first.
  std::size_t nextFile_ = 0;
  std::set<EntryId> placed_;
};

// The workspace's documents in the pre-order the project builder walks them.
void filesInWalkOrder(Coffer& folder, std::vector<const VFile*>& out) {
  for (VBase* child : childrenSorted(folder)) {
    if (auto* sub = dynamic_cast<Coffer*>(child)) {
      filesInWalkOrder(*sub, out);
    } else {
      out.push_back(static_cast<const VFile*>(child));
    }
  }
}

}  // namespace

TreeShape importedShape(const Coffer& root, const Coffer& projects, const OpenedEntryOf& entryOf,
                        std::optional<OpenedEntry> active) {
  // The reader's lists are read through childrenSorted, which wants them mutable; the copy keeps
  // the caller's projects as they are.
  Coffer workspace = projects;
  std::vector<const VFile*> files;
  filesInWalkOrder(workspace, files);
  std::vector<std::optional<OpenedEntry>> entries;
  entries.reserve(files.size());
  std::set<EntryId> taken;
  for (const VFile* file : files) {
    entries.push_back(entryOf(*file));
    if (entries.back()) taken.insert({entries.back()->key, entries.back()->view});
  }

  const TreeShape current = captureShape(root);
  TreeShape shape;
  shape.nodes.reserve(current.nodes.size() + files.size());
  std::size_t next = 0;
  // With 3 root nodes, one of them a taken file, and 2 projects, this gives 2 and the loop below
  // raises it to 4.
  shape.rootChildren = copyWithout(current, next, current.rootChildren, taken, shape);

  ProjectBuilder builder(entries, active, shape);
  // The projects must be the only children here: a file beside them would have a slot in entries
  // that this loop does not use up.
  for (VBase* child : childrenSorted(workspace)) {
    if (auto* project = dynamic_cast<Coffer*>(child)) {
      builder.folder(*project, true);
      ++shape.rootChildren;
    }
  }
  return shape;
}

std::vector<std::string> workspaceFilesToOpen(Coffer& projects) {
  std::vector<std::string> paths;
  std::unordered_set<std::string> seen;
  for (VBase* node : allNodesSorted(projects)) {
    // Paths are compared byte by byte, so two spellings that differ only in case both stay in the
    // list.
    if (dynamic_cast<VFile*>(node) != nullptr && seen.insert(node->path).second) paths.push_back(node->path);
  }
  return paths;
}

std::string workspaceFaultText(WorkspaceFault fault, std::int32_t line, const WorkspaceTexts& texts) {
  std::string reason;
  switch (fault) {
    case WorkspaceFault::none: return {};
    case WorkspaceFault::notXml: reason = texts.faultNotXml; break;
    case WorkspaceFault::tooDeep: reason = texts.faultTooDeep; break;
    case WorkspaceFault::notWorkspace: reason = texts.faultNotWorkspace; break;
    case WorkspaceFault::noProject: reason = texts.faultNoProject; break;
    case WorkspaceFault::nameMissing: reason = texts.faultNameMissing; break;
  }
  if (line > 0) reason += " (" + fillPlaceholders(texts.faultLine, {std::to_string(line)}) + ")";
  return reason;
}

std::string namedFilesText(const std::string& heading, const std::vector<std::string>& paths) {
  std::string text = heading;
  std::unordered_set<std::string> named;
  for (const std::string& path : paths) {
    // The break goes before the path, so the text has no trailing one, and an empty list gives the
    // heading alone.
    if (named.insert(path).second) text += "\n" + path;
  }
  return text;
}

}  // namespace quorvel
