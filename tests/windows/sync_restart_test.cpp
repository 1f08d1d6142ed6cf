// The editor started again with the panel showing at its last shutdown: the panel is restored
// before any document is in a tab, then the session's documents arrive in the editor's order
// (the second view's clones of main documents without open notifications), then READY. The
// panel has to end with one entry per document and view, in its place, and the active one
// selected.
#include <gtest/gtest.h>

#include "sync_test_support.h"

namespace quorvel {
namespace {

using namespace synctest;
using Lines = std::vector<std::string>;

constexpr int secondViewState = 7;

class SyncRestartTest : public SyncScenario {
 protected:
  standin::StartUp restart(std::vector<std::wstring> mainFiles, std::vector<std::wstring> secondFiles,
                           int activeView, int mainActive, int secondActive) {
    std::vector<standin::SessionDocument> mainDocs(mainFiles.begin(), mainFiles.end());
    std::vector<standin::SessionDocument> secondDocs(secondFiles.begin(), secondFiles.end());
    settings().writeConfigFile(R"({"*ConfigurationFor*": "Quorvel", "QuorvelTabSelected": true})");
    settings().writeSessionFile(sessionXml(mainDocs, secondDocs, activeView, mainActive, secondActive));
    standin::StartUp how;
    how.panelWasShowing = true;
    how.session.mainFiles = std::move(mainFiles);
    how.session.secondFiles = std::move(secondFiles);
    how.session.activeView = activeView;
    how.session.mainActive = mainActive;
    how.session.secondActive = secondActive;
    return how;
  }
  LPARAM selectedOrder() { return readShownItem(tree(), selectedItem(), 0).data; }
};

TEST_F(SyncRestartTest, BothViewsComeBackWithOneEntryPerDocumentAndViewAndTheActiveOneSelected) {
  const std::wstring a = settings().createDocument(L"a.txt");
  const std::wstring b = settings().createDocument(L"b.txt");
  const std::wstring c = settings().createDocument(L"c.txt");
  settings().writeStorageFile(storedRoot(json::array({storedFile(a, 0), storedFile(b, 1),
                                                      storedFile(b, 2, 1), storedFile(c, 3, 1)}))
                                  .dump());
  // main [a b], second [b c] with c active in the second view, which was the current one.
  ASSERT_TRUE(host().startUp(restart({a, b}, {b, c}, 1, 0, 1))) << host().loadError();
  ASSERT_NE(tree(), nullptr) << "the panel was not restored";
  ASSERT_EQ(host().currentBuffer(), host().findBuffer(c));

  EXPECT_EQ(shown(), (Lines{"a.txt #0", "b.txt #1", "b.txt #2", "c.txt #3"}));
  const std::vector<ShownItem> now = items();
  ASSERT_EQ(now.size(), 4u);
  EXPECT_EQ(now[1].stateImage, 0);
  EXPECT_EQ(now[2].stateImage, secondViewState);
  EXPECT_EQ(now[3].stateImage, secondViewState);
  EXPECT_EQ(selectedText(), L"c.txt");
  EXPECT_EQ(selectedOrder(), 3);
  EXPECT_EQ(storedOutline(), shown());

  // Every entry is bound to its tab: a close in the second view takes that view's entry.
  host().close(host().findBuffer(b), secondView);
  EXPECT_EQ(shown(), (Lines{"a.txt #0", "b.txt #1", "c.txt #2"}));
  EXPECT_EQ(item(L"c.txt").stateImage, secondViewState);
  EXPECT_EQ(storedOutline(), shown());
}

TEST_F(SyncRestartTest, AnUnusedSecondViewLeavesNoEntryForItsPlaceholder) {
  const std::wstring a = settings().createDocument(L"a.txt");
  const std::wstring b = settings().createDocument(L"b.txt");
  settings().writeStorageFile(storedRoot(json::array({storedFile(a, 0), storedFile(b, 1)})).dump());
  ASSERT_TRUE(host().startUp(restart({a, b}, {}, 0, 1, 0))) << host().loadError();
  ASSERT_NE(tree(), nullptr) << "the panel was not restored";
  ASSERT_FALSE(host().viewVisible(standin::secondView));

  // Neither main's untitled tab, which a took over, nor the hidden view's "new 1".
  EXPECT_EQ(shown(), (Lines{"a.txt #0", "b.txt #1"}));
  EXPECT_EQ(selectedText(), L"b.txt");
  EXPECT_EQ(storedOutline(), shown());

  // Closing b in the main view: the neighbour a is activated first, then b's entry goes.
  host().close(host().findBuffer(b), standin::mainView);
  EXPECT_EQ(shown(), (Lines{"a.txt #0"}));
  EXPECT_EQ(selectedText(), L"a.txt");
  EXPECT_EQ(storedOutline(), shown());
}

}  // namespace
}  // namespace quorvel
