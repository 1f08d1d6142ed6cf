/*
 * Copies the probe DLL into an editor copy's plugins folder, then finds a running editor's
 * message-only probe window by process id and queries it through WM_COPYDATA, whose result carries
 * the packed answer.
 */
#include "menu_probe_client.h"

#include <windows.h>

namespace quorvel::editor {

bool installMenuProbe(const EditorCopy& copy) {
  const std::wstring folder = copy.folder() + L"\\plugins\\QuorvelMenuProbe";
  // CreateDirectoryW makes one level only, so the plugins folder must exist already; a probe
  // folder that is already there is accepted.
  if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    return false;
  }
  return CopyFileW(windowsPath(QUORVEL_MENU_PROBE_DLL).c_str(),
                   (folder + L"\\QuorvelMenuProbe.dll").c_str(), FALSE) != 0;
}

std::optional<MenuProbeAnswer> askMenuProbe(const RunningEditor& editor, const std::wstring& item) {
  DWORD editorProcess = 0;
  GetWindowThreadProcessId(editor.window(), &editorProcess);
  // Other scenarios may run editors with probes of their own at the same time.
  HWND probe = nullptr;
  // Each pass resumes after the previous window; running out leaves probe null.
  while ((probe = FindWindowExW(HWND_MESSAGE, probe, menuProbeWindowClass, nullptr)) != nullptr) {
    DWORD owner = 0;
    GetWindowThreadProcessId(probe, &owner);
    if (owner == editorProcess) break;
  }
  if (probe == nullptr) return std::nullopt;
  COPYDATASTRUCT data{};
  data.dwData = menuProbeAskItem;
  // Size in bytes, without the terminating null: five characters give 10.
  data.cbData = static_cast<DWORD>(item.size() * sizeof(wchar_t));
  data.lpData = const_cast<wchar_t*>(item.data());
  DWORD_PTR answer = 0;
  // A timeout or failed send also yields nothing.
  if (!SendMessageTimeoutW(probe, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL,
                           10000, &answer)) {
    return std::nullopt;
  }
  const auto packed = static_cast<std::intptr_t>(answer);
  if (packed == menuProbeNotFound) return std::nullopt;
  return unpackMenuProbeAnswer(packed);
}

}  // namespace quorvel::editor
