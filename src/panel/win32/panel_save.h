// The panel's coalesced saves: while the panel window exists, a change of the tree is written by
// a timer on that window, at most once per saveDelayMs however many changes come meanwhile, and
// at once wherever the run may end or someone may look at the file (the panel window's end, the
// editor's shutdown, the corruption report, the DLL's unload or the process's end).
#pragma once

#include <windows.h>

namespace quorvel {

inline constexpr UINT_PTR saveTimerId = 0x5155;
inline constexpr UINT saveDelayMs = 250;

// From the panel's WM_INITDIALOG: saveTree arms the timer on panel from now on.
void startCoalescedSaves(HWND panel);
// From the panel's WM_DESTROY: the owed tree is written, the timer goes, saveTree writes at once
// again.
void stopCoalescedSaves(HWND panel);
// The panel's WM_TIMER: true when it was the save timer (and the owed tree is written).
bool onSaveTimer(HWND panel, WPARAM timerId);
// Writes the owed tree now and stops the timer (panelSaveNowMessage, NPPN_SHUTDOWN).
void writeOwedTreeNow();
// At the DLL's detach: the owed tree written with no window touched and no box shown.
void writeOwedTreeAtDetach() noexcept;

}  // namespace quorvel
