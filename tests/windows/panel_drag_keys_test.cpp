// The ends of a drag without a drop (Esc, another window taking the mouse), what a resting
// pointer does while dragging (the tree scrolls at its edges, a closed folder opens), and the
// keyboard's moves with Alt+Up and Alt+Down, each reaching the panel through the editor's
// message loop as a user's keys do.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "panel_drag_support.h"

namespace quorvel {
namespace {

using namespace paneltest;
using standin::Spot;

class PanelDragEndTest : public DragFixture {
 public:
  void pressKey(UINT message, WPARAM key, LPARAM flags = 0) {
    PostMessageW(treeOf(host()), message, key, flags | 1);
    host().pumpMessages();
  }
  HWND hostWindow() { return host().window(); }
  void escapeWhereTheKeyboardIs() { typeKey(host(), VK_ESCAPE); }
  HWND editorView() { return host().view(0); }

 protected:
  HTREEITEM item(const wchar_t* text) {
    const std::vector<ShownItem> items = shownItems(treeOf(host()));
    const ShownItem* shown = findShown(items, text);
    return shown != nullptr ? shown->item : nullptr;
  }
  // Runs the editor's message loop until the condition holds or five seconds have gone.
  bool pumpUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      host().pumpMessages();
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
  }
  void altKey(WPARAM key) { pressKey(WM_SYSKEYDOWN, key, LPARAM{1} << 29); }
};

COLORREF pixel(HWND window, POINT at) {
  HDC dc = GetDC(window);
  const COLORREF colour = GetPixel(dc, at.x, at.y);
  ReleaseDC(window, dc);
  return colour;
}

struct EndCase {
  const char* name;
  std::function<void(PanelDragEndTest&)> end;
  bool keyboardInTheEditorFirst = false;
};

class PanelDragCancelTest : public PanelDragEndTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(PanelDragCancelTest, TheDragEndsWithNothingMovedAndNothingLeftOnScreen) {
  showSampleTree();
  HWND tree = treeOf(host());
  const std::vector<std::string> shown = outline(shownItems(tree));
  const std::string stored = storedText();
  if (GetParam().keyboardInTheEditorFirst) {
    SetFocus(editorView());
    ASSERT_EQ(GetFocus(), editorView());
  }
  ASSERT_TRUE(standin::pressAndStartDrag(tree, item(L"a.txt")));
  // The drag has the keyboard, whoever had it before: Esc ends it, and the next key is the tree's.
  EXPECT_EQ(GetFocus(), tree);
  standin::moveOnto(tree, item(L"c.txt"), Spot::top);
  const RECT text = standin::itemTextRect(tree, item(L"c.txt"));
  const POINT onBar{text.left - 2, text.top};
  ImageList_DragShowNolock(FALSE);
  const auto lineColour = static_cast<COLORREF>(SendMessageW(tree, TVM_GETTEXTCOLOR, 0, 0));
  EXPECT_EQ(pixel(tree, onBar), lineColour);
  ImageList_DragShowNolock(TRUE);

  GetParam().end(*this);

  EXPECT_NE(GetCapture(), host().panel());
  EXPECT_EQ(GetFocus(), tree);
  POINT hotSpot{};
  EXPECT_EQ(ImageList_GetDragImage(nullptr, &hotSpot), nullptr) << "the drag image is gone";
  EXPECT_EQ(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_DROPHILITE, 0), 0);
  // The row under the bar is painted again as the tree view shows it (hot or not).
  EXPECT_NE(pixel(tree, onBar), lineColour);
  // The button let go afterwards drops nothing.
  standin::release(tree);
  EXPECT_EQ(outline(shownItems(tree)), shown);
  EXPECT_EQ(storedText(), stored);
  // And a new drag works as before.
  ASSERT_TRUE(standin::dragAndDrop(tree, item(L"a.txt"), item(L"Two"), Spot::middle));
  EXPECT_EQ(outline(shownItems(tree)).back(), "f.txt #8");
  EXPECT_EQ(outline(shownItems(tree))[6], "  a.txt #6");
}

INSTANTIATE_TEST_SUITE_P(
    Panel, PanelDragCancelTest,
    ::testing::Values(
        EndCase{"Escape", [](PanelDragEndTest& test) { test.pressKey(WM_KEYDOWN, VK_ESCAPE); }},
        EndCase{"CaptureLost", [](PanelDragEndTest& test) { SetCapture(test.hostWindow()); }},
        EndCase{"EscapeWithTheKeyboardInTheEditorBefore",
                [](PanelDragEndTest& test) { test.escapeWhereTheKeyboardIs(); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelDragEndTest, ThePointerAtAnEdgeScrollsTheTree) {
  std::vector<std::wstring> paths;
  json files = json::array();
  for (int i = 0; i < 80; ++i) {
    paths.push_back(settings().createDocument(L"doc " + std::to_wstring(i) + L".txt"));
    files.push_back(storedFile(paths.back(), i));
  }
  showTree(storedRoot(files), paths);
  HWND tree = treeOf(host());
  const HTREEITEM first = item(L"doc 0.txt");
  SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(first));
  const auto firstVisible = [tree] {
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0));
  };
  ASSERT_EQ(firstVisible(), first);
  ASSERT_TRUE(standin::pressAndStartDrag(tree, first));
  RECT client{};
  GetClientRect(tree, &client);
  const int itemHeight = static_cast<int>(SendMessageW(tree, TVM_GETITEMHEIGHT, 0, 0));

  // Just outside the band nothing scrolls; inside it the tree moves on.
  standin::moveTo(tree, {40, client.bottom - itemHeight - 1});
  host().pumpMessages();
  EXPECT_EQ(firstVisible(), first);
  standin::moveTo(tree, {40, client.bottom - itemHeight / 2});
  EXPECT_TRUE(pumpUntil([&] { return firstVisible() != first; }));
  standin::moveTo(tree, {40, itemHeight / 2});
  EXPECT_TRUE(pumpUntil([&] { return firstVisible() == first; }));
  standin::release(tree);
}

TEST_F(PanelDragEndTest, AClosedFolderUnderThePointerOpensAfterAMoment) {
  const std::wstring a = settings().createDocument(L"a.txt");
  const std::wstring b = settings().createDocument(L"b.txt");
  showTree(storedRoot(json::array({storedFile(a, 0)}),
                      json::array({storedFolder("Closed", 1, json::array({storedFile(b, 2)}))})),
           {b, a});  // the active document outside the folder: its selection would open it
  HWND tree = treeOf(host());
  const HTREEITEM folder = item(L"Closed");
  const auto expanded = [tree, folder] {
    return (SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(folder), TVIS_EXPANDED) &
            TVIS_EXPANDED) != 0;
  };
  ASSERT_FALSE(expanded());
  ASSERT_TRUE(standin::pressAndStartDrag(tree, item(L"a.txt")));
  EXPECT_FALSE(expanded()) << "after start";
  standin::moveOnto(tree, folder, Spot::middle);
  EXPECT_FALSE(expanded()) << "not at once";
  EXPECT_TRUE(pumpUntil(expanded));
  standin::moveOnto(tree, folder, Spot::middle);
  standin::release(tree);
  // Dropped on the opened folder: the file is its last entry, and the folder stays open.
  EXPECT_EQ(outline(shownItems(tree)),
            (std::vector<std::string>{"Closed #0", "  b.txt #1", "  a.txt #2"}));
  EXPECT_EQ(readJson(storedText())["folderList"][0]["isExpanded"], true);
}

// The drag that opened the folder ends with Esc: nothing moved, and the folder stays open, in
// the tree view and in the storage file alike.
TEST_F(PanelDragEndTest, AFolderOpenedByTheRestingPointerStaysOpenInTheStoredTreeAfterEsc) {
  const std::wstring a = settings().createDocument(L"a.txt");
  const std::wstring b = settings().createDocument(L"b.txt");
  showTree(storedRoot(json::array({storedFile(a, 0)}),
                      json::array({storedFolder("Closed", 1, json::array({storedFile(b, 2)}))})),
           {b, a});
  HWND tree = treeOf(host());
  const HTREEITEM folder = item(L"Closed");
  const auto expanded = [tree, folder] {
    return (SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(folder), TVIS_EXPANDED) &
            TVIS_EXPANDED) != 0;
  };
  ASSERT_TRUE(standin::pressAndStartDrag(tree, item(L"a.txt")));
  standin::moveOnto(tree, folder, Spot::middle);
  ASSERT_TRUE(pumpUntil(expanded));
  pressKey(WM_KEYDOWN, VK_ESCAPE);
  EXPECT_TRUE(expanded());
  // Stored at once, as the tree view shows it, not only with some later save.
  EXPECT_EQ(readJson(storedText())["folderList"][0]["isExpanded"], true);
  EXPECT_EQ(outline(shownItems(tree)), (std::vector<std::string>{"a.txt #0", "Closed #1", "  b.txt #2"}));
}

// While a drag runs, Alt+Up and Alt+Down move nothing: the entry goes where the user lets go.
TEST_F(PanelDragEndTest, AltUpAndAltDownWaitWhileADragRuns) {
  showSampleTree();
  HWND tree = treeOf(host());
  selectItem(tree, item(L"c.txt"));  // in the middle of its folder: either key would move it
  host().pumpMessages();
  const std::vector<std::string> shown = outline(shownItems(tree));
  const std::string stored = storedText();
  ASSERT_TRUE(standin::pressAndStartDrag(tree, item(L"a.txt")));
  for (WPARAM key : {VK_UP, VK_DOWN}) {
    SCOPED_TRACE(key == VK_UP ? "Alt+Up" : "Alt+Down");
    altKey(key);
    EXPECT_EQ(outline(shownItems(tree)), shown);
    EXPECT_EQ(storedText(), stored);
  }
  standin::moveOnto(tree, item(L"Two"), Spot::middle);
  standin::release(tree);
  EXPECT_EQ(outline(shownItems(tree)),
            (std::vector<std::string>{"One #0", "  b.txt #1", "  c.txt #2", "  d.txt #3", "Two #4",
                                      "  e.txt #5", "  a.txt #6", "Empty #7", "f.txt #8"}));
}

TEST_F(PanelDragEndTest, AltUpAndAltDownMoveTheSelectionAmongItsSiblings) {
  showSampleTree();
  HWND tree = treeOf(host());
  const auto selected = [tree] {
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  };
  struct Step {
    const wchar_t* select;
    WPARAM key;
    std::vector<std::string> expected;  // empty: unchanged
  };
  const std::vector<std::string> start = outline(shownItems(tree));
  const Step table[] = {
      {L"c.txt", VK_UP,
       {"a.txt #0", "One #1", "  c.txt #2", "  b.txt #3", "  d.txt #4", "Two #5", "  e.txt #6",
        "Empty #7", "f.txt #8"}},
      {L"c.txt", VK_UP, {}},    // now the first of its folder
      {L"d.txt", VK_DOWN, {}},  // the last of its folder, though Two follows at the root
      {L"b.txt", VK_DOWN,
       {"a.txt #0", "One #1", "  c.txt #2", "  d.txt #3", "  b.txt #4", "Two #5", "  e.txt #6",
        "Empty #7", "f.txt #8"}},
      {L"Two", VK_DOWN,
       {"a.txt #0", "One #1", "  c.txt #2", "  d.txt #3", "  b.txt #4", "Empty #5", "Two #6",
        "  e.txt #7", "f.txt #8"}},
      {L"a.txt", VK_UP, {}},
      {L"f.txt", VK_DOWN, {}},
      {L"f.txt", VK_UP,
       {"a.txt #0", "One #1", "  c.txt #2", "  d.txt #3", "  b.txt #4", "Empty #5", "f.txt #6",
        "Two #7", "  e.txt #8"}},
  };
  std::vector<std::string> current = start;
  for (const Step& step : table) {
    SCOPED_TRACE(toUtf8(step.select) + (step.key == VK_UP ? " up" : " down"));
    selectItem(tree, item(step.select));
    host().pumpMessages();
    const std::string stored = storedText();
    altKey(step.key);
    if (!step.expected.empty()) current = step.expected;
    EXPECT_EQ(outline(shownItems(tree)), current);
    EXPECT_EQ(storedOutline(), current);
    if (step.expected.empty()) {
      EXPECT_EQ(storedText(), stored);
    }
    expectOrdersInPreOrder(shownItems(tree));
    EXPECT_EQ(selected(), item(step.select)) << "the selection stays on the moved entry";
  }
}

}  // namespace
}  // namespace quorvel
