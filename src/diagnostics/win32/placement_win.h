// The Win32 side of dialog placement: reads and moves the windows around the arithmetic of
// diagnostics/placement.h.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "diagnostics/placement.h"

namespace quorvel {

// Moves and sizes dialog to r (client coordinates of its owner), or centres it on the owner
// when r is empty; either way inside one monitor's work area.
void placeDialog(HWND dialog, const Rect& r);

// The DPI the window is drawn at: GetDpiForWindow where the system has it, else the screen's
// LOGPIXELSY. The editor is aware of the system DPI only, so both give the system's.
std::int32_t windowDpi(HWND window);

// At WM_INITDIALOG, while the dialog still has its template's size: places it at the remembered
// rectangle scaled from the DPI it was stored at to currentDpi, or, when there is none or it would
// leave a control hidden, centres it at the template's size (see rememberedRect).
void placeRememberedDialog(HWND dialog, const DialogPlacement& placement, std::int32_t currentDpi);

// Takes the dialog's outer rectangle, in its owner's client coordinates, and its DPI into the
// placement and its document. A window whose rectangle cannot be read changes nothing.
void storeDialogPlacement(DialogPlacement& placement, HWND dialog);

// At WM_INITDIALOG: the dialog's outer rectangle and every descendant's, replacing an earlier
// record.
void recordLayout(DialogLayout& layout, HWND dialog);

// Repositions control id for the dialog's current size (see layoutControlBox for the factors).
void layoutControl(DialogLayout& layout, int id, double widthFactor, double heightFactor,
                   double xFactor, double yFactor);

// WM_GETMINMAXINFO: the width may only grow, the height stays.
void applyTrackingLimits(const DialogLayout& layout, MINMAXINFO& info);

// Whether layout was recorded for this window; messages that come before WM_INITDIALOG find a
// record of an earlier opening or none.
inline bool layoutBelongsTo(const DialogLayout& layout, HWND dialog) {
  return layout.dialog == static_cast<WindowId>(dialog);
}

// A sizable dialog's WM_SIZE (relayout repositions its controls) and WM_GETMINMAXINFO (the
// tracking limits). Answers what the dialog procedure returns for them, or nothing for any other
// message. The first WM_SIZE comes before WM_INITDIALOG has recorded anything for this window:
// both are left to the system until then.
template <typename Relayout>
std::optional<INT_PTR> answerSizing(const DialogLayout& layout, HWND dialog, UINT message,
                                    LPARAM lParam, Relayout relayout) {
  if (message != WM_SIZE && message != WM_GETMINMAXINFO) return std::nullopt;
  if (!layoutBelongsTo(layout, dialog)) return FALSE;
  if (message == WM_SIZE) {
    relayout();
  } else {
    applyTrackingLimits(layout, *reinterpret_cast<MINMAXINFO*>(lParam));
  }
  return TRUE;
}

}  // namespace quorvel
