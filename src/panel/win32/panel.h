// The docked panel: dialog 106 holding the tree view, registered with the host's docking
// manager the first time the show-panel command runs, and only hidden and shown after that.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <functional>

#include "model/moves.h"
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

// Runs a move of the model as a drop runs it: the moved item built again in its place, then the
// check with its report and repair, then the save. Without a tree view only the model moves and
// the tree is saved. from/to go to the report.
void runPanelMove(const std::function<MovePlan()>& move, std::int32_t from, std::int32_t to);

// Sizes the panel after the host window and its tree view to the panel's client area.
void layoutPanel();

// The panel's own dialog procedure; the system reaches it through guardedDialogProc.
INT_PTR CALLBACK panelDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The tree view's procedure while the panel exists, in front of the tree view's own (through
// guardedFrontProc): the hot item, the drag keys, and the host's next-tab and previous-tab
// commands swallowed. Put in front rather than added as a subclass of the common controls: every
// message to a subclassed window looks its subclasses up again, which under Wine is a round trip
// to the server, and the tree view gets thousands of messages.
LRESULT CALLBACK treeSubclassProc(HWND tree, UINT message, WPARAM wParam, LPARAM lParam);
// The tree view's own procedure, behind treeSubclassProc.
WNDPROC treeOwnProc();

// Writes the localised "IDM_PLUGIN_TITLE" into the registered title buffer and tells the host.
void refreshDockingTitle(HWND panel);

// Reads style 32 of the current editing view and applies it to the tree view.
void applyEditorColours();

}  // namespace quorvel
