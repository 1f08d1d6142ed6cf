// panel_shots.exe: the stand-in editor with the panel showing a nested tree of edited, read-only
// and second-view entries, to look at the panel by eye and take the screenshots of the docs.
//
//   panel_shots.exe [--dark] [--drag] [--seconds N]
//
// --drag leaves a drag of todo.txt in progress, the pointer just below README.md: the drag
// image, the drop highlight and the insertion line.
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

#include "drag.h"
#include "host.h"
#include "settings_folder.h"
#include "stored_files.h"

using namespace quorvel::standin;
using nlohmann::json;

namespace {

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
  bool drag = false;
  int seconds = 0;
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; i < count; ++i) {
    if (std::wcscmp(args[i], L"--dark") == 0) dark = true;
    if (std::wcscmp(args[i], L"--drag") == 0) drag = true;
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

  const json src = storedFolder("src", 1,
                                json::array({storedFile(mainCpp, 2), storedFile(panelCpp, 3),
                                             storedFile(panelH, 4), storedFile(panelH, 5, 1)}),
                                json::array(), true);
  const json docs = storedFolder("docs", 6, json::array({storedFile(readme, 7)}), json::array(), true);
  const json project = storedFolder("Project", 0, json::array(), json::array({src, docs}), true);
  const json notes =
      storedFolder("Notes", 8, json::array({storedFile(todo, 9), storedFile(ideas, 10)}),
                   json::array(), true);
  settings.writeStorageFile(
      storedRoot(json::array({storedFile(untitled, 11)}), json::array({project, notes})).dump(4));
  settings.writeSessionFile(sessionXml({mainCpp, panelCpp, panelH, {readme, L"", true}, todo, ideas,
                                        {untitled, backup}},
                                       {panelH}));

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
  host.activate(host.findBuffer(panelH), mainView);  // the editor clones the current document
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

  if (drag && pressAndStartDrag(tree, findItem(tree, TVI_ROOT, L"todo.txt"))) {
    moveOnto(tree, findItem(tree, TVI_ROOT, L"README.md"), Spot::bottom);
  }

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
