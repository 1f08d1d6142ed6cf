// Clicking entries of the panel: a file becomes the editor's active document in the view its
// entry names and the editor gets the keyboard; a folder, or an entry with nothing behind it,
// opens nothing.
#include <gtest/gtest.h>

#include "panel_test_support.h"

namespace quorvel {
namespace {

using namespace paneltest;
using standin::BufferId;
using standin::mainView;
using standin::secondView;

constexpr int panelCommand = 0;

class PanelOpenTest : public standin::StandinTest {
 protected:
  // Folder F holding b; a; c in the main view and its clone in the second view; "not open.txt",
  // whose close came while the editor was shutting down (a shutdown then cancelled), so its
  // entry has no document behind it.
  void SetUp() override {
    StandinTest::SetUp();
    a = settings().createDocument(L"a.txt");
    b = settings().createDocument(L"b.txt");
    c = settings().createDocument(L"c.txt");
    notOpen = settings().createDocument(L"not open.txt");
    settings().writeStorageFile(
        storedRoot(json::array(),
                   json::array({storedFolder("F", 0, json::array({storedFile(b, 1)}))}))
            .dump());
    settings().writeSessionFile(sessionXml({{a}, {b}, {c}, {notOpen}}, {{c}}));
    bufferA = host().addDocument(a, mainView);
    bufferB = host().addDocument(b, mainView);
    bufferC = host().addDocument(c, mainView);
    const BufferId bufferNotOpen = host().addDocument(notOpen, mainView);
    host().addDocument(c, secondView);
    host().activate(bufferA, mainView);
    host().setViewColours(mainView, RGB(10, 20, 30), RGB(250, 240, 230));
    host().setViewColours(secondView, RGB(40, 50, 60), RGB(220, 230, 240));
    loadPlugin();
    host().runCommand(panelCommand);
    host().beforeShutdown();
    host().close(bufferNotOpen, mainView);
    host().cancelShutdown();
    tree = treeOf(host());
    items = shownItems(tree);
    host().pumpMessages();  // the focus the creation's own selection of a.txt posted
    host().clearRecords();
    log().clear();
  }

  HTREEITEM itemAt(const std::string& line) {
    const std::vector<std::string> lines = outline(items);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] == line) return items[i].item;
    }
    ADD_FAILURE() << "no item " << line;
    return nullptr;
  }

  std::wstring a, b, c, notOpen;
  BufferId bufferA = 0, bufferB = 0, bufferC = 0;
  HWND tree = nullptr;
  std::vector<ShownItem> items;
};

TEST_F(PanelOpenTest, TheTreeShowsTheEntriesInTheirOrder) {
  EXPECT_EQ(outline(items),
            (std::vector<std::string>{"F #0", "  b.txt #1", "a.txt #2", "c.txt #3", "c.txt #4",
                                      "not open.txt #5"}));
  // The editor's active document is selected.
  EXPECT_EQ(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0),
            reinterpret_cast<LRESULT>(itemAt("a.txt #2")));
}

TEST_F(PanelOpenTest, ClickingAFileActivatesItInItsViewAndHandsTheKeyboardToTheEditor) {
  struct Case {
    const char* item;
    const std::wstring* path;
    BufferId* buffer;
    int view;
    COLORREF background;  // of the view that was current when the user clicked
  };
  const Case cases[] = {
      {"c.txt #3", &c, &bufferC, mainView, RGB(250, 240, 230)},
      {"c.txt #4", &c, &bufferC, secondView, RGB(250, 240, 230)},
      {"  b.txt #1", &b, &bufferB, mainView, RGB(220, 230, 240)},
  };
  for (const Case& step : cases) {
    SCOPED_TRACE(step.item);
    host().clearRecords();
    log().clear();
    selectItem(tree, itemAt(step.item));
    EXPECT_EQ(host().currentView(), step.view);
    EXPECT_EQ(host().activeBuffer(step.view), *step.buffer);
    EXPECT_TRUE(log().contains(standin::LogCapture::logLine("Opening file: [" + toUtf8(*step.path) + "]")));
    // The focus is posted, so it arrives once the editor's message loop runs.
    EXPECT_EQ(host().focusMessages(step.view), 0);
    host().pumpMessages();
    EXPECT_EQ(host().focusMessages(step.view), 1);
    EXPECT_EQ(GetFocus(), host().view(step.view));
    EXPECT_EQ(SendMessageW(tree, TVM_GETBKCOLOR, 0, 0), static_cast<LRESULT>(step.background));
  }
}

TEST_F(PanelOpenTest, ClickingAFolderOpensNothingButTakesTheEditorColours) {
  selectItem(tree, itemAt("F #0"));
  host().pumpMessages();
  EXPECT_EQ(host().countHostCalls(npp::NPPM_ACTIVATEDOC), 0u);
  EXPECT_EQ(host().focusMessages(mainView) + host().focusMessages(secondView), 0);
  EXPECT_EQ(host().currentBuffer(), bufferA);
  EXPECT_EQ(SendMessageW(tree, TVM_GETBKCOLOR, 0, 0), RGB(250, 240, 230));
  EXPECT_EQ(SendMessageW(tree, TVM_GETTEXTCOLOR, 0, 0), RGB(10, 20, 30));
}

TEST_F(PanelOpenTest, EntriesWithNothingBehindThemOpenNothingAndSayWhy) {
  // An item whose number no entry has any more, as a stale item would carry.
  TVITEMW stale{};
  stale.mask = TVIF_PARAM;
  stale.hItem = itemAt("c.txt #3");
  stale.lParam = 99;
  struct Case {
    const char* item;
    std::vector<std::string> output;  // exactly what reaches the debugger
  };
  const Case cases[] = {
      {"not open.txt #5",
       {standin::LogCapture::logLine("Opening file: [" + toUtf8(notOpen) + "]"),
        standin::LogCapture::logLine("docOrder is -1")}},
      {"stale", {"File not found in rootCoffer"}},
  };
  for (const Case& step : cases) {
    SCOPED_TRACE(step.item);
    HTREEITEM item = nullptr;
    if (std::string(step.item) == "stale") {
      ASSERT_TRUE(SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&stale)));
      item = stale.hItem;
    } else {
      item = itemAt(step.item);
    }
    host().clearRecords();
    log().clear();
    selectItem(tree, item);
    host().pumpMessages();
    EXPECT_EQ(log().outputs(), step.output);
    EXPECT_EQ(host().countHostCalls(npp::NPPM_ACTIVATEDOC), 0u);
    EXPECT_EQ(host().currentBuffer(), bufferA);
  }
}

}  // namespace
}  // namespace quorvel
