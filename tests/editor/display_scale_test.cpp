// The editor started at 144 DPI (150 %), as on a usual laptop: the panel's icons drawn at 24
// pixels with rows that hold them and the text, and the Settings dialog whole, with no control
// over another or outside the dialog and no label too narrow for its text. With
// QUORVEL_SHOT_PAUSE set the panel and the dialog stay that many milliseconds for a picture.
#include "scenario.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "display_dpi.h"
#include "stored_files.h"

namespace quorvel::editor {
namespace {

constexpr int dpi = 144;
constexpr int settingsCommand = showQuorvelPanel + 1;
// The folder icon's body colour (src/resources/icons/make_icons.py), in no other picture.
constexpr COLORREF folderYellow = RGB(0xF5, 0xC5, 0x42);

RECT screenRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

// The columns of the screen's pixels in the rectangle that show the colour: the width of what
// is drawn in it, 0 when nothing is.
int widthInColour(const RECT& area, COLORREF colour) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
  int left = width, right = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (GetPixel(memory, x, y) == colour) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return right < left ? 0 : right - left + 1;
}

// The width the text takes in the shell's dialog font at the editor's DPI (the dialogs' font is
// in the editor's process, out of this one's reach).
int dialogTextWidth(const std::wstring& text) {
  HFONT font = CreateFontW(-MulDiv(8, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, L"MS Shell Dlg");
  HDC screen = GetDC(nullptr);
  const HGDIOBJ old = SelectObject(screen, font);
  RECT box{};
  DrawTextW(screen, text.c_str(), -1, &box, DT_CALCRECT | DT_SINGLELINE);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  DeleteObject(font);
  return box.right - box.left;
}

class DisplayScale : public EditorScenario {};

TEST_F(DisplayScale, ThePanelAndTheSettingsDialogAreSharpAndWholeAt144Dpi) {
  const standin::LogPixelsWritten scale(dpi);
  ASSERT_TRUE(scale.written());
  const std::vector<std::wstring> paths = prepareLastSession({L"alpha.txt", L"beta.txt"}, {2, 1});
  ASSERT_EQ(paths.size(), 2u);
  // The folder Work, open and holding beta.txt, then alpha.txt, the active document.
  const standin::json work = standin::storedFolder(
      "Work", 0, standin::json::array({standin::storedFile(paths[1], 1)}), standin::json::array(), true);
  ASSERT_TRUE(writeFileText(copy_.storageFile(),
                            standin::storedRoot(standin::json::array({standin::storedFile(paths[0], 2)}),
                                                standin::json::array({work}))
                                .dump(4)));
  ASSERT_NO_FATAL_FAILURE(startEditor({L"-multiInst"}));
  ASSERT_TRUE(waitFor([&] { return editor().tabs(0).size() == 2; }, Milliseconds(10000)));
  ASSERT_NO_FATAL_FAILURE(showPanel());
  HWND tree = findPanelTree(editor());
  ASSERT_NE(tree, nullptr);
  SetForegroundWindow(editor().window());
  pauseForScreenshot();

  // The folder's row, Work at the top: its icon drawn at 24 pixels (its yellow body 19 wide; at
  // 16 pixels it would be 12), the row higher than the icon and the 10-point text with room.
  const auto row = static_cast<int>(SendMessageW(tree, TVM_GETITEMHEIGHT, 0, 0));
  RECT folderRow = screenRect(tree);
  folderRow.bottom = folderRow.top + row;
  EXPECT_TRUE(waitFor([&] { return widthInColour(folderRow, folderYellow) == 19; }, Milliseconds(5000)))
      << "the folder icon is " << widthInColour(folderRow, folderYellow) << " pixels wide";
  HFONT font = CreateFontW(-MulDiv(10, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, L"Segoe UI");
  HDC screen = GetDC(nullptr);
  const HGDIOBJ old = SelectObject(screen, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen, &metrics);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  DeleteObject(font);
  EXPECT_GE(row, metrics.tmHeight + 6);
  EXPECT_GE(row, 24 + 6);
  EXPECT_GT(SendMessageW(tree, TVM_GETINDENT, 0, 0), 24);

  editor().postCommand(settingsCommand);
  HWND dialog = nullptr;
  ASSERT_TRUE(waitFor([&] { return (dialog = editor().findWindow(L"#32770", L"Settings")) != nullptr; },
                      Milliseconds(10000)))
      << "no settings dialog";
  pauseForScreenshot();
  RECT client{};
  GetClientRect(dialog, &client);
  MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&client), 2);
  std::vector<std::pair<HWND, RECT>> controls;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (IsWindowVisible(child)) controls.emplace_back(child, screenRect(child));
  }
  EXPECT_GE(controls.size(), 10u);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const auto& [control, r] = controls[i];
    const int id = GetDlgCtrlID(control);
    SCOPED_TRACE("control " + std::to_string(id));
    EXPECT_GE(r.left, client.left);
    EXPECT_GE(r.top, client.top);
    EXPECT_LE(r.right, client.right);
    EXPECT_LE(r.bottom, client.bottom);
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      // The up-down covers its buddy's border, as the common controls set it.
      const HWND other = controls[j].first;
      if (reinterpret_cast<HWND>(SendMessageW(control, UDM_GETBUDDY, 0, 0)) == other ||
          reinterpret_cast<HWND>(SendMessageW(other, UDM_GETBUDDY, 0, 0)) == control) {
        continue;
      }
      RECT common{};
      EXPECT_FALSE(IntersectRect(&common, &r, &controls[j].second)) << "overlaps control " << GetDlgCtrlID(other);
    }
  }
  // The labels' texts fit: the two labels whole in their width, the check boxes' beside the box.
  const int box = GetSystemMetrics(SM_CXMENUCHECK) + 4;
  for (const auto& [id, room] : {std::pair{1004, 0}, std::pair{1007, 0}, std::pair{1009, box}, std::pair{1010, box}}) {
    HWND control = GetDlgItem(dialog, id);
    wchar_t text[256] = {};
    SendMessageW(control, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
    RECT inside{};
    GetClientRect(control, &inside);
    EXPECT_LE(dialogTextWidth(text), inside.right - room) << id;
  }
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_TRUE(waitFor([&] { return IsWindow(dialog) == FALSE; }, Milliseconds(10000)));
  closeEditor();
}

}  // namespace
}  // namespace quorvel::editor
