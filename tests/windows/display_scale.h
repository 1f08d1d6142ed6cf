// Cases at another display scale. Wine reads the screen's DPI (LogPixels under HKCU\Control
// Panel\Desktop) once, when a process starts; the shard's prefix is at 96. A case for another DPI
// writes the value, runs itself in a new process of this program and puts the old value back.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace quorvel::test {

// The DPI this process draws at, as the plugin reads it.
int screenDpi();

// True: this process is at dpi and the case goes on here. False: the running case was run in a
// child process at dpi and its result counted here (a failure there is one here, with the child's
// output before it); the caller returns at once.
bool runsAtDpi(int dpi);

// The dialog's visible controls (its own children, not theirs): none overlaps another, each lies
// inside the client area, and the texts of textIds are shown whole (see expectTextsFit).
void expectWholeLayout(HWND dialog, const std::vector<int>& textIds);

// With QUORVEL_SHOT_PAUSE set, handles this thread's messages that many milliseconds, so that the
// windows can be looked at or photographed as they are drawn.
void pauseForShot();

// A control's rectangle in its parent's client coordinates.
RECT placeInParent(HWND control);

}  // namespace quorvel::test
