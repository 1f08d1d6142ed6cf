// Dialog placement against real windows and the monitor's work area: centring on the owner,
// a remembered rectangle in the owner's client coordinates, and shrinking into the work area.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "diagnostics/placement.h"
#include "diagnostics/win32/placement_win.h"

namespace quorvel {
namespace {

// Checks dialog placement with real windows that are never shown: an owner, a dialog it owns, and
// the primary monitor's work area. The fixture builds both windows and notes the owner's client
// area in screen coordinates; each test then places, stores or lays out the dialog and reads the
// result back from the system. Remembered rectangles are relative to the owner's client area,
// while window rectangles are read in screen coordinates, so expectations convert between the two.
HWND createWindow(DWORD style, HWND owner, int x, int y, int width, int height) {
  // Registered once, on the first call; a second registration under the same name would fail.
  static const ATOM windowClass = [] {
    WNDCLASSW definition{};
    definition.lpfnWndProc = DefWindowProcW;
    definition.hInstance = GetModuleHandleW(nullptr);
    definition.lpszClassName = L"QuorvelPlacementTestWindow";
    return RegisterClassW(&definition);
  }();
  HWND window = CreateWindowExW(0, MAKEINTATOM(windowClass), L"", style, x, y, width, height, owner,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
  return window;
}

RECT outerRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

RECT primaryWorkArea() {
  MONITORINFO info{};
  // GetMonitorInfoW needs the size filled in beforehand, or it fails and leaves the rectangle
  // empty.
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
  return info.rcWork;
}

class PlaceDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    owner_ = createWindow(WS_OVERLAPPEDWINDOW, nullptr, 150, 120, 700, 500);
    dialog_ = createWindow(WS_POPUP | WS_CAPTION, owner_, 0, 0, 300, 200);
    GetClientRect(owner_, &ownerClient_);
    // Turns the client rectangle, which starts at 0,0, into screen coordinates by mapping its two
    // corners.
    MapWindowPoints(owner_, nullptr, reinterpret_cast<POINT*>(&ownerClient_), 2);
    work_ = primaryWorkArea();
  }
  void TearDown() override {
    // The dialog goes first, because destroying an owner also destroys the windows it owns.
    DestroyWindow(dialog_);
    DestroyWindow(owner_);
  }

  void resizeDialog(int width, int height) {
    SetWindowPos(dialog_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  HWND owner_ = nullptr;
  HWND dialog_ = nullptr;
  RECT ownerClient_{};
  RECT work_{};
};

TEST_F(PlaceDialogTest, AnEmptyRectangleCentresTheDialogOnTheOwnersClientArea) {
  placeDialog(dialog_, Rect{});

  const RECT r = outerRect(dialog_);
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_EQ(r.bottom - r.top, 200);
  // The sum of two edges can be odd, which puts a centre on a half pixel, hence the tolerance of
  // one.
  EXPECT_NEAR((r.left + r.right) / 2.0, (ownerClient_.left + ownerClient_.right) / 2.0, 1.0);
  EXPECT_NEAR((r.top + r.bottom) / 2.0, (ownerClient_.top + ownerClient_.bottom) / 2.0, 1.0);
}

TEST_F(PlaceDialogTest, ARememberedRectangleIsInTheOwnersClientCoordinates) {
  // The remembered size replaces the 300 by 200 the dialog was created with: 410 - 10 = 400 wide
  // and 270 - 20 = 250 high.
  placeDialog(dialog_, Rect{10, 20, 410, 270});

  const RECT r = outerRect(dialog_);
  EXPECT_EQ(r.left, ownerClient_.left + 10);
  EXPECT_EQ(r.top, ownerClient_.top + 20);
  EXPECT_EQ(r.right - r.left, 400);
  EXPECT_EQ(r.bottom - r.top, 250);
}

// A remembered rectangle from a screen of another DPI, the screen's DPI handed in as the dialogs'
// own reading of it would give it (the test prefix's screen stays at its own): stored at 96 and
// opened at 144 and the other way round it keeps its place and its widening at the new scale, at
// the height the template has there; one that would come out smaller than the template opens
// centred at the template's size. The dialog window stands for the template at the new DPI.
TEST_F(PlaceDialogTest, ARememberedRectangleIsScaledToTheScreensDpi) {
  struct Case {
    const char* label;
    nlohmann::json document;
    int templateWidth, templateHeight;  // the dialog as its template makes it at currentDpi
    std::int32_t currentDpi;
    bool centred;
    RECT expected;  // owner client coordinates; only the size when centred
  };
  const char* key = "Rename dialog placement";
  const Case cases[] = {
      {"stored at 96, opened at 144", {{key, {10, 20, 410, 220}}, {"Rename dialog placement DPI", 96}}, 450, 300,
       144, false, {15, 30, 615, 330}},
      {"stored at 144, opened at 96", {{key, {15, 30, 615, 330}}, {"Rename dialog placement DPI", 144}}, 300, 200,
       96, false, {10, 20, 410, 220}},
      {"an older version's, opened at 144", {{key, {10, 20, 410, 220}}}, 450, 300, 144, false, {15, 30, 615, 330}},
      {"an older version's at the template's size, opened at 96", {{key, {10, 20, 310, 220}}}, 300, 200, 96, false,
       {10, 20, 310, 220}},
      {"stored at 96 at the template's size, a template a little larger at 144",
       {{key, {10, 20, 310, 220}}, {"Rename dialog placement DPI", 96}}, 460, 305, 144, true, {0, 0, 460, 305}},
      {"stored at 144, a template a little larger at 96",
       {{key, {15, 30, 465, 330}}, {"Rename dialog placement DPI", 144}}, 300, 204, 96, true, {0, 0, 300, 204}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    nlohmann::json document = c.document;
    DialogPlacement placement{key, &document, {}, false};
    ASSERT_TRUE(loadDialogPlacement(placement));
    resizeDialog(c.templateWidth, c.templateHeight);
    placeRememberedDialog(dialog_, placement, c.currentDpi);
    RECT r = outerRect(dialog_);
    EXPECT_EQ(r.right - r.left, c.expected.right - c.expected.left);
    EXPECT_EQ(r.bottom - r.top, c.expected.bottom - c.expected.top);
    if (c.centred) {
      EXPECT_NEAR((r.left + r.right) / 2.0, (ownerClient_.left + ownerClient_.right) / 2.0, 1.0);
      EXPECT_NEAR((r.top + r.bottom) / 2.0, (ownerClient_.top + ownerClient_.bottom) / 2.0, 1.0);
    } else {
      EXPECT_EQ(r.left, ownerClient_.left + c.expected.left);
      EXPECT_EQ(r.top, ownerClient_.top + c.expected.top);
    }
  }
}

// What is stored carries the DPI the dialog is drawn at.
TEST_F(PlaceDialogTest, AStoredPlacementCarriesTheScreensDpi) {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(windowDpi(dialog_), dpi);
  EXPECT_EQ(windowDpi(nullptr), dpi);
  nlohmann::json document = nlohmann::json::object();
  DialogPlacement placement{"Settings dialog placement", &document, {}, false};
  storeDialogPlacement(placement, dialog_);
  EXPECT_EQ(document["Settings dialog placement DPI"], dpi);
  EXPECT_EQ(placement.dpi, dpi);
}

TEST_F(PlaceDialogTest, WhatDoesNotFitIsMovedAndShrunkIntoTheWorkArea) {
  const int workWidth = work_.right - work_.left;
  const int workHeight = work_.bottom - work_.top;
  struct Case {
    const char* what;
    SIZE dialogSize;  // before the call
    Rect rect;        // owner client coordinates; empty centres
    RECT expected;    // screen
  };
  // A rectangle that fits is only moved: the one far to the upper left keeps its 300 by 200 and
  // lands in the work area's top left corner, the one past the other end in its bottom right
  // corner. Only what is larger than the work area is shrunk, and then fills it exactly.
  const Case cases[] = {
      {"centred dialog larger than the work area",
       {workWidth + 400, workHeight + 300},
       Rect{},
       work_},
      {"remembered rectangle on a monitor that is gone",
       {300, 200},
       Rect{-30000, -30000, -29700, -29800},
       RECT{work_.left, work_.top, work_.left + 300, work_.top + 200}},
      {"remembered rectangle past the bottom right",
       {300, 200},
       Rect{workWidth, workHeight, workWidth + 300, workHeight + 200},
       RECT{work_.right - 300, work_.bottom - 200, work_.right, work_.bottom}},
      {"remembered rectangle larger than the work area",
       {300, 200},
       Rect{0, 0, workWidth + 50, workHeight + 50},
       work_},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case left its own size behind, and a centred dialog is placed with the size it
    // has.
    resizeDialog(c.dialogSize.cx, c.dialogSize.cy);
    placeDialog(dialog_, c.rect);
    const RECT r = outerRect(dialog_);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
  }
}

TEST_F(PlaceDialogTest, StoringTakesTheRectangleInOwnerCoordinatesIntoTheDocument) {
  placeDialog(dialog_, Rect{25, 35, 325, 235});
  nlohmann::json document;
  DialogPlacement placement{"Rename dialog placement", &document, Rect{}, false};

  storeDialogPlacement(placement, dialog_);

  EXPECT_EQ(placement.rect, (Rect{25, 35, 325, 235}));
  EXPECT_TRUE(placement.known);
  EXPECT_EQ(document, (nlohmann::json{{"Rename dialog placement", {25, 35, 325, 235}},
                                      {"Rename dialog placement DPI", windowDpi(dialog_)}}));

  // A window that is gone leaves everything as it was.
  HWND gone = createWindow(WS_POPUP, owner_, 0, 0, 50, 50);
  DestroyWindow(gone);
  storeDialogPlacement(placement, gone);
  EXPECT_EQ(placement.rect, (Rect{25, 35, 325, 235}));
  EXPECT_EQ(document["Rename dialog placement"], (nlohmann::json{25, 35, 325, 235}));
}

TEST_F(PlaceDialogTest, ControlsFollowTheRecordedLayoutWithTheirFactors) {
  // For a child window the menu parameter carries the control's id, here 77, by which
  // layoutControl finds it.
  HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 10, 20, 100, 30, dialog_,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(77)),
                               GetModuleHandleW(nullptr), nullptr);
  DialogLayout layout;
  recordLayout(layout, dialog_);
  ASSERT_TRUE(layoutBelongsTo(layout, dialog_));
  ASSERT_EQ(layout.controls.count(static_cast<WindowId>(child)), 1u);
  EXPECT_EQ(layout.controls[static_cast<WindowId>(child)], (Rect{10, 20, 110, 50}));

  // Odd growth on purpose: half of 101 is 50.5, which makes the rounding visible. The frame keeps
  // its thickness, so the client area grows by the same 101 and 51.
  resizeDialog(300 + 101, 200 + 51);
  layoutControl(layout, 77, 0.5, 0, 1, 1);  // half the width's growth, moves with both edges

  RECT r = outerRect(child);
  MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 10 + 101);
  EXPECT_EQ(r.top, 20 + 51);
  EXPECT_EQ(r.right - r.left, 100 + 51) << "50.5 rounds away from zero";
  EXPECT_EQ(r.bottom - r.top, 30);

  layoutControl(layout, 78, 1, 1, 1, 1);  // no such control: nothing happens

  MINMAXINFO info{};
  info.ptMaxTrackSize = {4000, 4000};
  // The limits come from the recorded size of 300 by 200, not from the present 401 by 251. Minimum
  // and maximum height are both 200, so the user can change the width only.
  applyTrackingLimits(layout, info);
  EXPECT_EQ(info.ptMinTrackSize.x, 300);
  EXPECT_EQ(info.ptMinTrackSize.y, 200);
  EXPECT_EQ(info.ptMaxTrackSize.y, 200);
  EXPECT_EQ(info.ptMaxTrackSize.x, 4000);
}

}  // namespace
}  // namespace quorvel
