// The drop at the end of a drag and the keyboard's moves of the selection among its siblings.
#pragma once

#include <windows.h>

namespace quorvel {

// The drop handler of WM_LBUTTONUP.
INT_PTR dropDraggedItem(HWND panel);

// Alt+Up and Alt+Down on the tree view's selection.
void moveSelectionAmongSiblings(HWND panel, bool down);

}  // namespace quorvel
