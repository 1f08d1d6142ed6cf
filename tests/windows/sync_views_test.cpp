// Views the editor empties and fills by itself: the placeholder it puts into an emptied view,
// Close All over both views, and a clean untitled document moved between views, which stays
// in both.
#include <gtest/gtest.h>

#include "sync_test_support.h"

namespace quorvel {
namespace {

using namespace synctest;
using Lines = std::vector<std::string>;

constexpr int secondViewState = 7;

class SyncViewsTest : public SyncScenario {
 protected:
  BufferId open(const wchar_t* name) { return host().openFile(settings().createDocument(name)); }
};

TEST_F(SyncViewsTest, CloseAllOverBothViewsLeavesOnlyTheVisiblePlaceholder) {
  loadPlugin();
  showPanel();
  open(L"a.txt");
  const BufferId b = open(L"b.txt");
  open(L"c.txt");
  ASSERT_TRUE(host().moveToOtherView(host().currentBuffer(), mainView));  // second [c]
  host().activate(b, mainView);
  ASSERT_EQ(shown(), (Lines{"a.txt #0", "b.txt #1", "c.txt #2"}));

  ASSERT_TRUE(host().closeAll());
  ASSERT_FALSE(host().viewVisible(secondView));
  // The main view shows a clean "new 1" now; the hidden view's placeholder has no entry.
  EXPECT_EQ(shown(), (Lines{"new 1 #0"}));
  EXPECT_EQ(selectedText(), L"new 1");
  EXPECT_EQ(storedOutline(), shown());
}

TEST_F(SyncViewsTest, ALoneCleanUntitledMovedToTheOtherViewStaysInBoth) {
  loadPlugin();
  showPanel();
  const BufferId a = open(L"a.txt");
  open(L"b.txt");
  ASSERT_TRUE(host().moveToOtherView(host().currentBuffer(), mainView));  // second [b]
  host().activate(a, mainView);
  const BufferId untitled = host().newFile();
  host().close(a, mainView);  // main [new 1]
  ASSERT_EQ(shown(), (Lines{"b.txt #0", "new 1 #1"}));

  // The editor sends only FILEBEFORECLOSE and the activation in the second view.
  ASSERT_TRUE(host().moveToOtherView(untitled, mainView));
  ASSERT_TRUE(host().tabIndex(untitled, mainView).has_value());
  ASSERT_TRUE(host().tabIndex(untitled, secondView).has_value());
  EXPECT_EQ(shown(), (Lines{"b.txt #0", "new 1 #1", "new 1 #2"}));
  const std::vector<ShownItem> now = items();
  ASSERT_EQ(now.size(), 3u);
  EXPECT_EQ(now[0].stateImage, secondViewState);
  EXPECT_EQ(now[1].stateImage, 0);
  EXPECT_EQ(now[2].stateImage, secondViewState);
  EXPECT_EQ(storedOutline(), shown());
}

}  // namespace
}  // namespace quorvel
