// Drag and drop as seen from inside the panel: the insertion line's rectangles as they are drawn,
// erased and invalidated, a drop whose result fails the integrity check, and a move that fails
// half-way. They run the test program's own copy of the panel, whose model they can read and
// damage, against the stand-in's windows.
#include <gtest/gtest.h>

#include "diagnostics/report.h"
#include "host/log.h"
#include "host/win32/host_context.h"
#include "host/win32/shell/plugin.h"
#include "model/tree.h"
#include "model/tree_history.h"
#include "panel/win32/drag_state.h"
#include "panel/win32/panel.h"
#include "panel/win32/panel_save.h"
#include "panel/win32/tree_items.h"
#include "panel_drag_support.h"
#include "storage/storage.h"

namespace quorvel {
namespace {

using namespace paneltest;
using standin::Spot;

class InProcessDragTest : public DragFixture {
 protected:
  void SetUp() override {
    DragFixture::SetUp();
    saved_ = hostContext;
    savedStorage_ = storagePath;
    onProcessAttach(GetModuleHandleW(nullptr));
    onSetInfo(npp::NppData{host().window(), host().view(0), host().view(1)});
    vData.pluginReady = false;
    setLinePaintObserver([this](const LinePaint& paint) { paints.push_back(paint); });
  }
  void TearDown() override {
    setLinePaintObserver(nullptr);
    DragFixture::TearDown();
    vData.pluginReady = false;
    vData.rootCoffer = Coffer{};
    storagePath = savedStorage_;
    hostContext.host = saved_.host;
    hostContext.mainView = saved_.mainView;
    hostContext.secondView = saved_.secondView;
    hostContext.module = saved_.module;
  }

  // The sample tree in this program's own panel.
  void showOwnPanel() {
    const wchar_t* names[] = {L"a.txt", L"b.txt", L"c.txt", L"d.txt", L"e.txt", L"f.txt"};
    std::vector<std::wstring> paths;
    for (const wchar_t* name : names) paths.push_back(settings().createDocument(name));
    const json stored = storedRoot(
        json::array({storedFile(paths[0], 0), storedFile(paths[5], 8)}),
        json::array({storedFolder("One", 1,
                                  json::array({storedFile(paths[1], 2), storedFile(paths[2], 3),
                                               storedFile(paths[3], 4)}),
                                  json::array(), true),
                     storedFolder("Two", 5, json::array({storedFile(paths[4], 6)}), json::array(),
                                  true),
                     storedFolder("Empty", 7, json::array())}));
    settings().writeStorageFile(stored.dump());
    std::vector<SessionDocument> session(paths.begin(), paths.end());
    settings().writeSessionFile(sessionXml(session));
    for (const std::wstring& path : paths) host().addDocument(path);
    togglePanel();
    tree = panelTreeView();
    ASSERT_NE(tree, nullptr);
    vData.pluginReady = true;
  }

  HTREEITEM item(const wchar_t* text) {
    const std::vector<ShownItem> items = shownItems(tree);
    const ShownItem* shown = findShown(items, text);
    return shown != nullptr ? shown->item : nullptr;
  }

  RECT barFor(const wchar_t* text, LineEdge edge) {
    const RECT rect = standin::itemTextRect(tree, item(text));
    const Box bar = insertionBar({rect.left, rect.top, rect.right, rect.bottom}, edge);
    return {bar.left, bar.top, bar.right, bar.bottom};
  }

  static RECT eraseOf(const RECT& bar, bool widenRight) {
    const Box box = lineEraseBox({bar.left, bar.top, bar.right, bar.bottom}, widenRight);
    return {box.left, box.top, box.right, box.bottom};
  }

  // What was painted since the last call, as "kind l,t,r,b".
  std::vector<std::string> takePaints() {
    std::vector<std::string> lines;
    for (const LinePaint& paint : paints) {
      lines.push_back(describe(paint.kind, paint.rect));
    }
    paints.clear();
    return lines;
  }
  static std::string describe(LinePaint::Kind kind, const RECT& r) {
    static const char* const kinds[] = {"draw", "erase", "invalidate", "lingering"};
    return std::string(kinds[kind]) + " " + std::to_string(r.left) + "," + std::to_string(r.top) +
           "," + std::to_string(r.right) + "," + std::to_string(r.bottom);
  }

  HWND tree = nullptr;
  std::vector<LinePaint> paints;

 private:
  HostContext saved_;
  std::string savedStorage_;
};

COLORREF pixel(HWND window, int x, int y) {
  HDC dc = GetDC(window);
  const COLORREF colour = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return colour;
}

TEST_F(InProcessDragTest, TheLineIsDrawnAndErasedAtItsRectanglesAndFollowsThePointerInAndOut) {
  showOwnPanel();
  ASSERT_TRUE(standin::pressAndStartDrag(tree, item(L"a.txt")));
  paints.clear();

  const RECT above = barFor(L"c.txt", LineEdge::above);
  standin::moveOnto(tree, item(L"c.txt"), Spot::top);
  EXPECT_EQ(takePaints(), std::vector<std::string>{describe(LinePaint::draw, above)});
  const auto text = static_cast<COLORREF>(SendMessageW(tree, TVM_GETTEXTCOLOR, 0, 0));
  const auto background = static_cast<COLORREF>(SendMessageW(tree, TVM_GETBKCOLOR, 0, 0));
  ASSERT_NE(text, background);
  // The bar's pixels, one inside each end and on both of its rows next to the edge.
  ImageList_DragShowNolock(FALSE);
  EXPECT_EQ(pixel(tree, above.left + 1, above.top + 1), text);
  EXPECT_EQ(pixel(tree, above.right - 2, above.bottom - 2), text);
  ImageList_DragShowNolock(TRUE);
  EXPECT_EQ(dragState.dropTarget, item(L"c.txt"));
  EXPECT_EQ(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_DROPHILITE, 0),
            reinterpret_cast<LRESULT>(item(L"c.txt")));

  // The same edge again: nothing is painted. The other edge: the old bar goes (not widened at
  // the right end), the new one comes.
  standin::moveOnto(tree, item(L"c.txt"), Spot::top);
  EXPECT_TRUE(takePaints().empty());
  const RECT below = barFor(L"c.txt", LineEdge::below);
  standin::moveOnto(tree, item(L"c.txt"), Spot::bottom);
  EXPECT_EQ(takePaints(), (std::vector<std::string>{describe(LinePaint::erase, eraseOf(above, false)),
                                                    describe(LinePaint::invalidate, eraseOf(above, false)),
                                                    describe(LinePaint::draw, below)}));
  ImageList_DragShowNolock(FALSE);
  EXPECT_EQ(pixel(tree, above.left + 1, above.top + 1), background);
  ImageList_DragShowNolock(TRUE);

  // Out of the tree: the line goes at the next move; back over an edge it returns.
  RECT client{};
  GetClientRect(tree, &client);
  standin::moveTo(tree, {client.right + 20, below.top});
  EXPECT_EQ(takePaints(), (std::vector<std::string>{describe(LinePaint::erase, eraseOf(below, false)),
                                                    describe(LinePaint::invalidate, eraseOf(below, false))}));
  EXPECT_FALSE(dragState.line.visible);
  standin::moveOnto(tree, item(L"c.txt"), Spot::bottom);
  EXPECT_EQ(takePaints(), std::vector<std::string>{describe(LinePaint::draw, below)});

  // On the middle there is no line; the drop erases a visible one widened at both ends.
  standin::moveOnto(tree, item(L"d.txt"), Spot::top);
  const RECT onD = barFor(L"d.txt", LineEdge::above);
  takePaints();
  standin::release(tree);
  EXPECT_EQ(takePaints(), (std::vector<std::string>{describe(LinePaint::erase, eraseOf(onD, true)),
                                                    describe(LinePaint::invalidate, eraseOf(onD, true))}));
  EXPECT_FALSE(dragState.isDragging);
  EXPECT_EQ(dragState.dragImage, nullptr);
}

// A cancelled mode while the line shows erases it and says so in the plugin's own debugger
// output, where a test (or a user's capture of it) can read it, as every other line of ours.
TEST_F(InProcessDragTest, ACancelledModeErasesTheLineAndWritesItsLineThroughTheLog) {
  std::string output;
  setDebugOutputSink([&output](const std::string& text) { output += text; });
  showOwnPanel();
  ASSERT_TRUE(standin::pressAndStartDrag(tree, item(L"a.txt")));
  standin::moveOnto(tree, item(L"c.txt"), Spot::top);
  ASSERT_TRUE(dragState.line.visible);
  const RECT above = barFor(L"c.txt", LineEdge::above);
  paints.clear();

  SendMessageW(GetParent(tree), WM_CANCELMODE, 0, 0);
  EXPECT_FALSE(dragState.line.visible);
  const std::vector<std::string> painted = takePaints();
  ASSERT_FALSE(painted.empty());
  EXPECT_EQ(painted.front(), describe(LinePaint::erase, eraseOf(above, true)));
  EXPECT_NE(output.find("WM_CANCELMODE\n"), std::string::npos) << output;
  standin::release(tree);
  setDebugOutputSink({});
}

TEST_F(InProcessDragTest, ADropThatBreaksTheTreeIsReportedWithBothTreesThenRepaired) {
  showOwnPanel();
  // A number went missing behind the panel's back: f.txt's 8 became 9.
  findFileByOrder(vData.rootCoffer, 8)->order = 9;
  std::wstring beforeText;
  std::wstring afterText;
  dialogs().handleDialog([&](HWND dialog) -> std::optional<INT_PTR> {
    beforeText = standin::controlText(dialog, 1032);
    afterText = standin::controlText(dialog, 1034);
    return 1;
  });

  ASSERT_TRUE(standin::dragAndDrop(tree, item(L"a.txt"), item(L"Two"), Spot::middle));

  ASSERT_EQ(dialogs().dialogs().size(), 1u);
  EXPECT_TRUE(log().contains(standin::LogCapture::logLine("Root is corrupted!!!!!!!!!!!!")));
  EXPECT_EQ(reportOldOrder, 0);
  EXPECT_EQ(reportNewOrder, 5);
  // Before the move a.txt (xxx 0) is a root entry; after it the folder holds it as order 6.
  EXPECT_NE(beforeText.find(L"\"name\": \"xxx 0\""), std::wstring::npos);
  EXPECT_NE(afterText.find(L"\"name\": \"xxx 6\""), std::wstring::npos);
  EXPECT_EQ(reportBeforeTree.fileList.size(), 2u);
  EXPECT_EQ(reportAfterTree.fileList.size(), 1u);
  EXPECT_EQ(outline(shownItems(tree)),
            (std::vector<std::string>{"One #0", "  b.txt #1", "  c.txt #2", "  d.txt #3", "Two #4",
                                      "  e.txt #5", "  a.txt #6", "Empty #7", "f.txt #8"}));
  EXPECT_EQ(storedOutline(), outline(shownItems(tree)));
}

// A folder renamed a moment ago, its save waiting for the timer (held back here).
void oweARename(HWND panel) {
  findFolderByOrder(vData.rootCoffer, 7)->name = "Renamed";
  saveTree();
  KillTimer(panel, saveTimerId);
  ASSERT_TRUE(treeSaveOwed());
}

// The report is modal and the run may end while it shows: the changes before the drop are on
// disk by then, and the drop itself (the damaged tree) is not.
TEST_F(InProcessDragTest, WhileTheReportShowsTheChangesBeforeTheDropAreOnDisk) {
  showOwnPanel();
  oweARename(panelWindow());
  ASSERT_EQ(readJson(settings().readFile(settings().storageFile()))["folderList"][2]["name"], "Empty");
  findFileByOrder(vData.rootCoffer, 8)->order = 9;
  json whileShown;
  dialogs().handleDialog([&](HWND) -> std::optional<INT_PTR> {
    whileShown = readJson(settings().readFile(settings().storageFile()));
    return 1;
  });

  ASSERT_TRUE(standin::dragAndDrop(tree, item(L"a.txt"), item(L"Two"), Spot::middle));

  ASSERT_EQ(dialogs().dialogs().size(), 1u);
  ASSERT_TRUE(whileShown.is_object());
  EXPECT_EQ(whileShown["folderList"][2]["name"], "Renamed");
  ASSERT_EQ(whileShown["fileList"].size(), 2u) << "a.txt is still at the top level";
  EXPECT_EQ(whileShown["fileList"][0]["name"], "a.txt");
  // The repaired tree follows as usual, with the rename (made in the model only, not on its item).
  EXPECT_EQ(storedOutline(),
            (std::vector<std::string>{"One #0", "  b.txt #1", "  c.txt #2", "  d.txt #3", "Two #4",
                                      "  e.txt #5", "  a.txt #6", "Renamed #7", "f.txt #8"}));
}

// What DllMain's detach runs: the waiting change is written, no timer is armed any more, and a
// save after it writes at once.
TEST_F(InProcessDragTest, AtDetachTheWaitingChangeIsWrittenAndLaterSavesWriteAtOnce) {
  showOwnPanel();
  oweARename(panelWindow());
  const auto storedName = [this] {
    return readJson(settings().readFile(settings().storageFile()))["folderList"][2]["name"];
  };
  ASSERT_EQ(storedName(), "Empty");

  writeOwedTreeAtDetach();
  EXPECT_EQ(storedName(), "Renamed");
  EXPECT_FALSE(treeSaveOwed());

  findFolderByOrder(vData.rootCoffer, 7)->name = "Again";
  saveTree();
  EXPECT_FALSE(treeSaveOwed());
  EXPECT_EQ(storedName(), "Again");
}

TEST_F(InProcessDragTest, AMoveThatFailsHalfWayLeavesModelItemsAndStorageAsBefore) {
  showOwnPanel();
  const std::vector<std::string> shown = outline(shownItems(tree));
  const std::string stored = storedText();
  const std::string model = storageText(vData.rootCoffer);
  // The folder's link to its item is stale: the model moves the file, then the item has
  // nowhere to go.
  findFolderByOrder(vData.rootCoffer, 5)->treeItem = nullptr;
  dialogs().answerMessageBox(IDOK);
  treeHistory().clear();

  ASSERT_TRUE(standin::dragAndDrop(tree, item(L"a.txt"), item(L"Two"), Spot::middle));

  ASSERT_EQ(dialogs().messageBoxes().size(), 1u);
  EXPECT_EQ(dialogs().messageBoxes().front().text, L"Bad optional access");
  EXPECT_EQ(outline(shownItems(tree)), shown);
  EXPECT_EQ(storedText(), stored);
  EXPECT_EQ(storageText(vData.rootCoffer), model);
  for (VFile* file : allFiles(vData.rootCoffer)) {
    EXPECT_EQ(itemOrder(toItem(file->treeItem)), file->order) << file->name;
  }
  EXPECT_FALSE(treeHistory().canUndo()) << "a move that was given back leaves nothing to undo";
  EXPECT_FALSE(dragState.isDragging);
  EXPECT_NE(GetCapture(), panelWindow());
}

}  // namespace
}  // namespace quorvel
