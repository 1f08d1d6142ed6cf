// The panel's folder commands on the selected item: wrap a file in a new folder, unwrap a
// folder, rename a folder; reached by the commands of the popup menus and by the tree's keys.
#pragma once

#include <windows.h>

#include <commctrl.h>

namespace quorvel {

// Puts the file of this item into a new folder at its place. A folder item, or an item whose
// order names no file, does nothing.
void wrapItemInFolder(HWND tree, HTREEITEM item);

// Replaces the folder of this item by its contents. An item that is no folder does nothing.
void unwrapItemFolder(HWND tree, HTREEITEM item);

// Opens the rename dialog for the folder of this item. An item that is no folder does nothing.
void renameItemFolder(HWND tree, HTREEITEM item);

// The panel's WM_COMMAND for the three commands, on the tree's selected item. TRUE when the
// command was one of them.
INT_PTR onFolderCommand(HWND panel, int command);

// TVN_KEYDOWN: F2 renames the selected folder, Ctrl+Shift+N wraps the selected file, Ctrl+Z
// undoes the tree's last edit, Ctrl+Y and Ctrl+Shift+Z redo it. Answers
// whether the key was taken (so that it is no part of the tree's type-ahead search).
bool onTreeKeyDown(HWND tree, WORD key);

}  // namespace quorvel
