// The keys of drag and drop and of moving entries: the tree view has the focus, and the editor's
// message loop hands its keys to the dialog manager first (the panel is a modeless dialog), so
// the tree view asks for the keys it needs while they matter.
#include "panel/win32/drag_keys.h"

#include <windows.h>

#include <commctrl.h>

#include "panel/win32/drag_state.h"
#include "panel/win32/drag_drop.h"
#include "panel/win32/drag_handlers.h"
#include "panel/win32/panel.h"
#include "panel/win32/panel_proc.h"
#include "panel/win32/panel_state.h"

namespace quorvel {

bool onTreeDragKey(HWND tree, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  const HWND panel = GetParent(tree);
  switch (message) {
    case WM_GETDLGCODE:
      // During a drag Esc belongs to the drag, not to the dialog manager's cancel.
      if (!dragState.isDragging) return false;
      result = DLGC_WANTALLKEYS | CallWindowProcW(treeOwnProc(), tree, message, wParam, 0);
      return true;
    case WM_KEYDOWN:
      if (wParam != VK_ESCAPE || !dragState.isDragging) return false;
      cancelDrag(panel);
      result = 0;
      return true;
    case WM_SYSKEYDOWN:
      // Alt with an arrow: left to the tree view (and the editor's menu keys) otherwise.
      if (wParam != VK_UP && wParam != VK_DOWN) return false;
      moveSelectionAmongSiblings(panel, wParam == VK_DOWN);
      result = 0;
      return true;
    default: return false;
  }
}

}  // namespace quorvel
