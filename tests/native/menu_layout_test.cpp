// The popup menus' items in the order the user sees them, and what each command does.
#include "panel/menu_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel {
namespace {

// "id key" per item, "-" per separator, "> key" per submenu, indented by depth.
void flatten(const std::vector<MenuEntry>& entries, int depth, std::vector<std::string>& out) {
  // Walks depth first and appends to out, so the lines stand in the order the entries are met from
  // top to bottom.
  for (const MenuEntry& entry : entries) {
    // Two spaces per level let a flat list of strings tell a submenu's entries from those beside
    // it: "  -" is a separator inside a submenu, "-" one at the top.
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    switch (entry.kind) {
      case MenuEntry::Kind::item: out.push_back(indent + std::to_string(entry.id) + " " + std::string(entry.labelKey)); break;
      case MenuEntry::Kind::separator: out.push_back(indent + "-"); break;
      // The submenu's own line goes in before its children, which follow one level deeper; a
      // submenu without children leaves just that line. Its id is not written, so these tests do
      // not compare it.
      case MenuEntry::Kind::submenu:
        out.push_back(indent + "> " + std::string(entry.labelKey));
        flatten(entry.children, depth + 1, out);
        break;
    }
  }
}

std::vector<std::string> flat(const std::vector<MenuEntry>& entries) {
  std::vector<std::string> out;
  flatten(entries, 0, out);
  return out;
}

// Each list is compared whole, so an added, moved or relabelled entry fails, as does a separator
// out of place. Ids and label keys are compared, not the translated texts.
TEST(PanelMenus, TheFileMenuListsItsCommandsInTheirOrder) {
  EXPECT_EQ(flat(fileMenuLayout()),
            (std::vector<std::string>{
                "40100 MENU_ID_FILE_CLOSE", "40101 MENU_ID_FILE_WRAP_IN_FOLDER", "-",
                "41006 IDM_FILE_SAVE", "41008 IDM_FILE_SAVEAS", "> IDM_OPEN_CONTEXT_MENU",
                "  41019 IDM_FILE_OPEN_FOLDER", "  41020 IDM_FILE_OPEN_CMD",
                "  41025 IDM_FILE_CONTAININGFOLDERASWORKSPACE", "  -", "  41023 IDM_FILE_OPEN_DEFAULT_VIEWER",
                "41017 IDM_FILE_RENAME", "41016 IDM_FILE_DELETE", "41014 IDM_FILE_RELOAD",
                "41010 IDM_FILE_PRINT", "-", "42028 IDM_EDIT_TOGGLEREADONLY", "-", "> IDM_CLIPBOARD",
                "  42029 IDM_EDIT_FULLPATHTOCLIP", "  42030 IDM_EDIT_FILENAMETOCLIP",
                "  42031 IDM_EDIT_CURRENTDIRTOCLIP", "> IDM_MOVE_MENU", "  10001 IDM_VIEW_GOTO_ANOTHER_VIEW",
                "  10002 IDM_VIEW_CLONE_TO_ANOTHER_VIEW"}));
  EXPECT_EQ(flat(folderMenuLayout()),
            (std::vector<std::string>{"40104 MENU_ID_FOLDER_UNWRAP", "40103 MENU_ID_FOLDER_RENAME", "-",
                                      "40107 MENU_ID_FOLDER_CLOSE_ALL", "40130 MENU_ID_FOLDER_REOPEN_CLOSED",
                                      "40108 MENU_ID_FOLDER_SAVE_ALL",
                                      "40109 MENU_ID_FOLDER_SORT_BY_NAME", "-",
                                      "40140 MENU_ID_EXPORT_WORKSPACE"}));
  // 40141 here and 40140 in the folder menu share the label key MENU_ID_EXPORT_WORKSPACE but are
  // separate commands: the action table below gives the first the whole tree and the second a
  // folder.
  EXPECT_EQ(flat(panelMenuLayout()),
            (std::vector<std::string>{"40120 MENU_ID_PANEL_FIND", "-", "40105 MENU_ID_PANEL_UNDO", "40106 MENU_ID_PANEL_REDO", "-",
                                      "40110 MENU_ID_PANEL_EXPAND_ALL", "40111 MENU_ID_PANEL_COLLAPSE_ALL", "-",
                                      "40142 MENU_ID_PANEL_IMPORT_WORKSPACE", "40141 MENU_ID_EXPORT_WORKSPACE", "-",
                                      "> MENU_ID_PANEL_FONT_SIZE", "  40002 IDM_FONT_INCREASE", "  40003 IDM_FONT_DECREASE"}));
  // Counted from 0 among the top-level entries, separators included and submenu children not: Find
  // is 0, Undo 2, Expand All 5, Import 8, the last separator 10 and the font submenu 11. An entry
  // added above it has to move this number.
  EXPECT_EQ(fontSizeMenuPosition(), 11);
}

TEST(PanelMenus, EachCommandHasItsActionAndBackupsDisableWhatNeedsAFile) {
  struct Case {
    int id;
    MenuAction action;
    bool needsFile;
  };
  // Holds every command of the three menus above, and at the end two ids that stand in none of
  // them, 41003 and 40102, which must give no action. Six commands need a file on disk: print,
  // reload, delete, and the three that open the folder, cmd or the default viewer.
  const Case cases[] = {
      {40002, MenuAction::growFont, false},        {40003, MenuAction::shrinkFont, false},
      {40100, MenuAction::closeDocument, false},   {40101, MenuAction::folderCommand, false},
      {40103, MenuAction::folderCommand, false},   {40104, MenuAction::folderCommand, false},
      {41006, MenuAction::forward, false},         {41008, MenuAction::forward, false},
      {41010, MenuAction::forward, true},          {41014, MenuAction::forward, true},
      {41016, MenuAction::forward, true},          {41017, MenuAction::forward, false},
      {41019, MenuAction::forward, true},          {41020, MenuAction::forward, true},
      {41023, MenuAction::forward, true},          {41025, MenuAction::forward, false},
      {42028, MenuAction::toggleReadOnly, false},  {42029, MenuAction::forward, false},
      {42030, MenuAction::forward, false},         {42031, MenuAction::forward, false},
      {10001, MenuAction::moveToOtherView, false}, {10002, MenuAction::forward, false},
      {40105, MenuAction::undo, false},            {40106, MenuAction::redo, false},
      {40107, MenuAction::closeAllInFolder, false}, {40130, MenuAction::reopenClosedInFolder, false}, {40108, MenuAction::saveAllInFolder, false},
      {40109, MenuAction::sortByName, false},      {40110, MenuAction::expandAll, false},
      {40111, MenuAction::collapseAll, false},
      {40140, MenuAction::exportFolderWorkspace, false}, {40141, MenuAction::exportTreeWorkspace, false},
      {40142, MenuAction::importWorkspace, false},
      {40120, MenuAction::find, false},
      {41003, MenuAction::none, false},            {40102, MenuAction::none, false},
  };
  for (const Case& c : cases) {
    // All rows share the same expectations, so the id in the trace is what tells which row failed.
    SCOPED_TRACE(c.id);
    EXPECT_EQ(menuActionOf(c.id), c.action);
    EXPECT_EQ(needsFileOnDisk(c.id), c.needsFile);
    // Comparing with c.id == 41025 checks both directions at once: that command is disabled and no
    // other in the table is, although its action is still forward and it is not marked as needing
    // a file.
    EXPECT_EQ(alwaysDisabled(c.id), c.id == 41025);
  }
}

}  // namespace
}  // namespace quorvel
