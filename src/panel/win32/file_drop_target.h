// Files dragged from the file manager over the tree view, through the system's drag and drop
// (an OLE drop target on the tree): the drop highlight and the insertion line follow the pointer
// as in an entry's drag, and the drop opens the files as WM_DROPFILES does. WM_DROPFILES stays
// for sources that only post it, and for a thread on which the target cannot be registered.
#pragma once

#include <windows.h>

namespace quorvel {

// Registers the tree's drop target. It needs OLE on the calling thread, which the editor's own
// edit views have set up by the time plugins load; this never initialises OLE itself. False
// (logged) when the system refused it: then only WM_DROPFILES reaches the tree.
bool registerFileDropTarget(HWND tree);

// Takes the target away again; nothing when none is registered. Before the tree goes.
void revokeFileDropTarget(HWND tree);

// Posted by the target's Drop to the tree: the files are opened once the drag has ended, so
// the file manager is not kept waiting behind the editor's openings and messages.
inline constexpr UINT treeFileDropMessage = WM_APP + 0x52;
// The tree's handling of treeFileDropMessage.
void onTreeFileDropMessage(HWND tree);

}  // namespace quorvel
