// The tooltips of the panel's entries: the tree view shows its own tooltip (TVS_INFOTIP) and
// asks the panel for its text; the editor's dark mode themes that tooltip with the tree view.
#pragma once

#include <windows.h>

#include <commctrl.h>

namespace quorvel {

// TVN_GETINFOTIPW: a document's full path, a folder's whole name when its label is cut, else no
// tip.
void onGetEntryTip(HWND tree, NMTVGETINFOTIPW& tip);

}  // namespace quorvel
