// The panel and the dialogs at 96, 120, 144 and 192 DPI (100, 125, 150 and 200 %): the tree's icons drawn
// for the scale with rows and indents to match, and every dialog whole, with no control over
// another, outside the dialog or too narrow for its text; a placement stored at one scale and
// opened at another. Each case at another DPI runs in a process of its own (see display_scale.h).
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "dialog_sizing.h"
#include "display_scale.h"
#include "panel_folders_support.h"
#include "report_dialog_fixture.h"

namespace quorvel {
namespace {

using namespace paneltest;
using standin::clickButton;
using test::expectWholeLayout;
using test::placeInParent;
using test::runsAtDpi;

constexpr int settingsCommand = 1;
constexpr int aboutCommand = 5;

std::string dpiName(const ::testing::TestParamInfo<int>& info) {
  return "At" + std::to_string(info.param) + "Dpi";
}

// The icon size drawn for each scale, as a user sees it next to the text.
int iconSizeAt(int dpi) {
  switch (dpi) {
    case 96: return 16;
    case 120: return 20;
    case 144: return 24;
    default: return 32;
  }
}

// Dialog units of the dialog in pixels, across.
int dialogUnitsWide(HWND dialog, int units) {
  RECT r{0, 0, units, 0};
  MapDialogRect(dialog, &r);
  return r.right;
}

class DisplayScaleTest : public PanelFoldersTest, public ::testing::WithParamInterface<int> {
 protected:
  // Opens a dialog through open, hands it to check and closes it with Cancel (or OK where it has
  // no Cancel).
  void inDialog(const std::function<void()>& open, const std::function<void(HWND)>& check) {
    bool opened = false;
    dialogs().handleDialog([&](HWND dialog) -> std::optional<INT_PTR> {
      opened = true;
      ShowWindow(dialog, SW_SHOWNORMAL);
      test::pauseForShot();
      check(dialog);
      clickButton(dialog, GetDlgItem(dialog, IDCANCEL) != nullptr ? IDCANCEL : IDOK);
      return std::nullopt;
    });
    open();
    EXPECT_TRUE(opened) << "the dialog did not open";
  }
};

TEST_P(DisplayScaleTest, TheTreesIconsAreDrawnForTheScaleAndRowsAndIndentsFollow) {
  const int dpi = GetParam();
  if (!runsAtDpi(dpi)) return;
  const int icon = iconSizeAt(dpi);
  test::pauseForShot();
  for (const WPARAM which : {TVSIL_NORMAL, TVSIL_STATE}) {
    SCOPED_TRACE(which == TVSIL_NORMAL ? "the icons" : "the second-view mark");
    const auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(tree, TVM_GETIMAGELIST, which, 0));
    int width = 0, height = 0;
    ASSERT_TRUE(ImageList_GetIconSize(images, &width, &height));
    EXPECT_EQ(width, icon);
    EXPECT_EQ(height, icon);
  }
  // The text's own height and the two pixels above and below it at 96 DPI, grown in step.
  HDC dc = GetDC(tree);
  const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(tree, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(tree, dc);
  EXPECT_GT(metrics.tmHeight, 13 * dpi / 96) << "the font follows the scale";
  const auto row = static_cast<int>(SendMessageW(tree, TVM_GETITEMHEIGHT, 0, 0));
  EXPECT_GE(row, metrics.tmHeight + 4 * dpi / 96);
  EXPECT_GE(row, icon + 4 * dpi / 96);
  EXPECT_LE(row, std::max(static_cast<int>(metrics.tmHeight), icon) + 10 * dpi / 96) << "rows no taller than needed";
  // One folder level steps past the parent's icon.
  const auto indent = static_cast<int>(SendMessageW(tree, TVM_GETINDENT, 0, 0));
  EXPECT_GT(indent, icon);
  EXPECT_LE(indent, icon + icon / 4);
}

TEST_P(DisplayScaleTest, TheSettingsDialogIsWhole) {
  const int dpi = GetParam();
  if (!runsAtDpi(dpi)) return;
  inDialog([this] { host().runCommand(settingsCommand); }, [dpi](HWND dialog) {
    expectWholeLayout(dialog, {IDC_SETTINGS_SIZE_LABEL, IDC_SETTINGS_FAMILY_LABEL, IDC_SETTINGS_OVERRIDE_CHECK,
                               IDC_SETTINGS_REMEMBER_FOLDERS, IDC_SETTINGS_APPLY, IDOK, IDCANCEL});
    // The list made at run time: its font grown with the scale, its columns inside it, every
    // row's texts shown whole.
    HWND list = GetDlgItem(dialog, IDC_SETTINGS_SHORTCUT_LIST);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(font.lfHeight, MulDiv(18, dpi, 96));
    RECT inside{};
    GetClientRect(list, &inside);
    const auto column = [list](int index) {
      return static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(index), 0));
    };
    EXPECT_LE(column(0) + column(1), inside.right) << "the columns reach past the list";
    for (int row = 0; row < static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); ++row) {
      RECT label{LVIR_LABEL, 0, 0, 0};
      SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&label));
      EXPECT_LE(label.bottom, inside.bottom) << "row " << row << " is cut";
    }
  });
}

TEST_P(DisplayScaleTest, TheRenameDialogIsWhole) {
  if (!runsAtDpi(GetParam())) return;
  inDialog([this] { runCommandOn("Group #1", renameCommand); }, [](HWND dialog) {
    expectWholeLayout(dialog, {IDC_RENAME_OLD_NAME_LABEL, IDC_RENAME_NEW_NAME_LABEL, IDOK, IDCANCEL});
  });
}

TEST_P(DisplayScaleTest, TheAboutDialogIsWhole) {
  if (!runsAtDpi(GetParam())) return;
  inDialog([this] { host().runCommand(aboutCommand); },
           [](HWND dialog) { expectWholeLayout(dialog, {IDOK, IDC_ABOUT_MORE}); });
}

INSTANTIATE_TEST_SUITE_P(DisplayScale, DisplayScaleTest, ::testing::Values(96, 120, 144, 192), dpiName);

class ReportAtDisplayScaleTest : public reporttest::ReportDialogTest,
                                 public ::testing::WithParamInterface<int> {};

TEST_P(ReportAtDisplayScaleTest, TheCorruptionReportIsWhole) {
  if (!runsAtDpi(GetParam())) return;
  bool opened = false;
  openReport([&opened](HWND dialog) -> std::optional<INT_PTR> {
    opened = true;
    ShowWindow(dialog, SW_SHOWNORMAL);
    test::pauseForShot();
    expectWholeLayout(dialog, {IDC_CORRUPTION_SEND_GITHUB, IDC_CORRUPTION_SEND_EMAIL, IDC_CORRUPTION_CLOSE});
    return 1;
  });
  EXPECT_TRUE(opened);
}

INSTANTIATE_TEST_SUITE_P(DisplayScale, ReportAtDisplayScaleTest, ::testing::Values(96, 120, 144, 192),
                         dpiName);

// A placement wider than the dialog, stored at one scale and opened at the other: the dialog opens
// at that width scaled to the scale it opens at, whole, with Apply, OK and Cancel together at the
// right edge as the template has them.
class PlacementAcrossScalesTest : public standin::StandinTest,
                                  public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(PlacementAcrossScalesTest, TheSettingsDialogOpensScaledAndWhole) {
  const auto [storedDpi, openedDpi] = GetParam();
  if (!runsAtDpi(openedDpi)) return;
  // 600 pixels wide at 96 DPI, higher than the dialog at any of the two scales.
  const int storedWidth = MulDiv(600, storedDpi, 96), storedHeight = MulDiv(700, storedDpi, 96);
  settings().writeConfigFile(R"({"*ConfigurationFor*": "Quorvel", "Settings dialog placement": [20, 20, )" +
                             std::to_string(20 + storedWidth) + ", " + std::to_string(20 + storedHeight) +
                             R"(], "Settings dialog placement DPI": )" + std::to_string(storedDpi) + "}");
  host().addDocument(settings().createDocument(L"a.txt"), standin::mainView);
  loadPlugin();
  bool opened = false;
  dialogs().handleDialog([&](HWND dialog) -> std::optional<INT_PTR> {
    opened = true;
    ShowWindow(dialog, SW_SHOWNORMAL);
    RECT outer{};
    GetWindowRect(dialog, &outer);
    EXPECT_EQ(outer.right - outer.left, MulDiv(600, openedDpi, 96));
    expectWholeLayout(dialog, {IDC_SETTINGS_APPLY, IDOK, IDCANCEL});
    RECT client{};
    GetClientRect(dialog, &client);
    const RECT apply = placeInParent(GetDlgItem(dialog, IDC_SETTINGS_APPLY));
    const RECT ok = placeInParent(GetDlgItem(dialog, IDOK));
    const RECT cancel = placeInParent(GetDlgItem(dialog, IDCANCEL));
    EXPECT_EQ(apply.top, ok.top);
    EXPECT_EQ(cancel.top, ok.top);
    // The template's gaps: 4 dialog units between the buttons, 7 to the right edge.
    EXPECT_NEAR(ok.left - apply.right, dialogUnitsWide(dialog, 4), 1);
    EXPECT_NEAR(cancel.left - ok.right, dialogUnitsWide(dialog, 4), 1);
    EXPECT_NEAR(client.right - cancel.right, dialogUnitsWide(dialog, 7), 1);
    clickButton(dialog, IDOK);
    return std::nullopt;
  });
  host().runCommand(settingsCommand);
  EXPECT_TRUE(opened) << "the dialog did not open";
}

std::string placementName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
  return "StoredAt" + std::to_string(std::get<0>(info.param)) + "OpenedAt" +
         std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(DisplayScale, PlacementAcrossScalesTest,
                         ::testing::Values(std::make_tuple(96, 144), std::make_tuple(144, 96)), placementName);

}  // namespace
}  // namespace quorvel
