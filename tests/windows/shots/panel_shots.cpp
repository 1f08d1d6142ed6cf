// panel_shots.exe: the stand-in editor with the panel showing a nested tree of edited, read-only
// and second-view entries, to look at the panel by eye in the stand-in (the docs' pictures come
// from the real editor: scripts/take-screenshots.sh).
//
//   panel_shots.exe [--dark] [--turkish] [--seconds N] [--scene panel|folders|report]
//                   [--rename] [--menu file|folder|panel] [--drag] [--find TEXT]
//
// --drag leaves a drag of todo.txt in progress, the pointer just below README.md: the drag
// image, the drop highlight and the insertion line.
//
//   panel      the sample tree (the default)
//   folders    the same tree with the folder "src" collapsed, as the storage file remembers it
//   report     a stored tree whose numbering is broken: the corruption report dialog at first show
//   settings   the settings dialog over the editor, as the Plugins menu opens it
//   about      the about dialog likewise
//   --turkish  the editor set to Turkish, so the plugin takes its built-in Turkish texts
//   --rename   the rename dialog over the panel for the folder "Notes", as its menu opens it
//   --menu     a right click on main.cpp, on the folder "Notes" or on the empty space below
//   --find     the find box opened with Ctrl+F in the tree and TEXT typed into it
//
// Prints the screen rectangles a script crops a capture of the screen (`import -window root`) to,
// once they are shown: "window x y width height" (the editor), "panel ..." (the docked panel
// with its caption) and, for the report, "dialog ..." (its client area: without a window
// manager, Xvfb shows no caption).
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

void printRect(const char* what, HWND window, bool clientArea = false) {
  RECT area{};
  if (clientArea) {
    GetClientRect(window, &area);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&area), 2);
  } else {
    GetWindowRect(window, &area);
  }
  std::printf("%s %ld %ld %ld %ld\n", what, area.left, area.top, area.right - area.left,
              area.bottom - area.top);
  std::fflush(stdout);
}

HWND hostWindow = nullptr;
Host* shownHost = nullptr;
int dialogCommand = 0;

// From the message loop, as a click in the Plugins menu runs it.
void CALLBACK runDialogCommand(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  shownHost->runCommand(dialogCommand);
}
HWND reportDialog = nullptr;

BOOL CALLBACK findReportDialog(HWND window, LPARAM) {
  wchar_t className[32] = {};
  GetClassNameW(window, className, 32);
  if (IsWindowVisible(window) && std::wcscmp(className, L"#32770") == 0 &&
      GetWindow(window, GW_OWNER) == hostWindow) {
    reportDialog = window;
    return FALSE;
  }
  return TRUE;
}

// Runs inside the report dialog's modal loop, which dispatches thread timers too.
void CALLBACK showReportDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  EnumThreadWindows(GetCurrentThreadId(), findReportDialog, 0);
  if (reportDialog == nullptr) return;
  KillTimer(nullptr, timer);
  printRect("dialog", reportDialog, true);
}

void CALLBACK closeEverything(HWND, UINT, UINT_PTR, DWORD) {
  EndMenu();
  if (reportDialog != nullptr && IsWindow(reportDialog)) {
    PostMessageW(reportDialog, WM_COMMAND, IDCANCEL, 0);
    reportDialog = nullptr;
    return;  // the next tick closes the editor, once the modal loop has ended
  }
  PostMessageW(hostWindow, WM_CLOSE, 0, 0);
}

}  // namespace

int main() {
  bool dark = false;
  bool turkish = false;
  bool rename = false;
  std::wstring menu;
  bool drag = false;
  std::wstring find;
  int seconds = 0;
  std::wstring scene = L"panel";
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; i < count; ++i) {
    if (std::wcscmp(args[i], L"--dark") == 0) dark = true;
    if (std::wcscmp(args[i], L"--turkish") == 0) turkish = true;
    if (std::wcscmp(args[i], L"--rename") == 0) rename = true;
    if (std::wcscmp(args[i], L"--menu") == 0 && i + 1 < count) menu = args[++i];
    if (std::wcscmp(args[i], L"--drag") == 0) drag = true;
    if (std::wcscmp(args[i], L"--find") == 0 && i + 1 < count) find = args[++i];
    if (std::wcscmp(args[i], L"--seconds") == 0 && i + 1 < count) seconds = _wtoi(args[++i]);
    if (std::wcscmp(args[i], L"--scene") == 0 && i + 1 < count) scene = args[++i];
  }
  LocalFree(args);
  const bool dialogScene = scene == L"settings" || scene == L"about";
  if (scene != L"panel" && scene != L"folders" && scene != L"report" && !dialogScene) {
    std::fprintf(stderr, "unknown scene\n");
    return 2;
  }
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
                                json::array(), scene != L"folders");
  const json docs = storedFolder("docs", 6, json::array({storedFile(readme, 7)}), json::array(), true);
  const json project = storedFolder("Project", 0, json::array(), json::array({src, docs}), true);
  // The report's tree: two entries claim number 9, as a hand-edited file may.
  const int ideasOrder = scene == L"report" ? 9 : 10;
  const json notes =
      storedFolder("Notes", 8, json::array({storedFile(todo, 9), storedFile(ideas, ideasOrder)}),
                   json::array(), true);
  settings.writeStorageFile(
      storedRoot(json::array({storedFile(untitled, 11)}), json::array({project, notes})).dump(4));
  settings.writeSessionFile(sessionXml({mainCpp, panelCpp, panelH, {readme, L"", true}, todo, ideas,
                                        {untitled, backup}},
                                       {panelH}));

  Host host(settings);
  hostWindow = host.window();
  if (turkish) host.setNativeLanguageFileName("turkish.xml");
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
  // With src collapsed, the active document lies outside it: selecting one inside would open it.
  const std::wstring& chosen = scene == L"folders" ? readme : mainCpp;
  host.activate(host.findBuffer(chosen), mainView);
  host.sendReady();
  printRect("window", host.window());
  if (seconds > 0) SetTimer(nullptr, 0, static_cast<UINT>(seconds) * 1000, closeEverything);
  if (scene == L"report" || dialogScene) SetTimer(nullptr, 0, 200, showReportDialog);
  if (dialogScene) {
    shownHost = &host;
    dialogCommand = scene == L"settings" ? 1 : 5;
    SetTimer(nullptr, 0, 500, runDialogCommand);
  }
  host.runCommand(0);
  // Typing in panel.cpp; the editor reports the save point for its current document.
  if (scene != L"folders") {
    host.activate(host.findBuffer(panelCpp), mainView);
    host.setSavePoint(host.findBuffer(panelCpp), false);
  }

  HWND panel = host.panel();
  HWND tree = panel != nullptr ? GetDlgItem(panel, 1023) : nullptr;
  if (tree == nullptr) {
    std::fprintf(stderr, "no panel\n");
    return 1;
  }
  // The user clicks main.cpp (README.md) and rests the mouse on todo.txt.
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET,
               reinterpret_cast<LPARAM>(findItem(tree, TVI_ROOT, scene == L"folders" ? L"README.md" : L"main.cpp")));
  HTREEITEM hover = findItem(tree, TVI_ROOT, L"todo.txt");
  RECT row{};
  std::memcpy(&row, &hover, sizeof(hover));
  SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&row));
  SendMessageW(tree, WM_MOUSEMOVE, 0, MAKELPARAM(row.left + 4, (row.top + row.bottom) / 2));

  if (drag && pressAndStartDrag(tree, findItem(tree, TVI_ROOT, L"todo.txt"))) {
    moveOnto(tree, findItem(tree, TVI_ROOT, L"README.md"), Spot::bottom);
  }
  printRect("panel", GetParent(panel));
  if (rename) {
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET,
                 reinterpret_cast<LPARAM>(findItem(tree, TVI_ROOT, L"Notes")));
    PostMessageW(panel, WM_COMMAND, MAKEWPARAM(40103, 0), 0);  // the folder menu's Rename
  }
  if (!find.empty()) {
    SetFocus(tree);
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    SendMessageW(tree, WM_KEYDOWN, 'F', 1);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    for (wchar_t c : find) SendMessageW(GetFocus(), WM_CHAR, c, 1);
  }
  if (!menu.empty()) {
    // A right click as the mouse makes it: the button goes down and up over the point.
    POINT at{20, 0};
    if (menu == L"panel") {
      RECT client{};
      GetClientRect(tree, &client);
      at.y = client.bottom - 10;
    } else {
      HTREEITEM target = findItem(tree, TVI_ROOT, menu == L"folder" ? L"Notes" : L"main.cpp");
      RECT text{};
      std::memcpy(&text, &target, sizeof(target));
      SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&text));
      at = {(text.left + text.right) / 2, (text.top + text.bottom) / 2};
    }
    POINT screen = at;
    ClientToScreen(tree, &screen);
    SetCursorPos(screen.x, screen.y);
    PostMessageW(tree, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageW(tree, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  }
  MSG message;
  while (host.window() != nullptr && GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
