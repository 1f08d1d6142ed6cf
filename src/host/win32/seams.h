// Handlers that the commands and the notification dispatch call but that belong to other
// subsystems: the panel font and menu, the settings and the about dialog. Until their code
// exists each has a do-nothing body in seams.cpp; the subsystem that takes one over declares it
// in its own header and deletes it from here and from seams.cpp.
#pragma once

#include <windows.h>

namespace quorvel {

// --- the tree panel (its window and tree view: panel/win32/panel.h) -----------------------
// The panel font: menu entries 3 and 4, and the font applied while the table is built.
void increaseFont();
void decreaseFont();
void applyPanelFont();
// Relabels the plugin's submenu after a change of the host's language.
void relabelPluginMenu();

// --- settings and about ---------------------------------------------------------------------
void showSettingsDialog();  // menu entry 1, modal
void toggleOverride();      // menu entry 2; also run once at load when the file asks for it
void showAboutDialog();     // menu entry 5, modal

}  // namespace quorvel
