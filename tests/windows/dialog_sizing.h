// The sizing every sizable dialog of the plugin shares: widened, some controls stretch with the
// width, some move along with the right edge, the rest stay; the width may not shrink below the
// opening width and the height stays as it opened.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace quorvel::test {

struct ControlSizing {
  int id;
  bool stretches;  // its right edge follows the dialog's
  bool moves;      // it keeps its distance to the dialog's right edge
};

// Widens the open dialog by grow pixels, asking for a taller one too, and checks each control
// and the tracking limits the dialog answers.
inline void expectWidening(HWND dialog, const std::vector<ControlSizing>& controls, int grow) {
  const auto rectOf = [](HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
  };
  const RECT opened = rectOf(dialog);
  const SIZE initial{opened.right - opened.left, opened.bottom - opened.top};
  std::vector<RECT> before;
  for (const ControlSizing& control : controls) before.push_back(rectOf(GetDlgItem(dialog, control.id)));
  SetWindowPos(dialog, nullptr, 0, 0, initial.cx + grow, initial.cy, SWP_NOMOVE | SWP_NOZORDER);
  MINMAXINFO limits{};
  limits.ptMaxTrackSize = {5000, 5000};
  SendMessageW(dialog, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));

  for (std::size_t i = 0; i < controls.size(); ++i) {
    const ControlSizing& control = controls[i];
    SCOPED_TRACE(control.id);
    const RECT after = rectOf(GetDlgItem(dialog, control.id));
    const int shift = control.moves ? grow : 0;
    EXPECT_EQ(after.left, before[i].left + shift);
    EXPECT_EQ(after.right, before[i].right + shift + (control.stretches ? grow : 0));
    EXPECT_EQ(after.top, before[i].top);
    EXPECT_EQ(after.bottom, before[i].bottom);
  }
  EXPECT_EQ(limits.ptMinTrackSize.x, initial.cx);
  EXPECT_EQ(limits.ptMinTrackSize.y, initial.cy);
  EXPECT_EQ(limits.ptMaxTrackSize.y, initial.cy);
  EXPECT_EQ(limits.ptMaxTrackSize.x, 5000) << "the width may grow";
}

// The width the control's own font gives its text on one line, a mnemonic's ampersand left out.
inline int textWidth(HWND control) {
  wchar_t text[256] = {};
  GetWindowTextW(control, text, 256);
  HDC dc = GetDC(control);
  const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  RECT box{0, 0, 0, 0};
  DrawTextW(dc, text, -1, &box, DT_CALCRECT | DT_SINGLELINE);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return box.right - box.left;
}

// Each control's text is shown whole: a label's within its width, a check box's beside its box,
// a button's inside its frame.
inline void expectTextsFit(HWND dialog, const std::vector<int>& ids) {
  for (const int id : ids) {
    HWND control = GetDlgItem(dialog, id);
    SCOPED_TRACE(id);
    ASSERT_NE(control, nullptr);
    RECT r{};
    GetClientRect(control, &r);
    wchar_t className[32] = {};
    GetClassNameW(control, className, 32);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    int room = r.right - r.left;
    if (lstrcmpiW(className, L"Button") == 0) {
      const LONG kind = style & BS_TYPEMASK;
      const bool box = kind == BS_AUTOCHECKBOX || kind == BS_CHECKBOX || kind == BS_AUTORADIOBUTTON ||
                       kind == BS_RADIOBUTTON;
      room -= box ? GetSystemMetrics(SM_CXMENUCHECK) + 4 : 2 * GetSystemMetrics(SM_CXEDGE) + 4;
    }
    EXPECT_LE(textWidth(control), room);
  }
}

}  // namespace quorvel::test
