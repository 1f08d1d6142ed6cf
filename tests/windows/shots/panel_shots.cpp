// panel_shots.exe: the stand-in editor with the panel showing a nested tree of edited, read-only
// and second-view entries, to look at the panel by eye and take the screenshots of the docs.
//
//   panel_shots.exe [--dark] [--seconds N]
//
// Prints the panel's screen rectangle ("panel x y width height") once it is shown, so a script
// can crop a capture of the screen (`import -window root`) to it.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host.h"
#include "settings_folder.h"

using namespace quorvel::standin;
using nlohmann::json;

namespace {

std::string utf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, result.data(), size, nullptr, nullptr);
  return result;
}

std::wstring nameOf(const std::wstring& path) { return path.substr(path.find_last_of(L'\\') + 1); }

json file(const std::wstring& path, int order, int view = 0) {
  return {{"backupFilePath", ""}, {"isActive", false}, {"isEdited", false},
          {"isReadOnly", false},  {"name", utf8(nameOf(path))}, {"order", order},
          {"path", utf8(path)},   {"session", 0},      {"view", view}};
}

json folder(const char* name, int order, json files, json folders = json::array()) {
  return {{"fileList", std::move(files)}, {"folderList", std::move(folders)}, {"isExpanded", true},
          {"name", name}, {"order", order}, {"path", ""}};
}

std::string sessionFile(const std::wstring& path, const std::wstring& backup = L"",
                        bool readOnly = false) {
  return "            <File filename=\"" + utf8(path) + "\" backupFilePath=\"" + utf8(backup) +
         "\" userReadOnly=\"" + (readOnly ? "yes" : "no") + "\" />\r\n";
}

HTREEITEM findItem(HWND tree, HTREEITEM parent, const std::wstring& text) {
  for (auto item = reinterpret_cast<HTREEITEM>(
           SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(parent)));
       item != nullptr; item = reinterpret_cast<HTREEITEM>(SendMessageW(
                            tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
    wchar_t buffer[260] = {};
    TVITEMW read{};
    read.mask = TVIF_TEXT;
    read.hItem = item;
    read.pszText = buffer;
    read.cchTextMax = 260;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read));
    if (text == buffer) return item;
    if (HTREEITEM inside = findItem(tree, item, text)) return inside;
  }
  return nullptr;
}

}  // namespace

int main() {
  bool dark = false;
  int seconds = 0;
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; i < count; ++i) {
    if (std::wcscmp(args[i], L"--dark") == 0) dark = true;
    if (std::wcscmp(args[i], L"--seconds") == 0 && i + 1 < count) seconds = _wtoi(args[++i]);
  }
  LocalFree(args);
  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);

  SettingsFolder settings;
  const std::wstring mainCpp = settings.createDocument(L"src\\main.cpp", "int main() {}\n");
  const std::wstring panelCpp = settings.createDocument(L"src\\panel.cpp", "// panel\n");
  const std::wstring panelH = settings.createDocument(L"src\\panel.h", "#pragma once\n");
  const std::wstring readme = settings.createDocument(L"docs\\README.md", "# Sample\n");
  const std::wstring todo = settings.createDocument(L"notes\\todo.txt", "- look\n");
  const std::wstring ideas =
      settings.createDocument(L"notes\\ideas for the next release.txt", "- more\n");
  const std::wstring untitled = L"new 1";
  const std::wstring backup = settings.root() + L"\\backup\\new 1@2024-06-11_101500";

  settings.writeStorageFile(
      json{{"fileList", json::array({file(untitled, 11)})},
           {"folderList",
            json::array({folder("Project", 0, json::array(),
                                json::array({folder("src", 1,
                                                    json::array({file(mainCpp, 2), file(panelCpp, 3),
                                                                 file(panelH, 4), file(panelH, 5, 1)})),
                                             folder("docs", 6, json::array({file(readme, 7)}))})),
                         folder("Notes", 8, json::array({file(todo, 9), file(ideas, 10)}))})},
           {"isExpanded", false}, {"name", ""}, {"order", -1}, {"path", ""}}
          .dump(4));
  std::string session =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<NotepadPlus>\r\n"
      "    <Session activeView=\"0\">\r\n        <mainView activeIndex=\"0\">\r\n";
  session += sessionFile(mainCpp) + sessionFile(panelCpp) + sessionFile(panelH) +
             sessionFile(readme, L"", true) + sessionFile(todo) + sessionFile(ideas) +
             sessionFile(untitled, backup);
  session += "        </mainView>\r\n        <subView activeIndex=\"0\">\r\n" + sessionFile(panelH) +
             "        </subView>\r\n    </Session>\r\n</NotepadPlus>\r\n";
  settings.writeSessionFile(session);

  Host host(settings);
  host.setDarkMode(dark);
  const COLORREF text = dark ? RGB(224, 226, 228) : RGB(0, 0, 0);
  const COLORREF back = dark ? RGB(41, 49, 52) : RGB(255, 255, 255);
  host.setViewColours(mainView, text, back);
  host.setViewColours(secondView, text, back);
  if (!host.load(defaultPluginPath(), false)) {
    std::fprintf(stderr, "cannot load the plugin: %s\n", host.loadError().c_str());
    return 1;
  }
  for (const std::wstring& path : {mainCpp, panelCpp, panelH, readme, todo, ideas, untitled}) {
    host.openFile(path, mainView);
  }
  host.cloneToOtherView(host.findBuffer(panelH), mainView);
  host.activate(host.findBuffer(mainCpp), mainView);
  host.sendReady();
  host.runCommand(0);
  // Typing in panel.cpp; the editor reports the save point for its current document.
  host.activate(host.findBuffer(panelCpp), mainView);
  host.setSavePoint(host.findBuffer(panelCpp), false);

  HWND panel = host.panel();
  HWND tree = panel != nullptr ? GetDlgItem(panel, 1023) : nullptr;
  if (tree == nullptr) {
    std::fprintf(stderr, "no panel\n");
    return 1;
  }
  // The user clicks main.cpp and rests the mouse on todo.txt.
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET,
               reinterpret_cast<LPARAM>(findItem(tree, TVI_ROOT, L"main.cpp")));
  HTREEITEM hover = findItem(tree, TVI_ROOT, L"todo.txt");
  RECT row{};
  std::memcpy(&row, &hover, sizeof(hover));
  SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&row));
  SendMessageW(tree, WM_MOUSEMOVE, 0, MAKELPARAM(row.left + 4, (row.top + row.bottom) / 2));

  RECT area{};
  GetWindowRect(GetParent(panel), &area);
  std::printf("panel %ld %ld %ld %ld\n", area.left, area.top, area.right - area.left,
              area.bottom - area.top);
  std::fflush(stdout);

  if (seconds > 0) {
    static HWND target = host.window();
    SetTimer(nullptr, 0, static_cast<UINT>(seconds) * 1000,
             [](HWND, UINT, UINT_PTR, DWORD) { PostMessageW(target, WM_CLOSE, 0, 0); });
  }
  MSG message;
  while (host.window() != nullptr && GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
