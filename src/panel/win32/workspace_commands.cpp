#include "panel/win32/workspace_commands.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diagnostics/about_text.h"
#include "host/log.h"
#include "host/platform.h"
#include "host/win32/host_context.h"
#include "host/win32/text.h"
#include "lang/win32/languages_win.h"
#include "model/tree.h"
#include "model/tree_history.h"
#include "panel/win32/open_document.h"
#include "panel/win32/panel_state.h"
#include "panel/win32/tree_commands.h"
#include "panel/win32/tree_items.h"
#include "sync/workspace.h"
#include "sync/workspace_import.h"

namespace quorvel {
namespace {

void tellUser(const std::string& text) {
  userPrompts().warning(pluginText("IDM_PLUGIN_TITLE"), text);
}

// A name the file dialog can propose: the characters no file name may hold become "_".
std::wstring fileNameFor(const std::string& name) {
  std::wstring file = toWide(name);
  for (wchar_t& c : file) {
    if (c < 32 || std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos) c = L'_';
  }
  return file.empty() ? L"Workspace.xml" : file + L".xml";
}

WorkspaceTexts faultTexts() {
  WorkspaceTexts texts;
  texts.faultNotXml = pluginText("WORKSPACE_FAULT_NOT_XML");
  texts.faultTooDeep = pluginText("WORKSPACE_FAULT_TOO_DEEP");
  texts.faultNotWorkspace = pluginText("WORKSPACE_FAULT_NOT_WORKSPACE");
  texts.faultNoProject = pluginText("WORKSPACE_FAULT_NO_PROJECT");
  texts.faultNameMissing = pluginText("WORKSPACE_FAULT_NAME_MISSING");
  texts.faultLine = pluginText("WORKSPACE_FAULT_LINE");
  return texts;
}

struct OpenedFiles {
  std::map<std::string, OpenedEntry> entries;  // by the workspace's path
  std::optional<OpenedEntry> active;           // the entry of the document the editor shows now
};

// Opens each file in the current view, as the user's File > Open does, and answers the tree's
// entries they became; a file the editor did not open is added to failed.
OpenedFiles openFiles(const std::vector<std::string>& paths, std::vector<std::string>& failed) {
  OpenedFiles opened;
  // The tree follows each opening through the editor's notifications, as after any opening.
  const NotificationsHeard heard;
  for (const std::string& path : paths) {
    const OpenedFile file = openFileInEditor(path);
    const VFile* entry = file.entry;
    if (entry == nullptr) {
      failed.push_back(path);
      continue;
    }
    opened.entries[path] = OpenedEntry{entry->key, entry->view};
  }
  // Each new entry came in as its view's shown document; only the last one still is.
  const auto buffer = static_cast<std::uintptr_t>(sendToHost(npp::NPPM_GETCURRENTBUFFERID));
  const int view = currentScintillaView();
  std::set<std::pair<std::uint64_t, std::int32_t>> mine;
  for (const auto& [path, entry] : opened.entries) mine.insert({entry.key, entry.view});
  for (VFile* file : allFiles(vData.rootCoffer)) {
    if (mine.count({file->key, file->view}) == 0) continue;
    file->isActive = file->bufferId == buffer && file->view == view;
    if (file->isActive) opened.active = OpenedEntry{file->key, file->view};
  }
  return opened;
}

}  // namespace

void exportWorkspace(HWND tree, HTREEITEM folderItem) {
  // What the user chose to export, as it is now: the dialog's modal loop may see the tree change.
  Coffer folder;
  bool wholeTree = true;
  if (folderItem != nullptr) {
    const ItemReading read = readItem(tree, folderItem);
    const Coffer* found = isFolderImage(read.image) ? findFolderByOrder(vData.rootCoffer, read.data) : nullptr;
    if (found == nullptr) return;
    folder = *found;
    wholeTree = false;
  } else {
    folder = vData.rootCoffer;
  }
  const std::optional<std::wstring> chosen = workspaceDialogs().chooseExportPath(
      hostContext.host, wholeTree ? fileNameFor(pluginText("IDM_PLUGIN_TITLE")) : fileNameFor(folder.name));
  if (!chosen) return;
  const std::string path = toUtf8(*chosen);
  const std::string projectName = wholeTree ? rootProjectName(path) : folder.name;
  std::string error;
  if (!fileSystem().replaceFile(path, workspaceText(folder, projectName, path), error)) {
    debugLog("Workspace not written to [{}]: {}", path, error);
    tellUser(fillPlaceholders(pluginText("WORKSPACE_NOT_WRITTEN"), {path, error}));
    return;
  }
  debugLog("Workspace written to [{}]", path);
}

HTREEITEM importWorkspace() {
  const std::optional<std::wstring> chosen = workspaceDialogs().chooseImportPath(hostContext.host);
  if (!chosen) return nullptr;
  const std::string path = toUtf8(*chosen);
  const std::optional<std::string> text = fileSystem().readFile(path);
  if (!text) {
    tellUser(fillPlaceholders(pluginText("WORKSPACE_NOT_READ"), {path}));
    return nullptr;
  }
  WorkspaceReading reading = readWorkspace(*text, path);
  if (reading.fault != WorkspaceFault::none) {
    debugLog("Workspace [{}] refused at line {}", path, reading.line);
    tellUser(fillPlaceholders(pluginText("WORKSPACE_MALFORMED"),
                              {path, workspaceFaultText(reading.fault, reading.line, faultTexts())}));
    return nullptr;
  }

  std::vector<std::string> leftOut = leaveOutMissingFiles(reading.projects);
  TreeShape before = captureShape(vData.rootCoffer);
  const OpenedFiles opened = openFiles(workspaceFilesToOpen(reading.projects), leftOut);
  const TreeShape shape = importedShape(
      vData.rootCoffer, reading.projects,
      [&opened](const VFile& file) -> std::optional<OpenedEntry> {
        const auto found = opened.entries.find(file.path);
        if (found == opened.entries.end()) return std::nullopt;
        return found->second;
      },
      opened.active);
  reshapeTree(shape, std::move(before));
  debugLog("Workspace [{}] imported: {} documents", path, opened.entries.size());
  if (!leftOut.empty()) tellUser(namedFilesText(pluginText("WORKSPACE_LEFT_OUT"), leftOut));

  // The projects are the root's last folders now.
  const std::vector<VBase*> top = childrenSorted(vData.rootCoffer);
  const std::size_t projects = reading.projects.folderList.size();
  if (projects == 0 || top.size() < projects) return nullptr;
  return toItem(top[top.size() - projects]->treeItem);
}

}  // namespace quorvel
