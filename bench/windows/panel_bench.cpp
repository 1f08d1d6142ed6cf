// quorvel_panel_bench.exe: how long the panel takes to appear, and a document to open and close,
// with 1,000 and 10,000 documents, through the editor stand-in with Quorvel.dll loaded.
//
//   quorvel_panel_bench.exe [--runs N] [--documents N]
//
// Each size gets a stored tree of folders holding the documents, a session naming all of them
// and the editor with all of them open, as after a restart. Prints one line per measurement with
// the median and the slowest of the runs in milliseconds.
#include <windows.h>

#include <shellapi.h>

#include <nlohmann/json.hpp>

#include <algorithm>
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

constexpr int documentsPerFolder = 50;

double nowMs() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

struct Figures {
  std::vector<double> create, open, close;
};

void report(const char* what, int documents, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("%-22s %6d documents: median %9.2f ms, slowest %9.2f ms (%zu runs)\n", what,
              documents, ms[ms.size() / 2], ms.back(), ms.size());
}

// One editor start with the panel shown for the first time; then documents opened and closed.
void runOnce(int documents, int openCloseRounds, Figures& figures) {
  SettingsFolder settings;
  std::vector<std::wstring> paths;
  paths.reserve(static_cast<std::size_t>(documents));
  for (int i = 0; i < documents; ++i) {
    paths.push_back(settings.createDocument(L"docs\\" + std::to_wstring(i / documentsPerFolder) +
                                            L"\\document " + std::to_wstring(i) + L".txt"));
  }
  // Folder k holds documents k*50 .. k*50+49, numbered in pre-order.
  json folders = json::array();
  int order = 0;
  for (int first = 0; first < documents; first += documentsPerFolder) {
    json files = json::array();
    const int folderOrder = order++;
    for (int i = first; i < std::min(documents, first + documentsPerFolder); ++i) {
      files.push_back(storedFile(paths[static_cast<std::size_t>(i)], order++));
    }
    folders.push_back(storedFolder("Folder " + std::to_string(first / documentsPerFolder),
                                   folderOrder, std::move(files), json::array(),
                                   (first / documentsPerFolder) % 2 == 0));
  }
  settings.writeStorageFile(storedRoot(json::array(), folders).dump(4));
  settings.writeSessionFile(sessionXml(std::vector<SessionDocument>(paths.begin(), paths.end())));

  Host host(settings);
  for (const std::wstring& path : paths) host.addDocument(path, mainView);
  if (!host.load(defaultPluginPath(), true)) {
    std::fprintf(stderr, "cannot load the plugin: %s\n", host.loadError().c_str());
    std::exit(1);
  }
  double start = nowMs();
  host.runCommand(0);
  figures.create.push_back(nowMs() - start);
  if (host.panel() == nullptr) {
    std::fprintf(stderr, "the panel was not created\n");
    std::exit(1);
  }

  for (int round = 0; round < openCloseRounds; ++round) {
    const std::wstring path =
        settings.createDocument(L"extra\\opened " + std::to_wstring(round) + L".txt");
    start = nowMs();
    const BufferId buffer = host.openFile(path, mainView);
    figures.open.push_back(nowMs() - start);
    start = nowMs();
    host.close(buffer, mainView);
    figures.close.push_back(nowMs() - start);
  }
  host.pumpMessages();
}

}  // namespace

int main() {
  int runs = 3;
  std::vector<int> sizes = {1000, 10000};
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; i + 1 < count; ++i) {
    if (std::wcscmp(args[i], L"--runs") == 0) runs = std::max(1, _wtoi(args[i + 1]));
    if (std::wcscmp(args[i], L"--documents") == 0) sizes = {std::max(1, _wtoi(args[i + 1]))};
  }
  LocalFree(args);

  for (int documents : sizes) {
    Figures figures;
    for (int run = 0; run < runs; ++run) runOnce(documents, 5, figures);
    report("panel creation", documents, figures.create);
    report("document open", documents, figures.open);
    report("document close", documents, figures.close);
    std::fflush(stdout);
  }
  return 0;
}
