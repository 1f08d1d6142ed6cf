// The panel's WM_COMMAND: the commands its popup menus send.
#include "panel/win32/folder_commands.h"
#include "panel/win32/panel_seams.h"

namespace quorvel {

INT_PTR onPanelCommand(HWND panel, WPARAM wParam, LPARAM) {
  return onFolderCommand(panel, LOWORD(wParam));
}

}  // namespace quorvel
