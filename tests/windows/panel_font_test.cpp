// The panel's font from the menus: the size in steps, the family from the settings, the row
// height, the two labels of the plugin's entries, and no handles left behind.
#include <gtest/gtest.h>

#include "sync_test_support.h"

namespace quorvel {
namespace {

using namespace synctest;

constexpr int increaseCommand = 3;
constexpr int decreaseCommand = 4;

class PanelFontTest : public SyncScenario {
 protected:
  void startWith(const std::string& config) {
    settings().writeConfigFile(config);
    host().addDocument(settings().createDocument(L"a.txt"), standin::mainView);
    loadPlugin();
  }
  LOGFONTW treeFont() {
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(SendMessageW(tree(), WM_GETFONT, 0, 0));
    EXPECT_NE(handle, nullptr);
    if (handle != nullptr) GetObjectW(handle, sizeof(font), &font);
    return font;
  }
  static int screenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
  }
  std::wstring increaseLabel() { return host().menuItemText(increaseCommand); }
  std::wstring decreaseLabel() { return host().menuItemText(decreaseCommand); }
};

TEST_F(PanelFontTest, GrowingAndShrinkingChangeTheTreeAndBothLabels) {
  startWith(R"({"*ConfigurationFor*": "Quorvel", "fontFamily": "Courier New"})");
  // Before the panel exists the commands change nothing, not even the labels.
  host().runCommand(increaseCommand);
  EXPECT_EQ(increaseLabel(), L"Increase Plugin Font Size: 10 px");
  showPanel();
  EXPECT_EQ(treeFont().lfHeight, -MulDiv(10, screenDpi(), 72));

  for (int i = 0; i < 3; ++i) host().runCommand(increaseCommand);
  const LOGFONTW grown = treeFont();
  EXPECT_EQ(grown.lfHeight, -MulDiv(13, screenDpi(), 72));
  EXPECT_STREQ(grown.lfFaceName, L"Courier New");
  EXPECT_EQ(increaseLabel(), L"Increase Plugin Font Size: 13 px");
  EXPECT_EQ(decreaseLabel(), L"Decrease Plugin Font Size: 13 px");
  // Rows are the text's height and four pixels, never below 21.
  HDC dc = GetDC(tree());
  const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(tree(), WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, previous);
  ReleaseDC(tree(), dc);
  // (A tree view without TVS_NONEVENHEIGHT rounds an odd height down to even.)
  EXPECT_EQ(SendMessageW(tree(), TVM_GETITEMHEIGHT, 0, 0), std::max(metrics.tmHeight + 4, 21L) & ~1L);

  // The size reaches the configuration at shutdown.
  host().shutdown();
  const json config = readJson(settings().readFile(settings().configFile()));
  ASSERT_TRUE(config.is_object());
  EXPECT_EQ(config["fontSize"], 13);
}

TEST_F(PanelFontTest, ShrinkingStopsAtSixAndSmallFontsKeepTheSmallestRows) {
  startWith(R"({"*ConfigurationFor*": "Quorvel", "fontSize": 7})");
  showPanel();
  host().runCommand(decreaseCommand);
  EXPECT_EQ(decreaseLabel(), L"Decrease Plugin Font Size: 6 px");
  host().runCommand(decreaseCommand);
  EXPECT_EQ(decreaseLabel(), L"Decrease Plugin Font Size: 6 px");
  EXPECT_EQ(treeFont().lfHeight, -MulDiv(6, screenDpi(), 72));
  EXPECT_EQ(SendMessageW(tree(), TVM_GETITEMHEIGHT, 0, 0), 20);  // 21, rounded down to even
}

TEST_F(PanelFontTest, AFamilyTooLongForAFaceNameGivesTheDefaultAndIsLoggedOnce) {
  const std::string family(40, 'F');
  startWith(R"({"*ConfigurationFor*": "Quorvel", "fontFamily": ")" + family + R"("})");
  showPanel();
  host().runCommand(increaseCommand);
  EXPECT_STREQ(treeFont().lfFaceName, L"Segoe UI");
  const std::string line =
      standin::LogCapture::logLine("Font family does not fit a face name, using Segoe UI: [" + family + "]");
  EXPECT_EQ(log().count(line), 1u);
}

TEST_F(PanelFontTest, ChangingTheFontAgainAndAgainLeavesNoHandlesBehind) {
  startWith(R"({"*ConfigurationFor*": "Quorvel"})");
  showPanel();
  // Each new font replaces the one before, which is deleted once the tree view holds the new.
  // (Wine answers 0 to GetGuiResources, so the handles are checked one by one instead.)
  const auto shownFont = [this] { return reinterpret_cast<HGDIOBJ>(SendMessageW(tree(), WM_GETFONT, 0, 0)); };
  int alive = 0;
  for (int i = 0; i < 300; ++i) {
    const HGDIOBJ previous = shownFont();
    host().runCommand(i % 2 == 0 ? increaseCommand : decreaseCommand);
    ASSERT_NE(shownFont(), previous);
    if (GetObjectType(previous) != 0) ++alive;
  }
  EXPECT_EQ(alive, 0) << "fonts left alive after being replaced";
  EXPECT_EQ(GetObjectType(shownFont()), static_cast<DWORD>(OBJ_FONT));
}

}  // namespace
}  // namespace quorvel
