// The rows of the panel as they are painted: the selected entry, the one under the mouse and the
// others, in the editor's light or dark colours.
#include <gtest/gtest.h>

#include "panel_test_support.h"

namespace quorvel {
namespace {

using namespace paneltest;
using standin::mainView;

constexpr int panelCommand = 0;

struct PaintCase {
  const char* name;
  COLORREF editorText;
  COLORREF editorBack;
  COLORREF selectedBack;
  COLORREF hotBack;
};

// The tree view drawn into a bitmap, as it paints itself on screen.
class Snapshot {
 public:
  explicit Snapshot(HWND tree) {
    // A client rectangle starts at 0, 0, so right and bottom are the width and height.
    GetClientRect(tree, &client_);
    HDC screen = GetDC(tree);
    dc_ = CreateCompatibleDC(screen);
    // Made from the screen's context and not from dc_: a new memory context holds a monochrome
    // bitmap, and one compatible with it would lose the colours.
    bitmap_ = CreateCompatibleBitmap(screen, client_.right, client_.bottom);
    ReleaseDC(tree, screen);
    old_ = SelectObject(dc_, bitmap_);
    // PRF_ERASEBKGND has the background drawn as well, which the check below the last row reads.
    SendMessageW(tree, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT | PRF_ERASEBKGND);
  }
  ~Snapshot() {
    // The old bitmap goes back first, because a bitmap still selected into a context must not be
    // deleted.
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  // A copy would release the same handles a second time.
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;

  COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }
  // The colour at the far right of the row, past every text.
  COLORREF rowEnd(const RECT& row) const { return at(client_.right - 3, (row.top + row.bottom) / 2); }
  // Needs one pixel of exactly this colour, so smoothed edges of letters do not count. Right and
  // bottom are exclusive, and an empty area gives false.
  bool contains(const RECT& area, COLORREF colour) const {
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        if (at(x, y) == colour) return true;
      }
    }
    return false;
  }
  int bottom() const { return client_.bottom; }

 private:
  RECT client_{};
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

RECT itemRect(HWND tree, HTREEITEM item, bool textOnly) {
  RECT rect{};
  // The message takes the item handle from the start of the RECT it fills. With textOnly false it
  // returns the whole row.
  std::memcpy(&rect, &item, sizeof(item));
  SendMessageW(tree, TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(&rect));
  return rect;
}

class PanelPaintTest : public standin::StandinTest,
                       public ::testing::WithParamInterface<PaintCase> {};

TEST_P(PanelPaintTest, SelectedAndHotRowsStandOutAcrossTheWholeWidth) {
  const PaintCase& c = GetParam();
  std::vector<SessionDocument> session;
  std::vector<standin::BufferId> buffers;
  for (const wchar_t* name : {L"first.txt", L"second.txt", L"third.txt"}) {
    const std::wstring path = settings().createDocument(name);
    session.push_back({path});
    buffers.push_back(host().addDocument(path, mainView));
  }
  settings().writeSessionFile(sessionXml(session));
  host().activate(buffers[0], mainView);  // first.txt is the active one
  host().setViewColours(mainView, c.editorText, c.editorBack);
  loadPlugin();
  host().runCommand(panelCommand);
  HWND tree = treeOf(host());
  const std::vector<ShownItem> items = shownItems(tree);
  ASSERT_EQ(items.size(), 3u);
  const RECT selected = itemRect(tree, items[0].item, false);
  const RECT hot = itemRect(tree, items[1].item, false);
  const RECT plain = itemRect(tree, items[2].item, false);

  const RECT hotText = itemRect(tree, items[1].item, true);
  // Two pixels inside the second label, so the mouse is on the entry's text, while the hot colour
  // is looked for at the row's far end.
  SendMessageW(tree, WM_MOUSEMOVE, 0, MAKELPARAM(hotText.left + 2, (hot.top + hot.bottom) / 2));
  {
    const Snapshot shot(tree);
    EXPECT_EQ(shot.rowEnd(selected), c.selectedBack);
    EXPECT_EQ(shot.rowEnd(hot), c.hotBack);
    EXPECT_EQ(shot.rowEnd(plain), c.editorBack);
    EXPECT_EQ(shot.at(5, shot.bottom() - 3), c.editorBack);  // below the last row
    // The selected entry's text is white in both themes, while the other rows keep the editor's
    // text colour.
    EXPECT_TRUE(shot.contains(itemRect(tree, items[0].item, true), RGB(255, 255, 255)));
    EXPECT_TRUE(shot.contains(hotText, c.editorText));
    EXPECT_TRUE(shot.contains(itemRect(tree, items[2].item, true), c.editorText));
  }

  // The hot row must return to the plain background, and the selection must stay.
  SendMessageW(tree, WM_MOUSELEAVE, 0, 0);
  const Snapshot after(tree);
  EXPECT_EQ(after.rowEnd(hot), c.editorBack);
  EXPECT_EQ(after.rowEnd(selected), c.selectedBack);
}

// The first two colours are given to the editor, the last two are expected from the panel as the
// selected and the hot background.
INSTANTIATE_TEST_SUITE_P(
    Panel, PanelPaintTest,
    ::testing::Values(PaintCase{"Light", RGB(0, 0, 0), RGB(255, 255, 255), RGB(152, 178, 227),
                                RGB(200, 220, 255)},
                      // On a dark editor the light blues would swallow its light text.
                      PaintCase{"Dark", RGB(220, 220, 220), RGB(30, 30, 30), RGB(38, 79, 139),
                                RGB(60, 67, 79)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel
