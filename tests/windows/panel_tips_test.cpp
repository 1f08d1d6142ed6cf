// The entries' tooltips as the tree view asks for them (TVN_GETINFOTIPW): a document's full
// path, in either view; a folder's whole name when its label is cut; no tip for a folder whose
// label shows all of it. The tree view keeps its own tooltip, which the editor's dark mode
// themes with the panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel_drag_support.h"

namespace quorvel {
namespace {

using namespace paneltest;
using standin::mainView;

class PanelTipsTest : public DragFixture {
 protected:
  // The text the panel gives the tree view for the item's tip.
  std::wstring tipOf(HTREEITEM item) {
    HWND tree = treeOf(host());
    std::vector<wchar_t> text(INFOTIPSIZE, L'?');
    NMTVGETINFOTIPW tip{};
    tip.hdr.hwndFrom = tree;
    tip.hdr.idFrom = IDC_TREE_VIEW;
    tip.hdr.code = TVN_GETINFOTIPW;
    tip.pszText = text.data();
    tip.cchTextMax = static_cast<int>(text.size());
    tip.hItem = item;
    tip.lParam = readShownItem(tree, item, 0).data;
    SendMessageW(host().panel(), WM_NOTIFY, IDC_TREE_VIEW, reinterpret_cast<LPARAM>(&tip));
    return text.data();
  }
};

TEST_F(PanelTipsTest, EachEntryKindGetsItsTip) {
  const std::wstring a = settings().createDocument(L"a.txt");
  const std::wstring b = settings().createDocument(L"b.txt");
  const std::string wide(60, 'W');       // wider than the panel, far below the label limit
  const std::string endless(300, 'n');   // cut to the label limit as well
  const json stored = storedRoot(
      json::array({storedFile(b, 4)}),
      json::array({storedFolder("Short", 0, json::array({storedFile(a, 1)}), json::array(), true),
                   storedFolder(wide, 2, json::array(), json::array(), true),
                   storedFolder(endless, 3, json::array(), json::array(), true)}));
  showTree(stored, {a, b});
  // a.txt shown in both views: two entries, one path.
  host().activate(host().findBuffer(a), mainView);
  host().cloneToOtherView(host().findBuffer(a), mainView);
  host().pumpMessages();
  HWND tree = treeOf(host());
  EXPECT_NE(GetWindowLongW(tree, GWL_STYLE) & TVS_INFOTIP, 0);

  const std::vector<ShownItem> items = shownItems(tree);
  std::vector<std::wstring> tips;
  for (const ShownItem& item : items) tips.push_back(tipOf(item.item));
  std::vector<std::wstring> shownTexts;
  for (const ShownItem& item : items) shownTexts.push_back(item.text);
  ASSERT_EQ(items.size(), 6u) << ::testing::PrintToString(shownTexts);
  const std::vector<std::wstring> expected = {L"", a, a, toWide(wide), toWide(endless), b};
  EXPECT_EQ(tips, expected) << ::testing::PrintToString(shownTexts);
}

TEST_F(PanelTipsTest, TheTreeKeepsItsTooltipForTheEditorsDarkMode) {
  host().setDarkMode(true);
  showSampleTree();
  HWND tree = treeOf(host());
  const auto tooltip = reinterpret_cast<HWND>(SendMessageW(tree, TVM_GETTOOLTIPS, 0, 0));
  ASSERT_NE(tooltip, nullptr);
  wchar_t className[32] = {};
  GetClassNameW(tooltip, className, 32);
  EXPECT_STREQ(className, TOOLTIPS_CLASSW);
  // The editor themes the tree views of the window it is asked about, with their tooltips.
  bool panelThemed = false;
  for (const standin::ThemeRequest& request : host().themeRequests()) {
    panelThemed = panelThemed || request.window == host().panel();
  }
  EXPECT_TRUE(panelThemed);
}

}  // namespace
}  // namespace quorvel
