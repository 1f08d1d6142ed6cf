// The plugin's own entries in the editor's Plugins menu: found by the submenu's label and
// relabelled in the current language when texts or states change.
#pragma once

#include <windows.h>

#include <string>

namespace quorvel {

// The submenu of the Plugins menu labelled with the plugin's name; null when there is none.
HMENU findPluginSubmenu();
// Entry `entry` of the command table gets a new label, keeping its command id.
void relabelPluginEntry(int entry, const std::wstring& text);
// Every entry in the current language, the check marks of the override and the panel included.
void relabelPluginMenu();
// The two font entries name the font size.
void relabelFontEntries(int fontSize);
// The show-panel entry is checked exactly while the panel shows, as the editor's own panels are.
void checkPanelEntry(bool panelShown);

}  // namespace quorvel
