// quorvel_panel_bench.exe: how long the panel takes to appear, a document to open and close, a
// document closed from a folder to open again (back into its folder: the first folder and one
// near the end), a drop of a document and of a 100-node folder onto a folder (drag start,
// feedback, move, check and save), one undo and one redo of the folder drop with Ctrl+Z and
// Ctrl+Y in the tree (the old shape applied, the moved items built again, check and save) and
// the undo of a file drop, with 1,000 and 10,000 documents, through the editor stand-in with
// Quorvel.dll loaded.
//
//   quorvel_panel_bench.exe [--runs N] [--documents N]
//
// Each size gets a stored tree of folders holding the documents (the second of them, "Big",
// holding 99, the others 50), a session naming all of them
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

#include "drag.h"
#include "host.h"
#include "settings_folder.h"
#include "stored_files.h"

using namespace quorvel::standin;
using nlohmann::json;

namespace {

constexpr int documentsPerFolder = 50;
constexpr int bigFolderDocuments = 99;  // 100 nodes with the folder itself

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
  std::vector<double> create, open, close, closeFirst, reopenFirst, closeLast, reopenLast, fileDrop,
      folderDrop, undo, redo, fileUndo;
};

void report(const char* what, int documents, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("%-22s %6d documents: median %9.2f ms, slowest %9.2f ms (%zu runs)\n", what,
              documents, ms[ms.size() / 2], ms.back(), ms.size());
}

// One editor start with the panel shown for the first time; then documents opened and closed.
void runOnce(int documents, int openCloseRounds, int dropRounds, Figures& figures) {
  SettingsFolder settings;
  std::vector<std::wstring> paths;
  paths.reserve(static_cast<std::size_t>(documents));
  for (int i = 0; i < documents; ++i) {
    paths.push_back(settings.createDocument(L"docs\\" + std::to_wstring(i / documentsPerFolder) +
                                            L"\\document " + std::to_wstring(i) + L".txt"));
  }
  // Folder 0 holds the first 50 documents, "Big" the next 99, each further folder the next 50;
  // numbered in pre-order, every other folder expanded, Big collapsed.
  json folders = json::array();
  int order = 0;
  int folderIndex = 0;
  for (int first = 0; first < documents;) {
    const bool big = folderIndex == 1;
    const int size = big ? bigFolderDocuments : documentsPerFolder;
    json files = json::array();
    const int folderOrder = order++;
    for (int i = first; i < std::min(documents, first + size); ++i) {
      files.push_back(storedFile(paths[static_cast<std::size_t>(i)], order++));
    }
    folders.push_back(storedFolder(big ? std::string("Big") : "Folder " + std::to_string(folderIndex),
                                   folderOrder, std::move(files), json::array(),
                                   !big && folderIndex % 2 == 0));
    first += size;
    ++folderIndex;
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

  // A document closed from the middle of a folder and opened again: it goes back after its
  // neighbour. In the first folder nearly every other entry is renumbered; in the last but one
  // (its last document), few.
  // The close renumbers the same entries as the reopen, the other way.
  const struct {
    int document;
    std::vector<double>* close;
    std::vector<double>* reopen;
  } reopened[] = {{documentsPerFolder / 2, &figures.closeFirst, &figures.reopenFirst},
                  {std::max(1, documents - 2), &figures.closeLast, &figures.reopenLast}};
  for (const auto& which : reopened) {
    const std::wstring& path = paths[static_cast<std::size_t>(which.document)];
    for (int round = 0; round < openCloseRounds; ++round) {
      start = nowMs();
      host.close(host.findBuffer(path), mainView);
      which.close->push_back(nowMs() - start);
      start = nowMs();
      host.openFile(path, mainView);
      which.reopen->push_back(nowMs() - start);
    }
  }
  host.pumpMessages();

  // The last document of the expanded Folder 0 onto the middle of Folder 2, shown right below
  // the collapsed Big; then Big itself onto Folder 2.
  HWND tree = GetDlgItem(host.panel(), 1023);
  const auto item = [tree](HTREEITEM from, UINT relation) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(from)));
  };
  const HTREEITEM folder0 = item(nullptr, TVGN_ROOT);
  const HTREEITEM big = item(folder0, TVGN_NEXT);
  const HTREEITEM folder2 = item(big, TVGN_NEXT);
  for (int round = 0; round < dropRounds; ++round) {
    HTREEITEM last = item(folder0, TVGN_CHILD);
    for (HTREEITEM next = last; next != nullptr; next = item(next, TVGN_NEXT)) last = next;
    SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(folder2));
    SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(last));
    start = nowMs();
    dragAndDrop(tree, last, folder2, Spot::middle);
    figures.fileDrop.push_back(nowMs() - start);
  }
  SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(folder2));
  SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(big));
  start = nowMs();
  dragAndDrop(tree, big, folder2, Spot::middle);
  figures.folderDrop.push_back(nowMs() - start);
  if (item(folder2, TVGN_CHILD) == nullptr) {
    std::fprintf(stderr, "the drops did not reach the folder\n");
    std::exit(1);
  }
  host.pumpMessages();

  // Big goes back out of Folder 2 and in again, as the keys of a user in the tree do it.
  SetFocus(tree);
  const auto press = [&host, tree](WORD key) {
    BYTE state[256] = {};
    GetKeyboardState(state);
    state[VK_CONTROL] = 0x80;
    SetKeyboardState(state);
    SendMessageW(tree, WM_KEYDOWN, key, 1);
    state[VK_CONTROL] = 0;
    SetKeyboardState(state);
    host.pumpMessages();
  };
  start = nowMs();
  press('Z');
  figures.undo.push_back(nowMs() - start);
  if (item(item(nullptr, TVGN_ROOT), TVGN_NEXT) == folder2) {
    std::fprintf(stderr, "the undo did not bring the folder back\n");
    std::exit(1);
  }
  start = nowMs();
  press('Y');
  figures.redo.push_back(nowMs() - start);
  // Big out again, then the last file drop undone: one document's item goes back.
  press('Z');
  start = nowMs();
  press('Z');
  figures.fileUndo.push_back(nowMs() - start);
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
    for (int run = 0; run < runs; ++run) runOnce(documents, 5, 3, figures);
    report("panel creation", documents, figures.create);
    report("document open", documents, figures.open);
    report("document close", documents, figures.close);
    report("close, first folder", documents, figures.closeFirst);
    report("reopen, first folder", documents, figures.reopenFirst);
    report("close, late folder", documents, figures.closeLast);
    report("reopen, late folder", documents, figures.reopenLast);
    report("file drop", documents, figures.fileDrop);
    report("100-node folder drop", documents, figures.folderDrop);
    report("undo of the folder drop", documents, figures.undo);
    report("redo of the folder drop", documents, figures.redo);
    report("undo of a file drop", documents, figures.fileUndo);
    std::fflush(stdout);
  }
  return 0;
}
