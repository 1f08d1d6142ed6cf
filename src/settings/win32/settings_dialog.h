// The settings dialog (resource 101): the panel font's size and family, the tab-navigation
// override, and the editor's shortcuts that the override takes over.
#pragma once

#include <string>

namespace quorvel {

// Menu entry 1: runs the dialog modally over the editor's window.
void showSettingsDialog();
// A font size or family the dialog applies takes effect through apply (the panel's, handed in by
// the shell); until it is handed in only the settings change.
void applyFontWith(void (*apply)());

// The shortcut text of one of the editor's commands: the editor's answer to
// NPPM_GETSHORTCUTBYCMDID, else the user's shortcuts file, else fallback (UTF-8).
std::string hostCommandShortcut(int commandId, const std::string& fallback);

}  // namespace quorvel
