// Messages of the panel window that others may send it.
#pragma once

#include <windows.h>

namespace quorvel {

// Writes a tree change that is still waiting for the save timer at once, and answers TRUE.
// Anything that reads the storage file right after a change (the tests, the benchmark) sends it
// first instead of waiting for the timer.
inline constexpr UINT panelSaveNowMessage = WM_APP + 0x51;

}  // namespace quorvel
