// quorvel_panel_bench.exe: how long the panel takes to appear and each user action takes
// (open, close, activate, rename, save of a document; a document closed from a folder and opened
// again, back into it; a drop of a document and of a 100-node folder; an undo and a redo; a wrap
// and an unwrap) at 100, 1,000 and 10,000 documents, through the editor stand-in with
// Quorvel.dll loaded.
//
//   quorvel_panel_bench.exe [--runs N] [--documents N]
//
// Each size gets a stored tree of folders holding the documents (the second of them, "Big",
// holding 99, the others 50; with fewer than 400 documents a quarter of them, Big half of them
// less one, so that there are three folders), a session naming all of them and the editor with
// all of them open, as after a restart. A drop is measured twice: the whole gesture (drag start, the mouse
// moves with their feedback, the button let go) and the drop's own work alone (the button let
// go: the move, the check and the save), the figure to hold against an open. A change the panel
// still owes to the storage file is written before each measurement and not counted in it; how
// long that deferred write takes is measured on its own ("deferred save"). Prints one line per
// measurement with the median and the slowest of the runs in milliseconds.
//
// On a virtual machine, run it on one processor (`taskset -c 3 scripts/wine-run.sh ...`): every
// message to the tree view and every file operation is a round trip to the wine server, and
// with the two on different processors each trip waits for an idle one to wake up, which
// multiplies every figure by three to six and measures the machine rather than the plugin.
#include <windows.h>

#include <shellapi.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "drag.h"
#include "host.h"
#include "panel/menu_layout.h"
#include "panel/win32/panel_messages.h"
#include "resources/resource_ids.h"
#include "settings_folder.h"
#include "stored_files.h"

using namespace quorvel::standin;
using nlohmann::json;

namespace {

constexpr int documentsPerFolder = 50;
constexpr int bigFolderDocuments = 99;  // 100 nodes with the folder itself
constexpr int rounds = 3;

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

// The measurements in the order they are printed.
const char* const measurements[] = {
    "panel creation", "document open", "document close", "document activate",
    "document rename", "document save", "file drop gesture", "file drop own work",
    "close, first folder", "reopen, first folder", "close, late folder", "reopen, late folder",
    "folder drop gesture", "folder drop own work", "undo of the folder drop",
    "redo of the folder drop", "undo of a file drop", "wrap", "unwrap", "deferred save",
    "1000 item data, first", "1000 item data, last", "find keystroke", "find next (F3)",
    "find, no match", "tree repaint, box open", "tree repaint, box closed"};

using Figures = std::map<std::string, std::vector<double>>;

void report(const char* what, int documents, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  std::printf("%-22s %6d documents: median %9.2f ms, slowest %9.2f ms (%zu runs)\n", what,
              documents, ms[ms.size() / 2], ms.back(), ms.size());
}

class Timed {
 public:
  Timed(Figures& figures, const char* what) : figures_(figures), what_(what), start_(nowMs()) {}
  ~Timed() { figures_[what_].push_back(nowMs() - start_); }
  Timed(const Timed&) = delete;
  Timed& operator=(const Timed&) = delete;

 private:
  Figures& figures_;
  const char* what_;
  double start_;
};

HTREEITEM item(HWND tree, HTREEITEM from, UINT relation) {
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(from)));
}

HTREEITEM lastChild(HWND tree, HTREEITEM folder) {
  HTREEITEM last = item(tree, folder, TVGN_CHILD);
  for (HTREEITEM next = last; next != nullptr; next = item(tree, next, TVGN_NEXT)) last = next;
  return last;
}

HTREEITEM childNamed(HWND tree, HTREEITEM folder, const std::wstring& name) {
  for (HTREEITEM child = item(tree, folder, TVGN_CHILD); child != nullptr;
       child = item(tree, child, TVGN_NEXT)) {
    wchar_t text[64] = {};
    TVITEMW read{};
    read.mask = TVIF_TEXT;
    read.hItem = child;
    read.pszText = text;
    read.cchTextMax = 64;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read));
    if (name == text) return child;
  }
  return nullptr;
}

// Writes what the panel owes the storage file, outside of any measurement.
void settle(Host& host) {
  host.pumpMessages();
  SendMessageW(host.panel(), quorvel::panelSaveNowMessage, 0, 0);
}

void fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::exit(1);
}

void writeStartingFiles(const SettingsFolder& settings, const std::vector<std::wstring>& paths) {
  // Folder 0 holds the first 50 documents, "Big" the next 99, each further folder the next 50;
  // numbered in pre-order, every other folder expanded, Big collapsed.
  const int documents = static_cast<int>(paths.size());
  const int perFolder = std::min(documentsPerFolder, documents / 4);
  const int inBig = std::min(bigFolderDocuments, documents / 2 - 1);
  json folders = json::array();
  int order = 0;
  int folderIndex = 0;
  for (int first = 0; first < documents;) {
    const bool big = folderIndex == 1;
    const int size = big ? inBig : perFolder;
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
}

void measureDocuments(Host& host, const SettingsFolder& settings,
                      const std::vector<std::wstring>& paths, Figures& figures) {
  for (int round = 0; round < rounds; ++round) {
    const std::wstring path =
        settings.createDocument(L"extra\\opened " + std::to_wstring(round) + L".txt");
    settle(host);
    BufferId buffer = 0;
    {
      const Timed timed(figures, "document open");
      buffer = host.openFile(path, mainView);
    }
    settle(host);
    {
      const Timed timed(figures, "document close");
      host.close(buffer, mainView);
    }
  }
  for (int round = 0; round < rounds; ++round) {
    const BufferId buffer = host.findBuffer(paths[static_cast<std::size_t>(round)]);
    settle(host);
    {
      const Timed timed(figures, "document activate");
      host.activate(buffer, mainView);
    }
    const std::wstring renamed =
        settings.root() + L"\\docs\\renamed " + std::to_wstring(round) + L".txt";
    settle(host);
    {
      const Timed timed(figures, "document rename");
      host.rename(buffer, renamed);
    }
    host.typeInto(buffer);
    settle(host);
    {
      const Timed timed(figures, "document save");
      host.save(buffer);
    }
    host.typeInto(buffer);
    host.pumpMessages();
    const double start = nowMs();
    SendMessageW(host.panel(), quorvel::panelSaveNowMessage, 0, 0);
    figures["deferred save"].push_back(nowMs() - start);
  }
}

// The last document of the expanded Folder 0 onto the middle of Folder 2, shown right below the
// collapsed Big; then Big itself onto Folder 2, and from there onto Folder 3, right below it.
void measureDrops(Host& host, Figures& figures) {
  HWND tree = GetDlgItem(host.panel(), IDC_TREE_VIEW);
  const HTREEITEM folder0 = item(tree, nullptr, TVGN_ROOT);
  const HTREEITEM big = item(tree, folder0, TVGN_NEXT);
  const HTREEITEM folder2 = item(tree, big, TVGN_NEXT);
  const auto showBoth = [tree](HTREEITEM a, HTREEITEM b) {
    SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(a));
    SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(b));
  };
  for (int round = 0; round < rounds; ++round) {
    HTREEITEM last = lastChild(tree, folder0);
    showBoth(folder2, last);
    settle(host);
    {
      const Timed timed(figures, "file drop gesture");
      dragAndDrop(tree, last, folder2, Spot::middle);
    }
    last = lastChild(tree, folder0);
    showBoth(folder2, last);
    settle(host);
    if (!pressAndStartDrag(tree, last)) fail("no drag started");
    moveOnto(tree, folder2, Spot::middle);
    {
      const Timed timed(figures, "file drop own work");
      release(tree);
    }
  }
  // Folder 0 closed, so that it and the folders below it fit on the screen together.
  SendMessageW(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(folder0));
  showBoth(folder2, big);
  settle(host);
  {
    const Timed timed(figures, "folder drop gesture");
    dragAndDrop(tree, big, folder2, Spot::middle);
  }
  SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(folder2));
  const HTREEITEM moved = childNamed(tree, folder2, L"Big");
  const HTREEITEM folder3 = item(tree, folder2, TVGN_NEXT);
  if (moved == nullptr || folder3 == nullptr) fail("the folder did not reach its target");
  showBoth(folder3, moved);
  settle(host);
  if (!pressAndStartDrag(tree, moved)) fail("no drag of the folder started");
  moveOnto(tree, folder3, Spot::middle);
  {
    const Timed timed(figures, "folder drop own work");
    release(tree);
  }
  if (childNamed(tree, folder3, L"Big") == nullptr) fail("the folder did not reach Folder 3");
}

// A document closed from the middle of a folder and opened again: it goes back after its
// neighbour. In the first folder nearly every other entry is renumbered, in the last one few;
// the close renumbers the same entries as the reopen, the other way.
void measureReopen(Host& host, const std::vector<std::wstring>& paths, Figures& figures) {
  const int documents = static_cast<int>(paths.size());
  const struct {
    int document;
    const char* close;
    const char* reopen;
  } reopened[] = {{std::min(documentsPerFolder, documents / 4) / 2, "close, first folder", "reopen, first folder"},
                  {std::max(1, documents - 2), "close, late folder", "reopen, late folder"}};
  for (const auto& which : reopened) {
    const std::wstring& path = paths[static_cast<std::size_t>(which.document)];
    for (int round = 0; round < rounds; ++round) {
      settle(host);
      {
        const Timed timed(figures, which.close);
        host.close(host.findBuffer(path), mainView);
      }
      settle(host);
      {
        const Timed timed(figures, which.reopen);
        host.openFile(path, mainView);
      }
    }
  }
}

// After the drops: Ctrl+Z takes Big back from Folder 3 to Folder 2 and Ctrl+Y moves it again;
// two more undos take it out of Folder 2 again, and the next one undoes the last file drop. The
// key's own work is timed, as an open's is; the painting it leaves behind comes after.
void measureUndo(Host& host, Figures& figures) {
  HWND tree = GetDlgItem(host.panel(), IDC_TREE_VIEW);
  SetFocus(tree);
  const auto press = [tree](WORD key) {
    BYTE state[256] = {};
    GetKeyboardState(state);
    state[VK_CONTROL] = 0x80;
    SetKeyboardState(state);
    SendMessageW(tree, WM_KEYDOWN, key, 1);
    state[VK_CONTROL] = 0;
    SetKeyboardState(state);
  };
  settle(host);
  {
    const Timed timed(figures, "undo of the folder drop");
    press('Z');
  }
  host.pumpMessages();
  if (childNamed(tree, childNamed(tree, TVI_ROOT, L"Folder 2"), L"Big") == nullptr) {
    fail("the undo did not bring the folder back");
  }
  settle(host);
  {
    const Timed timed(figures, "redo of the folder drop");
    press('Y');
  }
  host.pumpMessages();
  press('Z');
  press('Z');
  settle(host);
  {
    const Timed timed(figures, "undo of a file drop");
    press('Z');
  }
  host.pumpMessages();
}

void measureFolderCommands(Host& host, Figures& figures) {
  HWND panel = host.panel();
  HWND tree = GetDlgItem(panel, IDC_TREE_VIEW);
  for (int round = 0; round < rounds; ++round) {
    const HTREEITEM file = item(tree, item(tree, nullptr, TVGN_ROOT), TVGN_CHILD);
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(file));
    settle(host);
    {
      const Timed timed(figures, "wrap");
      SendMessageW(panel, WM_COMMAND, quorvel::menuIds::wrapInFolder, 0);
    }
    settle(host);
    {
      // The new folder is the selected item.
      const Timed timed(figures, "unwrap");
      SendMessageW(panel, WM_COMMAND, quorvel::menuIds::unwrapFolder, 0);
    }
  }
}

// What the tree view itself charges for one item's data: the same order set again, a thousand
// times, on the first item the panel inserted and on the last. Every renumbering pays this per
// entry whose order changes.
void measureItemData(Host& host, Figures& figures) {
  HWND tree = GetDlgItem(host.panel(), IDC_TREE_VIEW);
  HTREEITEM last = nullptr;
  for (HTREEITEM next = item(tree, nullptr, TVGN_ROOT); next != nullptr;
       next = item(tree, next, TVGN_NEXT)) {
    last = next;
  }
  for (HTREEITEM child = last; child != nullptr; child = lastChild(tree, child)) last = child;
  const auto setAgain = [tree](HTREEITEM target, const char* what, Figures& into) {
    TVITEMW data{};
    data.mask = TVIF_PARAM;
    data.hItem = target;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    const Timed timed(into, what);
    for (int i = 0; i < 1000; ++i) SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&data));
  };
  for (int round = 0; round < rounds; ++round) {
    setAgain(item(tree, nullptr, TVGN_ROOT), "1000 item data, first", figures);
    setAgain(last, "1000 item data, last", figures);
  }
}

// Every message the tree view gets while one lives, counted in front of its procedures: the ones
// that take an item (TVM_*) are what a keystroke must keep few, as each costs Wine's tree view a
// search through all of its items.
class TreeMessageCount {
 public:
  explicit TreeMessageCount(HWND tree) : tree_(tree) {
    counting = this;
    behind_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(tree, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TreeMessageCount::proc)));
  }
  ~TreeMessageCount() {
    SetWindowLongPtrW(tree_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(behind_));
    counting = nullptr;
  }
  TreeMessageCount(const TreeMessageCount&) = delete;
  TreeMessageCount& operator=(const TreeMessageCount&) = delete;
  int treeViewMessages = 0;
  int paints = 0;  // the tree's WM_PAINTs

 private:
  static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= TV_FIRST && message < TV_FIRST + 0x100) ++counting->treeViewMessages;
    if (message == WM_PAINT) ++counting->paints;
    return CallWindowProcW(counting->behind_, window, message, wParam, lParam);
  }
  static TreeMessageCount* counting;
  HWND tree_;
  WNDPROC behind_ = nullptr;
};
TreeMessageCount* TreeMessageCount::counting = nullptr;

// The find box opened from the panel menu, then a name typed into it a character at a time: the
// whole keystroke is timed, the search, the selection with the folders it opens and the paint of
// the tree that follows. The text ends on the last document, in the last folder (closed), and
// then gets a letter that matches nothing. F3 goes from match to match.
void measureFind(Host& host, int documents, Figures& figures) {
  HWND panel = host.panel();
  HWND tree = GetDlgItem(panel, IDC_TREE_VIEW);
  HWND box = GetDlgItem(panel, IDC_FIND_BOX);
  SendMessageW(panel, WM_COMMAND, quorvel::menuIds::find, 0);
  if (GetFocus() != box) fail("the find box did not open");
  settle(host);
  const std::wstring text = L"ent " + std::to_wstring(documents - 1) + L".txt";
  int most = 0;
  int keys = 0;
  const auto keystroke = [&](WPARAM character, const char* what) {
    TreeMessageCount count(tree);
    {
      const Timed timed(figures, what);
      SendMessageW(box, WM_CHAR, character, 1);
      UpdateWindow(tree);
    }
    most = std::max(most, count.treeViewMessages);
    if (std::getenv("QUORVEL_BENCH_EACH_KEY") != nullptr) {
      std::printf("  key %2d: %7.2f ms, %d tree-view messages, %d paints\n", keys, figures[what].back(),
                  count.treeViewMessages, count.paints);
    }
    ++keys;
  };
  for (wchar_t c : text) keystroke(c, "find keystroke");
  keystroke(L'#', "find, no match");
  keystroke(VK_BACK, "find keystroke");
  for (int i = 0; i < rounds * 2; ++i) {
    TreeMessageCount count(tree);
    {
      const Timed timed(figures, "find next (F3)");
      SendMessageW(box, WM_KEYDOWN, VK_F3, 1);
      UpdateWindow(tree);
    }
    most = std::max(most, count.treeViewMessages);
  }
  // What a paint of every row costs by itself, with the box's highlights and without.
  for (int i = 0; i < rounds; ++i) {
    const Timed timed(figures, "tree repaint, box open");
    InvalidateRect(tree, nullptr, FALSE);
    UpdateWindow(tree);
  }
  std::printf("find: at most %d tree-view messages in one of %d keystrokes (%d documents)\n", most, keys,
              documents);
  SendMessageW(box, WM_KEYDOWN, VK_ESCAPE, 1);
  settle(host);
  for (int i = 0; i < rounds; ++i) {
    const Timed timed(figures, "tree repaint, box closed");
    InvalidateRect(tree, nullptr, FALSE);
    UpdateWindow(tree);
  }
}

// One editor start with the panel shown for the first time; then the actions.
void runOnce(int documents, Figures& figures) {
  SettingsFolder settings;
  std::vector<std::wstring> paths;
  paths.reserve(static_cast<std::size_t>(documents));
  for (int i = 0; i < documents; ++i) {
    paths.push_back(settings.createDocument(L"docs\\" + std::to_wstring(i / documentsPerFolder) +
                                            L"\\document " + std::to_wstring(i) + L".txt"));
  }
  writeStartingFiles(settings, paths);

  Host host(settings);
  for (const std::wstring& path : paths) host.addDocument(path, mainView);
  if (!host.load(defaultPluginPath(), true)) {
    std::fprintf(stderr, "cannot load the plugin: %s\n", host.loadError().c_str());
    std::exit(1);
  }
  {
    const Timed timed(figures, "panel creation");
    host.runCommand(0);
  }
  if (host.panel() == nullptr) fail("the panel was not created");
  measureItemData(host, figures);
  measureDocuments(host, settings, paths, figures);
  measureReopen(host, paths, figures);
  measureDrops(host, figures);
  measureUndo(host, figures);
  measureFolderCommands(host, figures);
  measureFind(host, documents, figures);
  settle(host);
}

}  // namespace

int main() {
  int runs = 3;
  std::vector<int> sizes = {100, 1000, 10000};
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; i + 1 < count; ++i) {
    if (std::wcscmp(args[i], L"--runs") == 0) runs = std::max(1, _wtoi(args[i + 1]));
    if (std::wcscmp(args[i], L"--documents") == 0) sizes = {std::max(1, _wtoi(args[i + 1]))};
  }
  LocalFree(args);

  for (int documents : sizes) {
    Figures figures;
    for (int run = 0; run < runs; ++run) runOnce(documents, figures);
    for (const char* what : measurements) report(what, documents, figures[what]);
    std::fflush(stdout);
  }
  return 0;
}
