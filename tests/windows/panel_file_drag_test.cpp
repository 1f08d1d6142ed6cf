// Files dragged from another program over the tree through the system's drag and drop: a data
// object holding a list of files, DoDragDrop started here with the button held down and the
// pointer moved by real input (SendInput). While the files are over the tree the rows and the
// insertion line show where a drop would put them; the drop opens them and places their entries
// as one step to undo; Esc ends the drag with nothing placed.
#include <gtest/gtest.h>

#include <windows.h>

#include <ole2.h>
#include <shlobj.h>

#include <atomic>
#include <functional>
#include <map>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "drag.h"
#include "panel/drop_rules.h"
#include "panel_folders_support.h"

namespace quorvel {
namespace {

using namespace paneltest;
using standin::mainView;
using standin::Spot;
using Lines = std::vector<std::string>;

const Lines initialTree = {"a.txt #0", "Group #1", "  b.txt #2", "  Sub #3", "    c.txt #4",
                           "  d.txt #5", "Empty #6", "e.txt #7"};

HGLOBAL fileList(const std::vector<std::wstring>& paths) {
  std::size_t characters = 1;
  for (const std::wstring& path : paths) characters += path.size() + 1;
  HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + characters * sizeof(wchar_t));
  auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
  header->pFiles = sizeof(DROPFILES);
  header->fWide = TRUE;
  auto* text = reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(header) + sizeof(DROPFILES));
  for (const std::wstring& path : paths) {
    std::memcpy(text, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
    text += path.size() + 1;
  }
  *text = L'\0';
  GlobalUnlock(memory);
  return memory;
}

// What the file manager hands a drop target: the files as CF_HDROP in global memory, a fresh
// copy for every GetData, since the target releases what it gets.
class FileListData final : public IDataObject {
 public:
  explicit FileListData(std::vector<std::wstring> paths) : paths_(std::move(paths)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDataObject)) {
      *object = static_cast<IDataObject*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = fileList(paths_);
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    return format != nullptr && format->cfFormat == CF_HDROP && (format->tymed & TYMED_HGLOBAL) != 0
               ? S_OK
               : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  std::vector<std::wstring> paths_;
};

// What the tree shows while the pointer rests at one spot.
struct Seen {
  DWORD effect = DROPEFFECT_NONE;
  std::vector<std::wstring> markedRows;
  std::vector<std::wstring> barsShown;  // "above x" / "below x" for every bar found drawn
  std::vector<std::wstring> expanded;   // the folders shown open
};

// The drag source: the drag goes on while the left button is down, drops when it goes up and
// ends at Esc. Each time the system reports the effect at the pointer, and the pointer has rested
// at the spot a step asked for long enough that the target has seen it there, look is called.
class ScriptedSource final : public IDropSource {
 public:
  std::atomic<LONG> wantedX{0}, wantedY{0};
  std::atomic<DWORD> movedAt{0};
  std::atomic<DWORD> rest{200};
  std::atomic<bool> waiting{false};
  HANDLE seen = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  std::function<void(DWORD effect)> look;

  ~ScriptedSource() { CloseHandle(seen); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropSource)) {
      *object = static_cast<IDropSource*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
    if (escape) return DRAGDROP_S_CANCEL;
    if ((keys & MK_LBUTTON) == 0) return DRAGDROP_S_DROP;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override {
    POINT cursor{};
    GetCursorPos(&cursor);
    // The system checks the drag every few tens of milliseconds as well as at each move: after
    // a rest of 200 ms the target has seen the pointer at the spot.
    if (waiting && cursor.x == wantedX && cursor.y == wantedY && GetTickCount() - movedAt >= rest) {
      waiting = false;
      look(effect);
      SetEvent(seen);
    }
    return DRAGDROP_S_USEDEFAULTCURSORS;
  }
};

void sendInput(INPUT input) { SendInput(1, &input, sizeof(input)); }

void pointerTo(POINT screen) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = static_cast<LONG>((static_cast<long long>(screen.x) * 65536 + width - 1) / width);
  input.mi.dy = static_cast<LONG>((static_cast<long long>(screen.y) * 65536 + height - 1) / height);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  sendInput(input);
}

void button(DWORD flag) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flag;
  sendInput(input);
}

void key(WORD code, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = code;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  sendInput(input);
}

enum class Ending { release, escape };

class PanelFileDragTest : public PanelFoldersTest {
 protected:
  void SetUp() override {
    PanelFoldersTest::SetUp();
    if (HasFatalFailure()) return;
    SetForegroundWindow(host().window());
    host().pumpMessages();
    // The colours a row has when it looks selected and when it looks plain, before any drag.
    selectRow("    c.txt #4");
    const auto colours = rowColours();
    marked = colours.at(L"c.txt");
    plain = colours.at(L"a.txt");
    ASSERT_NE(marked, plain);
    selectRow("a.txt #0");
  }

  void selectRow(const std::string& line) {
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(itemAt(line)));
    host().pumpMessages();
    UpdateWindow(tree);
  }

  std::map<std::wstring, COLORREF> rowColours() {
    RECT client{};
    GetClientRect(tree, &client);
    UpdateWindow(tree);
    HDC dc = GetDC(tree);
    std::map<std::wstring, COLORREF> colours;
    for (const ShownItem& item : items()) {
      RECT row{};
      HTREEITEM handle = item.item;
      std::memcpy(&row, &handle, sizeof(handle));
      if (!SendMessageW(tree, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&row))) continue;
      colours[item.text] = GetPixel(dc, client.right - 2, (row.top + row.bottom) / 2);
    }
    ReleaseDC(tree, dc);
    return colours;
  }

  // The rows in the selected look; every other row must look plain.
  std::vector<std::wstring> markedRows() {
    std::vector<std::wstring> rows;
    for (const auto& [text, colour] : rowColours()) {
      if (colour == marked) {
        rows.push_back(text);
      } else {
        EXPECT_EQ(colour, plain) << toUtf8(text);
      }
    }
    return rows;
  }

  // Every insertion bar found drawn at an edge of a shown item: the middle of the bar where a
  // line at that edge would be drawn, in the tree's text colour.
  std::vector<std::wstring> barsShown() {
    const auto text = static_cast<COLORREF>(SendMessageW(tree, TVM_GETTEXTCOLOR, 0, 0));
    const COLORREF ink = text == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : text;
    std::vector<std::wstring> bars;
    HDC dc = GetDC(tree);
    for (const ShownItem& item : items()) {
      const RECT r = standin::itemTextRect(tree, item.item);
      for (const LineEdge edge : {LineEdge::above, LineEdge::below}) {
        const Box bar = insertionBar({r.left, r.top, r.right, r.bottom}, edge);
        // Both ends, on the edge between rows: the bars of neighbouring items at other depths
        // overlap this one only in part.
        const int y = (bar.top + bar.bottom) / 2;
        if (GetPixel(dc, bar.left + 1, y) == ink && GetPixel(dc, bar.right - 2, y) == ink) {
          bars.push_back(std::wstring(edge == LineEdge::above ? L"above " : L"below ") + item.text);
        }
      }
    }
    ReleaseDC(tree, dc);
    return bars;
  }

  POINT screenSpot(const std::string& line, Spot spot) {
    POINT point = standin::spotOf(tree, itemAt(line), spot);
    ClientToScreen(tree, &point);
    return point;
  }
  // The empty space below the last item.
  POINT belowTheItems() {
    RECT last = standin::itemTextRect(tree, itemAt(initialTree.back()));
    POINT point{last.left + 4, last.bottom + 3 * (last.bottom - last.top)};
    ClientToScreen(tree, &point);
    return point;
  }

  // The button pressed over the editor's document, the files dragged through the spots in turn
  // (what the tree shows at each is recorded), then the drag ended. Answers what DoDragDrop
  // answered and the effect it reported.
  HRESULT dragFiles(const std::vector<std::wstring>& files, const std::vector<POINT>& spots,
                    Ending ending, std::vector<Seen>& seen, DWORD& effect, DWORD rest = 200) {
    RECT document{};
    GetWindowRect(host().view(mainView), &document);
    pointerTo({(document.left + document.right) / 2, (document.top + document.bottom) / 2});
    button(MOUSEEVENTF_LEFTDOWN);
    host().pumpMessages();

    FileListData data(files);
    ScriptedSource source;
    source.rest = rest;
    source.look = [&](DWORD shownEffect) {
      std::vector<std::wstring> expanded;
      for (const ShownItem& item : items()) {
        if (item.expanded) expanded.push_back(item.text);
      }
      seen.push_back({shownEffect, markedRows(), barsShown(), expanded});
    };
    std::thread user([&] {
      for (const POINT spot : spots) {
        source.wantedX = spot.x;
        source.wantedY = spot.y;
        source.movedAt = GetTickCount();
        source.waiting = true;
        pointerTo(spot);
        if (WaitForSingleObject(source.seen, 5000) != WAIT_OBJECT_0) break;
      }
      if (ending == Ending::escape) {
        key(VK_ESCAPE, false);
        key(VK_ESCAPE, true);
        Sleep(100);
      }
      button(MOUSEEVENTF_LEFTUP);
    });
    effect = DROPEFFECT_NONE;
    const HRESULT result = DoDragDrop(&data, &source, DROPEFFECT_COPY | DROPEFFECT_LINK, &effect);
    user.join();
    // The pointer leaves the tree, where it would keep the row under it hot.
    pointerTo({(document.left + document.right) / 2, (document.top + document.bottom) / 2});
    host().pumpMessages();
    return result;
  }

  void expectShownAndStored(const Lines& expected) {
    EXPECT_EQ(shown(), expected);
    EXPECT_EQ(storedOutline(stored()), expected);
  }
  std::vector<std::wstring> openRequests() {
    std::vector<std::wstring> opened;
    for (const auto& request : host().pathRequests()) {
      if (request.message == npp::NPPM_DOOPEN) opened.push_back(request.path);
    }
    return opened;
  }

  COLORREF marked = 0;
  COLORREF plain = 0;
};

using Names = std::vector<std::wstring>;

TEST_F(PanelFileDragTest, TheTreeShowsWhereTheFilesGoAndTheDropPutsThemThereAsOneStep) {
  const std::wstring x = settings().createDocument(L"x.txt");
  const std::wstring y = settings().createDocument(L"y.txt");
  std::vector<Seen> seen;
  DWORD effect = DROPEFFECT_NONE;
  const HRESULT result = dragFiles(
      {x, y}, {screenSpot("Group #1", Spot::middle), belowTheItems(), screenSpot("  b.txt #2", Spot::bottom)},
      Ending::release, seen, effect);
  ASSERT_EQ(seen.size(), 3u);
  // Onto a folder: the folder looks like the target, no line.
  EXPECT_EQ(seen[0].effect, static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(seen[0].markedRows, Names{L"Group"});
  EXPECT_EQ(seen[0].barsShown, Names{});
  // Empty space: no row is the target and no line, but a drop there still opens the files (at
  // the tree's end), so the files may be let go.
  EXPECT_EQ(seen[1].effect, static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(seen[1].markedRows, Names{});
  EXPECT_EQ(seen[1].barsShown, Names{});
  // Near an entry's lower edge: the line below it, which is the line above its next sibling.
  EXPECT_EQ(seen[2].effect, static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(seen[2].markedRows, Names{L"b.txt"});
  EXPECT_EQ(seen[2].barsShown, (Names{L"below b.txt", L"above Sub"}));

  EXPECT_EQ(result, DRAGDROP_S_DROP);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(openRequests(), (Names{x, y}));
  const Lines dropped = {"a.txt #0", "Group #1", "  b.txt #2", "  x.txt #3", "  y.txt #4",
                         "  Sub #5", "    c.txt #6", "  d.txt #7", "Empty #8", "e.txt #9"};
  expectShownAndStored(dropped);
  EXPECT_TRUE(dialogs().messageBoxes().empty());
  // The feedback is gone: no line, and only the selection looks selected.
  EXPECT_EQ(barsShown(), Names{});
  EXPECT_EQ(markedRows(), Names{L"y.txt"});

  // One undo takes the whole placement back: the new documents where the editor's openings put
  // them, at the end of the root.
  SetFocus(tree);
  pressKey(tree, 'Z', true);
  expectShownAndStored({"a.txt #0", "Group #1", "  b.txt #2", "  Sub #3", "    c.txt #4",
                        "  d.txt #5", "Empty #6", "e.txt #7", "x.txt #8", "y.txt #9"});
}

TEST_F(PanelFileDragTest, EscDuringTheDragPlacesNothingAndTakesTheFeedbackAway) {
  const std::wstring x = settings().createDocument(L"x.txt");
  const std::string storedBefore = storedText();
  std::vector<Seen> seen;
  DWORD effect = DROPEFFECT_NONE;
  const HRESULT result =
      dragFiles({x}, {screenSpot("a.txt #0", Spot::top)}, Ending::escape, seen, effect);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].effect, static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(seen[0].barsShown, Names{L"above a.txt"});

  EXPECT_EQ(result, DRAGDROP_S_CANCEL);
  EXPECT_TRUE(openRequests().empty());
  expectShownAndStored(initialTree);
  EXPECT_EQ(storedText(), storedBefore);
  EXPECT_EQ(barsShown(), Names{});
  EXPECT_EQ(markedRows(), Names{L"a.txt"});
}

// A collapsed folder the files rest on opens, as it does for an entry dragged over it, and the
// drop goes in at its end; the opening is kept in the storage file.
TEST_F(PanelFileDragTest, ACollapsedFolderTheFilesRestOnOpensAndTakesThem) {
  selectRow("  Sub #3");
  SetFocus(tree);
  pressKey(tree, VK_LEFT);
  ASSERT_FALSE(findShown(items(), L"Sub")->expanded);
  ASSERT_EQ(stored()["folderList"][0]["folderList"][0]["isExpanded"], false);
  selectRow("a.txt #0");
  const std::wstring x = settings().createDocument(L"x.txt");

  std::vector<Seen> seen;
  DWORD effect = DROPEFFECT_NONE;
  // A rest well past the panel's delay before a folder opens under the pointer (0.8 s).
  const HRESULT result = dragFiles({x}, {screenSpot("  Sub #3", Spot::middle)}, Ending::release,
                                   seen, effect, 1500);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].markedRows, Names{L"Sub"});
  EXPECT_EQ(seen[0].expanded, (Names{L"Group", L"Sub"}));

  EXPECT_EQ(result, DRAGDROP_S_DROP);
  expectShownAndStored({"a.txt #0", "Group #1", "  b.txt #2", "  Sub #3", "    c.txt #4",
                        "    x.txt #5", "  d.txt #6", "Empty #7", "e.txt #8"});
  EXPECT_TRUE(findShown(items(), L"Sub")->expanded);
  EXPECT_EQ(stored()["folderList"][0]["folderList"][0]["isExpanded"], true);
}

}  // namespace
}  // namespace quorvel
