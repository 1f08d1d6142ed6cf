// quorvel_standin.exe: the stand-in editor with the plugin loaded and a few documents open, to
// look at the panel by eye (under Xvfb: `import -window root shot.png`).
//
//   quorvel_standin.exe [--show-panel] [--seconds N] [--dll PATH] [--no-sample-tree]
//
// --show-panel runs the plugin's first command (the panel) once the editor is ready; --seconds
// closes the editor (with its shutdown notifications) after N seconds; --no-sample-tree starts
// without the stored tree that nests some documents in folders.
#include <windows.h>
#include <shellapi.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "host.h"
#include "settings_folder.h"
#include "stored_files.h"

using namespace quorvel::standin;
using nlohmann::json;

namespace {

struct Options {
  bool showPanel = false;
  bool sampleTree = true;
  int seconds = 0;
  std::wstring dll = defaultPluginPath();
};

Options parse() {
  Options options;
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; i < count; ++i) {
    std::wstring arg = args[i];
    if (arg == L"--show-panel") {
      options.showPanel = true;
    } else if (arg == L"--no-sample-tree") {
      options.sampleTree = false;
    } else if (arg == L"--seconds" && i + 1 < count) {
      options.seconds = _wtoi(args[++i]);
    } else if (arg == L"--dll" && i + 1 < count) {
      options.dll = args[++i];
    } else {
      std::fwprintf(stderr, L"unknown option %ls\n", arg.c_str());
    }
  }
  LocalFree(args);
  return options;
}

}  // namespace

int main() {
  Options options = parse();
  SettingsFolder settings;
  std::wstring readme = settings.createDocument(L"README.md", "# Sample\n");
  std::wstring mainCpp = settings.createDocument(L"src\\main.cpp", "int main() {}\n");
  std::wstring utilH = settings.createDocument(L"src\\util.h", "#pragma once\n");
  std::wstring todo = settings.createDocument(L"notes\\todo.txt", "- look at the panel\n");
  std::wstring ideas = settings.createDocument(L"notes\\ideas.txt", "- more folders\n");

  // The editor's session of the last run names the documents that are open again now.
  settings.writeSessionFile(sessionXml({readme, mainCpp, utilH, todo, ideas}, {utilH}));

  if (options.sampleTree) {
    const json sources = storedFolder(
        "Sources", 1,
        json::array({storedFile(mainCpp, 2), storedFile(utilH, 3), storedFile(utilH, 4, 1)}),
        json::array(), true);
    const json notes = storedFolder(
        "Notes", 5, json::array({storedFile(todo, 6), storedFile(ideas, 7)}), json::array(), true);
    settings.writeStorageFile(
        storedRoot(json::array({storedFile(readme, 0)}), json::array({sources, notes})).dump(4));
  }

  Host host(settings);
  if (!host.load(options.dll, false)) {
    std::fprintf(stderr, "cannot load the plugin: %s\n", host.loadError().c_str());
    return 1;
  }
  for (const std::wstring& path : {readme, mainCpp, utilH, todo, ideas}) host.openFile(path, mainView);
  // The editor clones the current document; then File > New back in the main view.
  host.activate(host.findBuffer(utilH), mainView);
  host.cloneToOtherView(host.findBuffer(utilH), mainView);
  host.switchView(mainView);
  host.newFile();
  host.sendReady();
  if (options.showPanel) host.runCommand(0);

  if (options.seconds > 0) {
    static HWND target = host.window();
    SetTimer(nullptr, 0, static_cast<UINT>(options.seconds) * 1000,
             [](HWND, UINT, UINT_PTR, DWORD) { PostMessageW(target, WM_CLOSE, 0, 0); });
  }
  MSG message;
  while (host.window() != nullptr && GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
