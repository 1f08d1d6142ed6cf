// A document made read-only in the editor itself (its tab or Edit menu, the file's attribute):
// the padlock follows on both of its entries.
#include <gtest/gtest.h>

#include "sync_test_support.h"

namespace quorvel {
namespace {

using namespace synctest;
using standin::mainView;
using Lines = std::vector<std::string>;

constexpr int readOnlyLight = 6;
constexpr int plainLight = 2;

class SyncReadOnlyTest : public SyncScenario {};

TEST_F(SyncReadOnlyTest, TheEditorsReadOnlyToggleShowsOnBothEntriesOfAClone) {
  const std::wstring a = settings().createDocument(L"a.txt");
  const standin::BufferId buffer = host().addDocument(a, mainView);
  loadPlugin();
  showPanel();
  host().cloneToOtherView(buffer, mainView);
  ASSERT_EQ(shown(), (Lines{"a.txt #0", "a.txt #1"}));

  for (const bool readOnly : {true, false}) {
    SCOPED_TRACE(readOnly ? "read-only" : "writable");
    host().setReadOnly(buffer, readOnly);
    const std::vector<ShownItem> now = items();
    ASSERT_EQ(now.size(), 2u);
    for (const ShownItem& entry : now) EXPECT_EQ(entry.image, readOnly ? readOnlyLight : plainLight);
    EXPECT_EQ(storedFiles()[0]["isReadOnly"], readOnly);
    EXPECT_EQ(storedFiles()[1]["isReadOnly"], readOnly);
  }
}

}  // namespace
}  // namespace quorvel
