// How the rows look while a drag runs: the one row a release would drop into looks selected,
// every other row (the selected one and the one the press began on among them) looks plain, and
// the selection shows again once the drag is over.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "panel_drag_support.h"

namespace quorvel {
namespace {

using namespace paneltest;
using standin::Spot;

class PanelDragLookTest : public DragFixture {
 protected:
  // The drag image is drawn over the tree; it would cover the row under the pointer.
  std::map<std::wstring, COLORREF> rowColours() {
    ImageList_DragShowNolock(FALSE);
    std::map<std::wstring, COLORREF> colours = rowEndColours(tree);
    ImageList_DragShowNolock(TRUE);
    return colours;
  }
  std::vector<std::wstring> markedRows(COLORREF marked, COLORREF plain) {
    return rowsIn(rowColours(), marked, plain);
  }

  HTREEITEM item(const wchar_t* text) { return findShown(shownItems(tree), text)->item; }

  HWND tree = nullptr;
};

TEST_F(PanelDragLookTest, OnlyTheRowAReleaseWouldDropIntoLooksSelected) {
  showSampleTree();
  tree = treeOf(host());
  selectItem(tree, item(L"c.txt"));
  host().pumpMessages();
  // The pointer rests on a.txt, which makes it the hot row, and the press there starts the drag.
  const POINT onA = standin::spotOf(tree, item(L"a.txt"), Spot::middle);
  SendMessageW(tree, WM_MOUSEMOVE, 0, MAKELPARAM(onA.x, onA.y));
  const std::map<std::wstring, COLORREF> before = rowColours();
  const COLORREF plain = before.at(L"f.txt");
  const COLORREF marked = before.at(L"c.txt");
  ASSERT_NE(marked, plain);
  using Rows = std::vector<std::wstring>;

  ASSERT_TRUE(standin::pressAndStartDrag(tree, item(L"a.txt")));
  struct Step {
    const wchar_t* over;
    Spot spot;
    Rows marked;
  };
  const Step steps[] = {
      {L"b.txt", Spot::middle, {L"b.txt"}},
      // The selected row is the target now; b.txt goes back to plain.
      {L"c.txt", Spot::middle, {L"c.txt"}},
      {L"d.txt", Spot::top, {L"d.txt"}},
      {L"c.txt", Spot::bottom, {L"c.txt"}},
      {L"One", Spot::middle, {L"One"}},
      // Over the dragged entry itself a release drops nothing: no row looks like a target.
      {L"a.txt", Spot::middle, {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(toUtf8(step.over));
    standin::moveOnto(tree, item(step.over), step.spot);
    EXPECT_EQ(markedRows(marked, plain), step.marked);
  }
  standin::moveOnto(tree, item(L"c.txt"), Spot::middle);
  standin::release(tree);
  host().pumpMessages();
  // Once the drag is over the selection looks selected again.
  const auto selected = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  ASSERT_NE(selected, nullptr);
  const std::wstring selectedText = readShownItem(tree, selected, 0).text;
  EXPECT_EQ(markedRows(marked, plain), Rows{selectedText});
}

}  // namespace
}  // namespace quorvel
