// Files dropped on the tree view from the system's file manager (WM_DROPFILES).
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace quorvel {

// Lets the shell drop files on the tree view.
void acceptDroppedFiles(HWND tree);

// Opens the dropped files in the editor's current view, in the order given, and puts their
// entries where the drop points; the whole placement is one step of the undo history. Refuses
// (with a message, opening nothing) a drop holding a folder or a file that cannot be opened.
// Frees the drop.
void onTreeDropFiles(HWND tree, HDROP drop);

// The paths a drop holds, in the order given. The drop stays the caller's.
std::vector<std::wstring> filesInDrop(HDROP drop);

// What a drop of these paths at a point of the tree's client area does, whichever way the
// shell delivered them: the same opening, placing, refusals and undo step.
void openDroppedFiles(HWND tree, const std::vector<std::wstring>& paths, POINT point);

}  // namespace quorvel
