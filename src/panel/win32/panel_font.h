// The tree view's own font: its size changed in steps from the menus, its family from the
// settings, the row height following it, and the size shown in the plugin's menu entries.
#pragma once

namespace quorvel {

// Menu entries 3 and 4 (and the panel menu's font items): one point more or less, at least 6.
// Before the panel exists they change nothing, not even the setting.
void increaseFont();
void decreaseFont();
// Builds the font from the settings, gives it to the tree view, sets the row height and
// relabels the plugin's two font entries. Nothing while there is no tree view.
void applyPanelFont();
// The panel window goes: its font goes with it.
void releasePanelFont();

}  // namespace quorvel
