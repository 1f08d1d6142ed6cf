// The Win32 side of dialog placement: reads and moves the windows around the arithmetic of
// diagnostics/placement.h.
#pragma once

#include <windows.h>

#include <optional>

#include "diagnostics/placement.h"

namespace quorvel {

// Moves and sizes dialog to r (client coordinates of its owner), or centres it on the owner
// when r is empty; either way inside one monitor's work area.
void placeDialog(HWND dialog, const Rect& r);

// Takes the dialog's outer rectangle, in its owner's client coordinates, into the placement and
// its document. A window whose rectangle cannot be read changes nothing.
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
