// Drag and drop in the panel as a user does it: the button pressed on an item, the pointer put
// over another item's middle or near one of its edges, the button let go. After each drop the
// items, the stored file and the log say where the entry went.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "panel_drag_support.h"

namespace quorvel {
namespace {

using namespace paneltest;
using standin::Spot;

struct DropCase {
  const char* name;
  const wchar_t* dragged;
  const wchar_t* target;  // null: the empty space below the last item
  Spot spot;
  std::vector<std::string> expected;  // the outline afterwards; empty: unchanged
  const char* logLine;                // "" for no move line
  const wchar_t* selected = nullptr;  // the entry selected before the drag; null: the active one
};

// Google Test builds a new fixture for each row, so a drop never starts from the tree that an
// earlier row rearranged.
class PanelDropTest : public DragFixture, public ::testing::WithParamInterface<DropCase> {};

TEST_P(PanelDropTest, TheDropPutsTheEntryInItsPlace) {
  const DropCase& c = GetParam();
  showSampleTree();
  HWND tree = treeOf(host());
  if (c.selected != nullptr) {
    selectItem(tree, findShown(shownItems(tree), c.selected)->item);
    host().pumpMessages();
  }
  const auto selectedText = [tree] {
    const auto selected = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    return selected != nullptr ? readShownItem(tree, selected, 0).text : L"";
  };
  const std::wstring selectedBefore = selectedText();
  ASSERT_FALSE(selectedBefore.empty());
  const std::vector<ShownItem> before = shownItems(tree);
  const std::string storedBefore = storedText();
  const std::vector<std::string> unchanged = outline(before);
  log().clear();
  streams().standardOutput();

  const ShownItem* dragged = findShown(before, c.dragged);
  ASSERT_NE(dragged, nullptr);
  ASSERT_TRUE(standin::pressAndStartDrag(tree, dragged->item));
  EXPECT_NE(streams().standardOutput().find("TVN_BEGINDRAG\n"), std::string::npos);
  if (c.target != nullptr) {
    const ShownItem* target = findShown(before, c.target);
    ASSERT_NE(target, nullptr);
    standin::moveOnto(tree, target->item, c.spot);
  } else {
    const RECT last = standin::itemTextRect(tree, before.back().item);
    standin::moveTo(tree, {last.left + 5, last.bottom + 30});
  }
  standin::release(tree);

  // The drag is over: the panel gave the capture back and nothing is highlighted for a drop.
  EXPECT_NE(GetCapture(), host().panel());
  EXPECT_EQ(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_DROPHILITE, 0), 0);
  const std::vector<ShownItem> after = shownItems(tree);
  const std::vector<std::string> expected = c.expected.empty() ? unchanged : c.expected;
  EXPECT_EQ(outline(after), expected);
  expectOrdersInPreOrder(after);
  EXPECT_EQ(storedOutline(), expected);
  // The selection stays on its entry, wherever that went with the move.
  EXPECT_EQ(selectedText(), selectedBefore);
  if (c.expected.empty()) {
    EXPECT_EQ(storedText(), storedBefore);
  }
  if (*c.logLine != '\0') {
    EXPECT_TRUE(log().contains(standin::LogCapture::logLine(c.logLine))) << log().text();
  } else {
    EXPECT_EQ(log().text().find(" moved "), std::string::npos) << log().text();
  }
  // Only the moved entry's item (a folder's with its subtree) was made anew; every other one is
  // the item it was.
  const auto first = std::find_if(before.begin(), before.end(),
                                  [&c](const ShownItem& item) { return item.text == c.dragged; });
  auto end = first + 1;
  while (end != before.end() && end->depth > first->depth) ++end;
  for (auto was = before.begin(); was != before.end(); ++was) {
    if (was >= first && was < end && !c.expected.empty()) continue;
    const ShownItem* now = findShown(after, was->text);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->item, was->item) << toUtf8(was->text);
  }
}

// The button goes up over the target before the panel has seen any move there: a quick flick,
// or a busy editor whose queue merged the moves into the one that began the drag. The drop goes
// where the button went up, with the line's edge taken there too.
struct FlickCase {
  const char* name;
  const wchar_t* target;
  Spot spot;
  std::vector<std::string> expected;
};

class PanelFlickDropTest : public DragFixture, public ::testing::WithParamInterface<FlickCase> {};

TEST_P(PanelFlickDropTest, AReleaseWithNoMoveOverTheTargetDropsWhereTheButtonWentUp) {
  const FlickCase& c = GetParam();
  showSampleTree();
  HWND tree = treeOf(host());
  const std::vector<ShownItem> before = shownItems(tree);
  const ShownItem* dragged = findShown(before, L"a.txt");
  const ShownItem* target = findShown(before, c.target);
  ASSERT_TRUE(dragged != nullptr && target != nullptr);
  ASSERT_TRUE(standin::pressAndStartDrag(tree, dragged->item));
  standin::releaseAt(tree, standin::spotOf(tree, target->item, c.spot));

  EXPECT_NE(GetCapture(), host().panel());
  EXPECT_EQ(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_DROPHILITE, 0), 0);
  EXPECT_EQ(outline(shownItems(tree)), c.expected);
  EXPECT_EQ(storedOutline(), c.expected);
}

const FlickCase flickCases[] = {
    {"IntoAFolder", L"Two", Spot::middle,
     {"One #0", "  b.txt #1", "  c.txt #2", "  d.txt #3", "Two #4", "  e.txt #5", "  a.txt #6",
      "Empty #7", "f.txt #8"}},
    {"AboveAnEntry", L"e.txt", Spot::top,
     {"One #0", "  b.txt #1", "  c.txt #2", "  d.txt #3", "Two #4", "  a.txt #5", "  e.txt #6",
      "Empty #7", "f.txt #8"}},
};

INSTANTIATE_TEST_SUITE_P(Panel, PanelFlickDropTest, ::testing::ValuesIn(flickCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The sample tree: a.txt, One[b.txt c.txt d.txt], Two[e.txt], Empty[], f.txt, folders expanded.
const DropCase dropCases[] = {
    {"FileIntoFolder", L"a.txt", L"Two", Spot::middle,
     {"One #0", "  b.txt #1", "  c.txt #2", "  d.txt #3", "Two #4", "  e.txt #5", "  a.txt #6",
      "Empty #7", "f.txt #8"},
     "[a.txt] moved into folder [Two]'s end"},
    {"AboveInsideOneFolder", L"d.txt", L"b.txt", Spot::top,
     {"a.txt #0", "One #1", "  d.txt #2", "  b.txt #3", "  c.txt #4", "Two #5", "  e.txt #6",
      "Empty #7", "f.txt #8"},
     "[d.txt] moved to order [2]"},
    {"BelowInsideOneFolder", L"b.txt", L"c.txt", Spot::bottom,
     {"a.txt #0", "One #1", "  c.txt #2", "  b.txt #3", "  d.txt #4", "Two #5", "  e.txt #6",
      "Empty #7", "f.txt #8"},
     "[b.txt] moved to order [3]"},
    {"BetweenFolders", L"b.txt", L"e.txt", Spot::top,
     {"a.txt #0", "One #1", "  c.txt #2", "  d.txt #3", "Two #4", "  b.txt #5", "  e.txt #6",
      "Empty #7", "f.txt #8"},
     "[b.txt] moved to order [5]"},
    {"OutToTheRootAfterANode", L"e.txt", L"f.txt", Spot::top,
     {"a.txt #0", "One #1", "  b.txt #2", "  c.txt #3", "  d.txt #4", "Two #5", "Empty #6",
      "e.txt #7", "f.txt #8"},
     "[e.txt] moved into root after [Empty]"},
    {"OutToTheRootsFirstPlace", L"c.txt", L"a.txt", Spot::top,
     {"c.txt #0", "a.txt #1", "One #2", "  b.txt #3", "  d.txt #4", "Two #5", "  e.txt #6",
      "Empty #7", "f.txt #8"},
     "[c.txt] moved into root to first place"},
    {"BackInAfterANode", L"f.txt", L"b.txt", Spot::bottom,
     {"a.txt #0", "One #1", "  b.txt #2", "  f.txt #3", "  c.txt #4", "  d.txt #5", "Two #6",
      "  e.txt #7", "Empty #8"},
     "[f.txt] moved into folder [One] after [b.txt]"},
    {"BelowAnExpandedFolderBecomesItsFirstChild", L"a.txt", L"One", Spot::bottom,
     {"One #0", "  a.txt #1", "  b.txt #2", "  c.txt #3", "  d.txt #4", "Two #5", "  e.txt #6",
      "Empty #7", "f.txt #8"},
     "[a.txt] moved into folder [One]'s start"},
    {"BelowAnEmptyFolder", L"a.txt", L"Empty", Spot::bottom,
     {"One #0", "  b.txt #1", "  c.txt #2", "  d.txt #3", "Two #4", "  e.txt #5", "Empty #6",
      "a.txt #7", "f.txt #8"},
     "[a.txt] moved to order [7]"},
    {"BelowAFoldersLastChildFollowedByARootNode", L"b.txt", L"d.txt", Spot::bottom,
     {"a.txt #0", "One #1", "  c.txt #2", "  d.txt #3", "b.txt #4", "Two #5", "  e.txt #6",
      "Empty #7", "f.txt #8"},
     "[b.txt] moved into root after [One]"},
    {"DirectlyAboveTheNextNodeStays", L"b.txt", L"c.txt", Spot::top, {}, ""},
    {"FolderIntoFolder", L"Two", L"One", Spot::middle,
     {"a.txt #0", "One #1", "  b.txt #2", "  c.txt #3", "  d.txt #4", "  Two #5", "    e.txt #6",
      "Empty #7", "f.txt #8"},
     ""},
    {"FolderHoldingTheSelectedEntry", L"One", L"f.txt", Spot::bottom,
     {"a.txt #0", "Two #1", "  e.txt #2", "Empty #3", "f.txt #4", "One #5", "  b.txt #6", "  c.txt #7",
      "  d.txt #8"},
     "", L"c.txt"},
    {"FolderBetweenNodes", L"Empty", L"c.txt", Spot::top,
     {"a.txt #0", "One #1", "  b.txt #2", "  Empty #3", "  c.txt #4", "  d.txt #5", "Two #6",
      "  e.txt #7", "f.txt #8"},
     ""},
    {"RootFileBelowTheLastItemGoesToTheEnd", L"a.txt", L"f.txt", Spot::bottom,
     {"One #0", "  b.txt #1", "  c.txt #2", "  d.txt #3", "Two #4", "  e.txt #5", "Empty #6",
      "f.txt #7", "a.txt #8"},
     "[a.txt] moved to order [8]"},
    {"RefusedOntoItself", L"c.txt", L"c.txt", Spot::top, {}, ""},
    {"RefusedOntoEmptySpace", L"a.txt", nullptr, Spot::middle, {}, ""},
    {"RefusedFolderOntoItsOwnChild", L"One", L"c.txt", Spot::middle, {}, ""},
    {"RefusedFolderBesideItsOwnChild", L"One", L"c.txt", Spot::bottom, {}, ""},
};

// The row's name becomes the end of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Panel, PanelDropTest, ::testing::ValuesIn(dropCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel
