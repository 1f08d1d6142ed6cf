/*
 * Places dialogs on screen and keeps their controls arranged as they are resized, by feeding
 * window and monitor rectangles to the arithmetic of placement.h and applying the results. A
 * rectangle stored by storeDialogPlacement is relative to the owner's client area;
 * placeRememberedDialog scales it and hands it to placeDialog, which turns it back into screen
 * coordinates. For sizable dialogs, recordLayout must run first, because layoutControl and
 * applyTrackingLimits work from its record. That record lives in the caller's DialogLayout and is
 * keyed by window handle.
 */
#include "diagnostics/win32/placement_win.h"

namespace quorvel {
namespace {

// SWP_NOZORDER makes SetWindowPos ignore its insert-after argument, which is why the callers can
// pass nullptr there.
constexpr UINT quietMove = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;

Rect fromRECT(const RECT& r) { return Rect{r.left, r.top, r.right, r.bottom}; }
RECT toRECT(const Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

Rect workAreaOf(HMONITOR monitor) {
  MONITORINFO info{};
  // GetMonitorInfoW fails unless cbSize is set beforehand; after a failure the zeroed info yields
  // an empty work area.
  info.cbSize = sizeof info;
  GetMonitorInfoW(monitor, &info);
  return fromRECT(info.rcWork);
}

Rect clientToScreen(HWND window, const Rect& r) {
  POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  ClientToScreen(window, &corners[0]);
  ClientToScreen(window, &corners[1]);
  return Rect{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

Rect screenToClient(HWND window, const Rect& r) {
  POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  ScreenToClient(window, &corners[0]);
  ScreenToClient(window, &corners[1]);
  return Rect{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// Carries both values through the single LPARAM that EnumChildWindows passes on.
struct LayoutVisit {
  DialogLayout* layout;
  HWND dialog;
};

BOOL CALLBACK recordChild(HWND child, LPARAM parameter) {
  auto* visit = reinterpret_cast<LayoutVisit*>(parameter);
  RECT outer{};
  // A child whose rectangle cannot be read is left out of the record, and the enumeration goes on.
  if (GetWindowRect(child, &outer)) {
    visit->layout->controls[static_cast<WindowId>(child)] =
        screenToClient(visit->dialog, fromRECT(outer));
  }
  return TRUE;
}

}  // namespace

void placeDialog(HWND dialog, const Rect& r) {
  const HWND owner = GetParent(dialog);
  Rect target;
  Rect workArea;
  // The owner's offset is added here rather than by ClientToScreen, which would wrap a stored
  // rectangle near the edge of the 32-bit range into one whose right lies left of its left.
  std::optional<Rect> onScreen;
  if (isRealRect(r)) {
    POINT origin{0, 0};
    // Without an owner the origin stays 0,0, so r is taken as screen coordinates.
    if (owner != nullptr) ClientToScreen(owner, &origin);
    onScreen = rectOnScreen(r, origin.x, origin.y);
  }
  if (onScreen) {
    target = *onScreen;
    const RECT area = toRECT(target);
    workArea = workAreaOf(MonitorFromRect(&area, MONITOR_DEFAULTTOPRIMARY));
  } else {
    Rect reference;
    if (owner != nullptr) {
      RECT client{};
      GetClientRect(owner, &client);
      reference = clientToScreen(owner, fromRECT(client));
      const RECT area = toRECT(reference);
      workArea = workAreaOf(MonitorFromRect(&area, MONITOR_DEFAULTTOPRIMARY));
    } else {
      // With no active window either, the flag selects the primary monitor.
      workArea = workAreaOf(MonitorFromWindow(GetActiveWindow(), MONITOR_DEFAULTTOPRIMARY));
      reference = workArea;
    }
    RECT outer{};
    GetWindowRect(dialog, &outer);
    target = centredRect(fromRECT(outer), reference);
  }
  // Fitting comes last because a centred target can also overhang the work area, for instance when
  // the owner sits at a screen edge.
  const Rect placed = fitIntoWorkArea(target, workArea);
  SetWindowPos(dialog, nullptr, placed.left, placed.top, placed.width(), placed.height(),
               quietMove);
}

std::int32_t windowDpi(HWND window) {
  // Looked up by name: systems before Windows 10 1607 lack it.
  using DpiForWindow = UINT(WINAPI*)(HWND);
  // The static keeps the lookup's result, so it is made once per process.
  static const auto dpiForWindow = reinterpret_cast<DpiForWindow>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (dpiForWindow != nullptr && window != nullptr) {
    const UINT dpi = dpiForWindow(window);
    if (dpi > 0) return static_cast<std::int32_t>(dpi);
  }
  HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : standardDpi;
}

void placeRememberedDialog(HWND dialog, const DialogPlacement& placement, std::int32_t currentDpi) {
  // The current size goes into the decision, so this must run before anything resizes the dialog.
  RECT outer{};
  GetWindowRect(dialog, &outer);
  const std::optional<Rect> remembered =
      rememberedRect(placement, currentDpi, outer.right - outer.left, outer.bottom - outer.top);
  placeDialog(dialog, remembered.value_or(Rect{}));
}

void storeDialogPlacement(DialogPlacement& placement, HWND dialog) {
  RECT outer{};
  if (!GetWindowRect(dialog, &outer)) return;
  const HWND owner = GetParent(dialog);
  // Owner-relative storage lets the dialog follow its owner: an outer left of 320 over a client
  // origin of 200 is stored as 120, and at the same DPI returns at 620 once that origin is 500.
  const Rect rect = owner != nullptr ? screenToClient(owner, fromRECT(outer)) : fromRECT(outer);
  storeDialogPlacementRect(placement, rect, windowDpi(dialog));
}

void recordLayout(DialogLayout& layout, HWND dialog) {
  layout.dialog = static_cast<WindowId>(dialog);
  // Handles from an earlier opening no longer name these controls, so old entries must go.
  layout.controls.clear();
  RECT outer{};
  GetWindowRect(dialog, &outer);
  layout.dialogRect = fromRECT(outer);
  LayoutVisit visit{&layout, dialog};
  EnumChildWindows(dialog, recordChild, reinterpret_cast<LPARAM>(&visit));
}

void layoutControl(DialogLayout& layout, int id, double widthFactor, double heightFactor,
                   double xFactor, double yFactor) {
  const auto dialog = static_cast<HWND>(layout.dialog);
  const HWND control = GetDlgItem(dialog, id);
  RECT outer{};
  // The dialog's present rectangle is compared with the recorded one; a missing control or an
  // empty result leaves everything where it was.
  if (control == nullptr || !GetWindowRect(dialog, &outer)) return;
  const auto box = layoutControlBox(layout, static_cast<WindowId>(control), fromRECT(outer),
                                    widthFactor, heightFactor, xFactor, yFactor);
  if (!box) return;
  SetWindowPos(control, nullptr, box->x, box->y, box->width, box->height, quietMove);
  InvalidateRect(control, nullptr, TRUE);
}

void applyTrackingLimits(const DialogLayout& layout, MINMAXINFO& info) {
  const TrackingLimits limits = trackingLimits(layout);
  info.ptMinTrackSize.x = limits.minWidth;
  info.ptMinTrackSize.y = limits.minHeight;
  // ptMaxTrackSize.x is left as the system filled it in, so no width limit is added here.
  info.ptMaxTrackSize.y = limits.maxHeight;
}

}  // namespace quorvel
