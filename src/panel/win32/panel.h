// The docked panel: dialog 106 holding the tree view, registered with the host's docking
// manager the first time the show-panel command runs, and only hidden and shown after that.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "panel/row_look.h"

namespace quorvel {

// Shows, hides or first creates the panel (menu entry 0). Runs inside the menu-command frame.
void togglePanel();

// The panel window, null until the panel has been created.
HWND panelWindow();
// A panel created while the editor was starting was merged with the session file; once the
// editor is ready, the tree follows what it really opened (and its items are built again when
// that changed an entry).
void mergePanelWithEditor();
// The panel's tree view, null until the panel has been created.
HWND panelTreeView();

// Sizes the panel after the host window and its tree view to the panel's client area.
void layoutPanel();

// Writes the localised "IDM_PLUGIN_TITLE" into the registered title buffer and tells the host.
void refreshDockingTitle(HWND panel);

}  // namespace quorvel
