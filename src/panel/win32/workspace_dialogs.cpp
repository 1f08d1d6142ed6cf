// The system's open and save dialogs for workspace files, filtered as the editor's own Project
// Panel filters them: workspace files first, then every file.
#include <windows.h>

#include <commdlg.h>

#include <string>

#include "host/win32/text.h"
#include "lang/win32/languages_win.h"
#include "panel/win32/workspace_commands.h"

namespace quorvel {
namespace {

// Room for the longest path the system accepts.
constexpr DWORD pathCapacity = 32768;

// "Workspace file\0*.xml\0All types\0*.*\0\0", the pairs the dialogs take.
std::wstring filterText() {
  std::wstring filter = toWide(pluginText("WORKSPACE_FILTER_FILES"));
  filter.append(L" (*.xml)", 9);
  filter.append(L"*.xml", 6);
  filter += toWide(pluginText("WORKSPACE_FILTER_ALL"));
  filter.append(L" (*.*)", 7);
  filter.append(L"*.*", 4);
  filter.push_back(L'\0');
  return filter;
}

OPENFILENAMEW dialogRecord(HWND owner, const std::wstring& filter, std::wstring& path) {
  OPENFILENAMEW record{};
  record.lStructSize = sizeof(record);
  record.hwndOwner = owner;
  record.lpstrFilter = filter.c_str();
  record.nFilterIndex = 1;
  record.lpstrFile = path.data();
  record.nMaxFile = pathCapacity;
  record.lpstrDefExt = L"xml";
  return record;
}

std::optional<std::wstring> chosenPath(BOOL chosen, std::wstring& path) {
  if (!chosen) return std::nullopt;
  path.resize(wcsnlen(path.c_str(), pathCapacity));
  return path;
}

class SystemWorkspaceDialogs final : public WorkspaceDialogs {
 public:
  std::optional<std::wstring> chooseExportPath(HWND owner, const std::wstring& suggestedName) override {
    const std::wstring filter = filterText();
    std::wstring path = suggestedName.substr(0, pathCapacity - 1);
    path.resize(pathCapacity);
    OPENFILENAMEW record = dialogRecord(owner, filter, path);
    record.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_EXPLORER;
    return chosenPath(GetSaveFileNameW(&record), path);
  }

  std::optional<std::wstring> chooseImportPath(HWND owner) override {
    const std::wstring filter = filterText();
    std::wstring path(pathCapacity, L'\0');
    OPENFILENAMEW record = dialogRecord(owner, filter, path);
    record.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_EXPLORER;
    return chosenPath(GetOpenFileNameW(&record), path);
  }
};

SystemWorkspaceDialogs systemDialogs;
WorkspaceDialogs* dialogsInForce = &systemDialogs;

}  // namespace

WorkspaceDialogs& workspaceDialogs() { return *dialogsInForce; }

void setWorkspaceDialogs(WorkspaceDialogs* dialogs) { dialogsInForce = dialogs != nullptr ? dialogs : &systemDialogs; }

}  // namespace quorvel
