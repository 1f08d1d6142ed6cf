// The editor's workspace files through the panel's menus: a folder or the whole tree written as
// a workspace its Project Panel opens, and a workspace read back as folders at the tree's end.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <optional>
#include <string>

namespace quorvel {

// Where a workspace is written to or read from; the system's file dialogs, or a test's answers.
class WorkspaceDialogs {
 public:
  virtual ~WorkspaceDialogs() = default;
  // The file to write, suggestedName proposed; nothing when the user cancelled.
  virtual std::optional<std::wstring> chooseExportPath(HWND owner, const std::wstring& suggestedName) = 0;
  // An existing file to read; nothing when the user cancelled.
  virtual std::optional<std::wstring> chooseImportPath(HWND owner) = 0;
};

// The dialogs in force; never null (the system's by default).
WorkspaceDialogs& workspaceDialogs();
// Installs dialogs (not owned) in place of the system's; null puts the system's back.
void setWorkspaceDialogs(WorkspaceDialogs* dialogs);

// The folder of the item (or, for a null item, the whole tree) written as a workspace file the
// user chooses. A failed write is reported and leaves an existing file as it was.
void exportWorkspace(HWND tree, HTREEITEM folderItem);

// A workspace file the user chooses, its projects opened as folders at the end of the tree: one
// step of the history. Answers the item of the first new folder, null when nothing was imported.
HTREEITEM importWorkspace();

}  // namespace quorvel
