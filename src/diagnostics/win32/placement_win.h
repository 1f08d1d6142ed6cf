// The Win32 side of dialog placement: reads and moves the windows around the arithmetic of
// diagnostics/placement.h.
#pragma once

#include <windows.h>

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

}  // namespace quorvel
