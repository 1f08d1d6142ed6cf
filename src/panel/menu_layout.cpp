/*
 * Describes the panel's popup menus as constant tables and maps their commands to actions. Each
 * layout function builds its table on the first call and returns the same vector from then on, so
 * callers may hold on to the reference. A chosen item's id goes through menuActionOf, which names
 * the panel's own actions case by case and looks up the rest in forwardedIds. needsFileOnDisk and
 * alwaysDisabled judge an item by its id alone, without knowing the document.
 */
#include "panel/menu_layout.h"

#include <algorithm>
#include <array>

namespace quorvel {
namespace {

using Kind = MenuEntry::Kind;

// The key is kept as a view, not copied, so its text must outlive the static layouts; the literals
// passed here do.
MenuEntry item(int id, std::string_view key) { return {Kind::item, id, key, {}}; }
MenuEntry separator() { return {Kind::separator, 0, {}, {}}; }
MenuEntry submenu(std::string_view key, std::vector<MenuEntry> children) {
  return {Kind::submenu, 0, key, std::move(children)};
}

// Only ids without a case of their own in menuActionOf belong here, since the switch is tried
// first. toggleReadOnly and moveToOtherView are editor numbers too, but have cases because they
// take more than forwarding.
constexpr std::array forwardedIds = {
    menuIds::save,           menuIds::saveAs,          menuIds::print,
    menuIds::reload,         menuIds::recycle,         menuIds::rename,
    menuIds::openFolderInExplorer, menuIds::openFolderInCmd, menuIds::openInDefaultViewer,
    menuIds::openFolderAsWorkspace, menuIds::copyFullPath, menuIds::copyFileName,
    menuIds::copyDirectory,  menuIds::cloneToOtherView,
};

// Save, save as and rename are left out, so needsFileOnDisk is false for them.
// openFolderAsWorkspace has no place here because alwaysDisabled already covers it.
constexpr std::array fileOnDiskIds = {
    menuIds::openFolderInExplorer, menuIds::openFolderInCmd, menuIds::openInDefaultViewer,
    menuIds::recycle, menuIds::reload, menuIds::print,
};

// A template because the two arrays differ in length and therefore in type.
template <typename List>
bool contains(const List& list, int id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

const std::vector<MenuEntry>& panelMenuLayout() {
  static const std::vector<MenuEntry> layout = {
      item(menuIds::find, "MENU_ID_PANEL_FIND"),
      separator(),
      item(menuIds::undo, "MENU_ID_PANEL_UNDO"),
      item(menuIds::redo, "MENU_ID_PANEL_REDO"),
      separator(),
      item(menuIds::expandAll, "MENU_ID_PANEL_EXPAND_ALL"),
      item(menuIds::collapseAll, "MENU_ID_PANEL_COLLAPSE_ALL"),
      separator(),
      item(menuIds::importWorkspace, "MENU_ID_PANEL_IMPORT_WORKSPACE"),
      item(menuIds::exportTreeWorkspace, "MENU_ID_EXPORT_WORKSPACE"),
      separator(),
      submenu(fontSizeMenuKey, {item(menuIds::fontIncrease, "IDM_FONT_INCREASE"),
                              item(menuIds::fontDecrease, "IDM_FONT_DECREASE")}),
  };
  return layout;
}

const std::vector<MenuEntry>& fileMenuLayout() {
  static const std::vector<MenuEntry> layout = {
      item(menuIds::closeFile, "MENU_ID_FILE_CLOSE"),
      item(menuIds::wrapInFolder, "MENU_ID_FILE_WRAP_IN_FOLDER"),
      separator(),
      item(menuIds::save, "IDM_FILE_SAVE"),
      item(menuIds::saveAs, "IDM_FILE_SAVEAS"),
      submenu("IDM_OPEN_CONTEXT_MENU",
              {item(menuIds::openFolderInExplorer, "IDM_FILE_OPEN_FOLDER"),
               item(menuIds::openFolderInCmd, "IDM_FILE_OPEN_CMD"),
               item(menuIds::openFolderAsWorkspace, "IDM_FILE_CONTAININGFOLDERASWORKSPACE"),
               separator(),
               item(menuIds::openInDefaultViewer, "IDM_FILE_OPEN_DEFAULT_VIEWER")}),
      item(menuIds::rename, "IDM_FILE_RENAME"),
      item(menuIds::recycle, "IDM_FILE_DELETE"),
      item(menuIds::reload, "IDM_FILE_RELOAD"),
      item(menuIds::print, "IDM_FILE_PRINT"),
      separator(),
      item(menuIds::toggleReadOnly, "IDM_EDIT_TOGGLEREADONLY"),
      separator(),
      submenu("IDM_CLIPBOARD", {item(menuIds::copyFullPath, "IDM_EDIT_FULLPATHTOCLIP"),
                                item(menuIds::copyFileName, "IDM_EDIT_FILENAMETOCLIP"),
                                item(menuIds::copyDirectory, "IDM_EDIT_CURRENTDIRTOCLIP")}),
      submenu("IDM_MOVE_MENU", {item(menuIds::moveToOtherView, "IDM_VIEW_GOTO_ANOTHER_VIEW"),
                                item(menuIds::cloneToOtherView, "IDM_VIEW_CLONE_TO_ANOTHER_VIEW")}),
  };
  return layout;
}

// The export item carries the same label key as the one in the panel menu; only the id tells a
// folder's export from the whole tree's.
const std::vector<MenuEntry>& folderMenuLayout() {
  static const std::vector<MenuEntry> layout = {
      item(menuIds::unwrapFolder, "MENU_ID_FOLDER_UNWRAP"),
      item(menuIds::renameFolder, "MENU_ID_FOLDER_RENAME"),
      separator(),
      item(menuIds::closeAllInFolder, "MENU_ID_FOLDER_CLOSE_ALL"),
      item(menuIds::reopenClosedInFolder, "MENU_ID_FOLDER_REOPEN_CLOSED"),
      item(menuIds::saveAllInFolder, "MENU_ID_FOLDER_SAVE_ALL"),
      item(menuIds::sortByName, "MENU_ID_FOLDER_SORT_BY_NAME"),
      separator(),
      item(menuIds::exportFolderWorkspace, "MENU_ID_EXPORT_WORKSPACE"),
  };
  return layout;
}

// Positions start at 0 and count separators as well as items, which puts the submenu at 11 in the
// layout above. Searching by kind and key keeps the number right when entries before it are added
// or moved; -1 means the layout has no such submenu.
int fontSizeMenuPosition() {
  const std::vector<MenuEntry>& layout = panelMenuLayout();
  for (std::size_t i = 0; i < layout.size(); ++i) {
    if (layout[i].kind == Kind::submenu && layout[i].labelKey == fontSizeMenuKey) return static_cast<int>(i);
  }
  return -1;
}

bool needsFileOnDisk(int id) { return contains(fileOnDiskIds, id); }
bool alwaysDisabled(int id) { return id == menuIds::openFolderAsWorkspace; }

MenuAction menuActionOf(int id) {
  switch (id) {
    case menuIds::fontIncrease: return MenuAction::growFont;
    case menuIds::fontDecrease: return MenuAction::shrinkFont;
    case menuIds::closeFile: return MenuAction::closeDocument;
    // These three share one action, so whoever carries it out still needs the id to tell them
    // apart.
    case menuIds::wrapInFolder:
    case menuIds::renameFolder:
    case menuIds::unwrapFolder: return MenuAction::folderCommand;
    case menuIds::undo: return MenuAction::undo;
    case menuIds::redo: return MenuAction::redo;
    case menuIds::closeAllInFolder: return MenuAction::closeAllInFolder;
    case menuIds::reopenClosedInFolder: return MenuAction::reopenClosedInFolder;
    case menuIds::saveAllInFolder: return MenuAction::saveAllInFolder;
    case menuIds::sortByName: return MenuAction::sortByName;
    case menuIds::expandAll: return MenuAction::expandAll;
    case menuIds::collapseAll: return MenuAction::collapseAll;
    case menuIds::exportFolderWorkspace: return MenuAction::exportFolderWorkspace;
    case menuIds::exportTreeWorkspace: return MenuAction::exportTreeWorkspace;
    case menuIds::importWorkspace: return MenuAction::importWorkspace;
    case menuIds::find: return MenuAction::find;
    case menuIds::toggleReadOnly: return MenuAction::toggleReadOnly;
    case menuIds::moveToOtherView: return MenuAction::moveToOtherView;
    // Save (41006) has no case above and is found in forwardedIds, giving forward; an id in
    // neither place, such as a separator's 0, gives none.
    default: return contains(forwardedIds, id) ? MenuAction::forward : MenuAction::none;
  }
}

}  // namespace quorvel
