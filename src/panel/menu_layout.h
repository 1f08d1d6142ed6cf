// The panel's popup menus as data: their items in order, the label keys of the language texts,
// which entries a document kept only in a backup cannot use, and what each command does.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace quorvel {

namespace menuIds {
inline constexpr int fontIncrease = 40002;
inline constexpr int fontDecrease = 40003;
inline constexpr int closeFile = 40100;
inline constexpr int wrapInFolder = 40101;
inline constexpr int renameFolder = 40103;
inline constexpr int unwrapFolder = 40104;
inline constexpr int undo = 40105;
inline constexpr int redo = 40106;
inline constexpr int closeAllInFolder = 40107;
inline constexpr int saveAllInFolder = 40108;
inline constexpr int sortByName = 40109;
inline constexpr int expandAll = 40110;
inline constexpr int collapseAll = 40111;
inline constexpr int find = 40120;
inline constexpr int reopenClosedInFolder = 40130;
inline constexpr int exportFolderWorkspace = 40140;
inline constexpr int exportTreeWorkspace = 40141;
inline constexpr int importWorkspace = 40142;
// The editor's own commands, forwarded with the same numbers.
inline constexpr int editorClose = 41003;
inline constexpr int save = 41006;
inline constexpr int saveAs = 41008;
inline constexpr int print = 41010;
inline constexpr int reload = 41014;
inline constexpr int recycle = 41016;
inline constexpr int rename = 41017;
inline constexpr int openFolderInExplorer = 41019;
inline constexpr int openFolderInCmd = 41020;
inline constexpr int openInDefaultViewer = 41023;
inline constexpr int openFolderAsWorkspace = 41025;
inline constexpr int toggleReadOnly = 42028;
inline constexpr int copyFullPath = 42029;
inline constexpr int copyFileName = 42030;
inline constexpr int copyDirectory = 42031;
inline constexpr int moveToOtherView = 10001;
inline constexpr int cloneToOtherView = 10002;
}  // namespace menuIds

struct MenuEntry {
  enum class Kind { item, separator, submenu };
  Kind kind = Kind::item;
  int id = 0;                  // items only
  std::string_view labelKey;   // the language text's key
  std::vector<MenuEntry> children;  // submenus only
};

// The language text's key of the "Font Size" submenu, which also finds the submenu.
inline constexpr std::string_view fontSizeMenuKey = "MENU_ID_PANEL_FONT_SIZE";

// Find, undo and redo, expanding and collapsing every folder, the editor's workspace files in
// and out, and the submenu of the two font items.
const std::vector<MenuEntry>& panelMenuLayout();
// The place of the "Font Size" submenu in the panel menu.
int fontSizeMenuPosition();
const std::vector<MenuEntry>& fileMenuLayout();
const std::vector<MenuEntry>& folderMenuLayout();

// Entries that need a file on disk: disabled for a document kept only in a backup. The
// workspace entry is always disabled.
bool needsFileOnDisk(int id);
bool alwaysDisabled(int id);

// What the panel does with a command of its menus.
enum class MenuAction {
  none,             // not a command of these menus
  growFont,
  shrinkFont,
  closeDocument,    // the editor's close for the entry's buffer
  folderCommand,    // wrap, unwrap, rename
  undo,             // the tree's last edit undone
  redo,             // ... and done again
  closeAllInFolder, // the editor's close for every document of the folder's subtree
  reopenClosedInFolder, // the documents closed from that subtree opened again into their places
  saveAllInFolder,  // the editor's save for each of them
  sortByName,       // the folder's children by name, one step of the history
  expandAll,        // every folder of the tree opened
  collapseAll,      // ... or closed
  exportFolderWorkspace,  // the folder written as one project of the editor's workspace file
  exportTreeWorkspace,    // ... or the whole tree
  importWorkspace,        // a workspace file's projects opened as folders at the tree's end
  find,                   // the find box opened above the tree
  forward,          // the editor's command of the same number for the entry's document
  toggleReadOnly,   // forwarded, then both view entries follow
  moveToOtherView,  // the entry's tab activated first, then forwarded
};
MenuAction menuActionOf(int id);

}  // namespace quorvel
