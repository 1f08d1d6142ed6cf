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

}  // namespace quorvel::test
