// Files dragged from another program over the tree through the system's drag and drop: a data
// object holding a list of files, DoDragDrop started here with the button held down and the
// pointer moved by real input (SendInput). While the files are over the tree the rows and the
// insertion line show where a drop would put them; the drop opens them and places their entries
// as one step to undo; Esc ends the drag with nothing placed.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "drag.h"
#include "file_drag_source.h"
#include "panel/drop_rules.h"
#include "panel_folders_support.h"

namespace quorvel {
namespace {

using namespace paneltest;
using standin::mainView;
using standin::Spot;
using Lines = std::vector<std::string>;

const std::vector<std::string>& initialTree = foldersAtStart;

// What the tree shows while the pointer rests at one spot.
struct Seen {
  DWORD effect = DROPEFFECT_NONE;
  std::vector<std::wstring> markedRows;
  std::vector<std::wstring> barsShown;  // "above x" / "below x" for every bar found drawn
  std::vector<std::wstring> expanded;   // the folders shown open
};

using filedrag::Ending;

class PanelFileDragTest : public PanelFoldersTest {
 protected:
  void SetUp() override {
    PanelFoldersTest::SetUp();
    if (HasFatalFailure()) return;
    SetForegroundWindow(host().window());
    // The pointer off the tree, wherever the case before left it: the row under it looks hot
    // until the tree hears that the pointer left, which Wine tells only after a while.
    filedrag::pointerTo(documentMiddle());
    // The colours a row has when it looks selected and when it looks plain, before any drag.
    selectRow("    c.txt #4");
    std::map<std::wstring, COLORREF> colours = rowEndColours(tree);
    for (int waited = 0; waited < 3000 && colours.at(L"a.txt") != colours.at(L"e.txt"); waited += 50) {
      Sleep(50);
      host().pumpMessages();
      colours = rowEndColours(tree);
    }
    ASSERT_EQ(colours.at(L"a.txt"), colours.at(L"e.txt")) << "no row hot";
    marked = colours.at(L"c.txt");
    plain = colours.at(L"a.txt");
    ASSERT_NE(marked, plain);
    selectRow("a.txt #0");
  }

  POINT documentMiddle() {
    RECT document{};
    GetWindowRect(host().view(mainView), &document);
    return {(document.left + document.right) / 2, (document.top + document.bottom) / 2};
  }

  void selectRow(const std::string& line) {
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(itemAt(line)));
    host().pumpMessages();
    UpdateWindow(tree);
  }

  // The rows in the selected look; every other row must look plain.
  std::vector<std::wstring> markedRows() { return rowsIn(rowEndColours(tree), marked, plain); }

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
  // (what the tree shows at each is recorded), then the drag ended.
  filedrag::DragResult dragFiles(const std::vector<std::wstring>& files,
                                 const std::vector<POINT>& spots, Ending ending,
                                 std::vector<Seen>& seen, DWORD rest = 200) {
    const POINT onDocument = documentMiddle();
    filedrag::pointerTo(onDocument);
    filedrag::leftButton(true);
    host().pumpMessages();
    const filedrag::DragResult outcome = filedrag::dragFiles(files, spots, rest, ending, [&](DWORD effect) {
      std::vector<std::wstring> expanded;
      for (const ShownItem& item : items()) {
        if (item.expanded) expanded.push_back(item.text);
      }
      seen.push_back({effect, markedRows(), barsShown(), expanded});
    });
    // The pointer leaves the tree, where it would keep the row under it hot.
    filedrag::pointerTo(onDocument);
    host().pumpMessages();
    return outcome;
  }


  COLORREF marked = 0;
  COLORREF plain = 0;
};

using Names = std::vector<std::wstring>;

TEST_F(PanelFileDragTest, TheTreeShowsWhereTheFilesGoAndTheDropPutsThemThereAsOneStep) {
  const std::wstring x = settings().createDocument(L"x.txt");
  const std::wstring y = settings().createDocument(L"y.txt");
  std::vector<Seen> seen;
  const filedrag::DragResult drag = dragFiles(
      {x, y}, {screenSpot("Group #1", Spot::middle), belowTheItems(), screenSpot("  b.txt #2", Spot::bottom)},
      Ending::release, seen);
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

  EXPECT_EQ(drag.result, DRAGDROP_S_DROP);
  EXPECT_EQ(drag.effect, static_cast<DWORD>(DROPEFFECT_COPY));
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
  const filedrag::DragResult drag =
      dragFiles({x}, {screenSpot("a.txt #0", Spot::top)}, Ending::escape, seen);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].effect, static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(seen[0].barsShown, Names{L"above a.txt"});

  EXPECT_EQ(drag.result, DRAGDROP_S_CANCEL);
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
  // A rest well past the panel's delay before a folder opens under the pointer (0.8 s).
  const filedrag::DragResult drag =
      dragFiles({x}, {screenSpot("  Sub #3", Spot::middle)}, Ending::release, seen, 1500);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].markedRows, Names{L"Sub"});
  EXPECT_EQ(seen[0].expanded, (Names{L"Group", L"Sub"}));

  EXPECT_EQ(drag.result, DRAGDROP_S_DROP);
  expectShownAndStored({"a.txt #0", "Group #1", "  b.txt #2", "  Sub #3", "    c.txt #4",
                        "    x.txt #5", "  d.txt #6", "Empty #7", "e.txt #8"});
  EXPECT_TRUE(findShown(items(), L"Sub")->expanded);
  EXPECT_EQ(stored()["folderList"][0]["folderList"][0]["isExpanded"], true);
}

}  // namespace
}  // namespace quorvel
