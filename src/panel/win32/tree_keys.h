// Keys of the tree view that are the panel's own rather than the tree view's: Enter opens the
// selected document for typing in it, or opens and closes the selected folder.
#pragma once

#include <windows.h>

namespace quorvel {

// Enter, as it reaches the tree view through the editor's message loop (which would hand it to
// the dialog manager as the panel's OK unless the tree view asks for it). True when handled, with
// the window procedure's answer.
bool onTreeEnterKey(HWND tree, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

}  // namespace quorvel
