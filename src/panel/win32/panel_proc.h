// The panel's window procedures and what they answer: the dialog's sizing, selection, expansion
// and painting, and the tree view's procedure in front of its own.
#pragma once

#include <windows.h>

namespace quorvel {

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

// Reads style 32 of the current editing view and applies it to the tree view.
void applyEditorColours();

// NPPM_MODELESSDIALOG add and remove for the panel window; the removal only when it was added.
void registerModelessPanel(HWND panel);
void removeModelessPanel(HWND panel);

}  // namespace quorvel
