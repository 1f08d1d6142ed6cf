// Handlers that the commands and the notification dispatch call but that belong to other
// subsystems: the panel font and menu, the settings and the about dialog. Until their code
// exists each has a do-nothing body in seams.cpp; the subsystem that takes one over declares it
// in its own header and deletes it from here and from seams.cpp.
#pragma once

#include <windows.h>

namespace quorvel {

// --- settings and about ---------------------------------------------------------------------
void showSettingsDialog();  // menu entry 1, modal
void showAboutDialog();     // menu entry 5, modal

}  // namespace quorvel
