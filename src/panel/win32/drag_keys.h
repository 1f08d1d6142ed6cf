// The keys of drag and drop and of moving entries, as the tree view's procedure hands them on.
#pragma once

#include <windows.h>

namespace quorvel {

// Keys and key questions that reach the tree view: Esc ending a drag, Alt+Up and Alt+Down moving
// the selection among its siblings. True when handled, with the window procedure's answer.
bool onTreeDragKey(HWND tree, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

}  // namespace quorvel
