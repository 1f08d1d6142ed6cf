// Keys of the tree view that are the panel's own rather than the tree view's: Enter opens the
// selected document for typing in it, or opens and closes the selected folder.
#pragma once

#include <windows.h>

namespace quorvel {

// Enter, as it reaches the tree view through the editor's message loop (which would hand it to
// the dialog manager as the panel's OK unless the tree view asks for it). True when handled, with
// the window procedure's answer.
bool onTreeEnterKey(HWND tree, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// Ctrl+PageDown and Ctrl+PageUp while the tab-navigation override is on: the editor's message
// loop hands every key of the tree to the dialog manager, so its accelerators never see them;
// the tree walks the documents itself, as the editor's commands do, and keeps the keyboard.
bool onTreeTabKey(UINT message, WPARAM wParam, LRESULT& result);

// The Menu key (on its release, as Windows does) and Shift+F10: the panel gets WM_CONTEXTMENU
// at -1, -1 for the selected entry's menu. Wine's default window procedure makes none for the
// Menu key, so the tree makes it itself for both keys; the keys go no further, so that no
// system makes a second one.
bool onTreeMenuKey(HWND tree, UINT message, WPARAM wParam, LRESULT& result);

}  // namespace quorvel
