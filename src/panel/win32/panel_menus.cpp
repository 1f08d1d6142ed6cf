#include "panel/win32/panel_menus.h"

#include <windowsx.h>

#include <commctrl.h>

#include <cstring>
#include <optional>
#include <string>

#include "host/win32/host_context.h"
#include "host/win32/menu_requests.h"
#include "host/win32/text.h"
#include "lang/win32/command_labels.h"
#include "lang/win32/languages_win.h"
#include "model/tree.h"
#include "panel/menu_layout.h"
#include "panel/win32/find_box.h"
#include "panel/win32/folder_commands.h"
#include "panel/win32/folder_reopen.h"
#include "panel/win32/keyboard_focus.h"
#include "panel/win32/panel.h"
#include "panel/win32/panel_font.h"
#include "panel/win32/panel_state.h"
#include "panel/win32/tree_commands.h"
#include "panel/win32/tree_items.h"
#include "panel/win32/workspace_commands.h"
#include "settings/config.h"

namespace quorvel {
namespace {

// The three popup menus; a submenu goes with the menu that holds it.
struct PopupMenus {
  HMENU panel = nullptr;
  HMENU fontSize = nullptr;  // the panel menu's submenu, relabelled at each showing
  HMENU file = nullptr;
  HMENU folder = nullptr;

  ~PopupMenus() { destroy(); }
  // Can be called repeatedly: each handle is nulled once freed, so the destructor after
  // destroyPanelMenus finds nothing left to free.
  void destroy() {
    for (HMENU* menu : {&panel, &file, &folder}) {
      if (*menu != nullptr) DestroyMenu(*menu);
      *menu = nullptr;
    }
    // DestroyMenu on the panel menu has already freed this submenu with it; only the stale copy is
    // cleared.
    fontSize = nullptr;
  }
};

PopupMenus menus;

constexpr std::uintptr_t noBuffer = ~std::uintptr_t{0};

std::wstring labelOf(const MenuEntry& entry) {
  const int size = fontSizeSetting().get();
  if (entry.id == menuIds::fontIncrease) return fontEntryLabel(true, size);
  if (entry.id == menuIds::fontDecrease) return fontEntryLabel(false, size);
  return menuText(std::string(entry.labelKey));
}

HMENU buildPopup(const std::vector<MenuEntry>& layout) {
  HMENU menu = CreatePopupMenu();
  for (const MenuEntry& entry : layout) {
    switch (entry.kind) {
      case MenuEntry::Kind::item:
        AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(entry.id), labelOf(entry).c_str());
        break;
      case MenuEntry::Kind::separator: AppendMenuW(menu, MF_SEPARATOR, 0, nullptr); break;
      case MenuEntry::Kind::submenu:
        // The recursive call's handle goes in where an item would have its id. From then on the
        // parent owns the submenu, so destroying the outermost menu is enough.
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(buildPopup(entry.children)),
                    labelOf(entry).c_str());
        break;
    }
  }
  return menu;
}

// The file menu is reused from one showing to the next, so states are written both ways, on and
// off; otherwise the previous file's would remain.
void setStates(HMENU menu, const VFile& entry) {
  const auto apply = [menu](int id, bool enabled) {
    EnableMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_DISABLED));
  };
  // An entry with a backup path counts as not on disk, which disables those of the listed commands
  // that need a file there.
  const bool onDisk = entry.backupFilePath.empty();
  for (int id : {menuIds::openFolderInExplorer, menuIds::openFolderInCmd, menuIds::openInDefaultViewer,
                 menuIds::recycle, menuIds::reload, menuIds::print}) {
    apply(id, onDisk || !needsFileOnDisk(id));
  }
  apply(menuIds::openFolderAsWorkspace, !alwaysDisabled(menuIds::openFolderAsWorkspace));
  CheckMenuItem(menu, menuIds::toggleReadOnly,
                MF_BYCOMMAND | (entry.isReadOnly ? MF_CHECKED : MF_UNCHECKED));
}

void showMenu(HMENU menu, HWND panel, POINT screen) {
  // Without TPM_RETURNCMD the choice arrives at the panel as WM_COMMAND, which onPanelCommand
  // handles.
  TrackPopupMenu(menu, TPM_RIGHTBUTTON, screen.x, screen.y, 0, panel, nullptr);
}

// The halves are read as signed, as monitors left of or above the primary one have negative
// coordinates: a low word of 0xFFF0 gives x = -16, not 65520.
POINT pointOf(DWORD packed) { return {GET_X_LPARAM(packed), GET_Y_LPARAM(packed)}; }

// The tree view can also report an item for a point beside its label; a caller that cares must
// look at the flags.
HTREEITEM hitItem(HWND tree, POINT screen, UINT* flags) {
  TVHITTESTINFO hit{};
  hit.pt = screen;
  ScreenToClient(tree, &hit.pt);
  SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  if (flags != nullptr) *flags = hit.flags;
  return hit.hItem;
}

VFile* entryOf(HTREEITEM item) {
  return findFileByOrder(vData.rootCoffer, readItem(panelTreeView(), item).data);
}

// The editor tells the new state (NPPN_READONLYCHANGED) during its own toggle; the entries end
// up opposite to what they showed before the command, whether that came first or not.
void toggleReadOnly(HTREEITEM selected) {
  VFile* entry = entryOf(selected);
  if (entry == nullptr) return;
  // Copied before the command goes out, because the editor's notification may change the entry
  // meanwhile. If isReadOnly was false and the notification sets it to true, negating it
  // afterwards would give false again.
  const std::uintptr_t buffer = entry->bufferId;
  const int view = entry->view;
  const bool wanted = !entry->isReadOnly;
  if (forwardCommand(selected, menuIds::toggleReadOnly) == 0) return;
  // A document can be open in both views under one buffer id, with an entry in each; view 1 gives
  // the order 1, 0.
  for (const int side : {view, view == 0 ? 1 : 0}) {
    if (VFile* file = findFileByBufferIdAndView(vData.rootCoffer, buffer, side)) {
      file->isReadOnly = wanted;
      refreshFileItem(buffer, side);
    }
  }
}

INT_PTR moveToOtherView(HTREEITEM selected) {
  VFile* entry = entryOf(selected);
  if (entry == nullptr) return FALSE;
  const LRESULT position = sendToHost(npp::NPPM_GETPOSFROMBUFFERID, entry->bufferId, entry->view);
  // The answer holds the view in its top two bits and the tab index in the lower 30, so 0x40000002
  // means index 2. The tab is activated before the move command is sent.
  sendToHost(npp::NPPM_ACTIVATEDOC, static_cast<WPARAM>(entry->view), position & 0x3FFFFFFF);
  forwardCommand(selected, menuIds::moveToOtherView);
  return TRUE;
}

}  // namespace

void buildMenus(HWND panel) {
  refreshDockingTitle(panel);
  menus.destroy();
  menus.panel = buildPopup(panelMenuLayout());
  menus.fontSize = GetSubMenu(menus.panel, fontSizeMenuPosition());
  menus.file = buildPopup(fileMenuLayout());
  menus.folder = buildPopup(folderMenuLayout());
  requestPluginMenuRelabel();
}

void destroyPanelMenus() { menus.destroy(); }

namespace {

// The entry's own menu, the folder menu or the file menu with the entry's states, at a point of
// the screen. False when the item cannot be read.
bool showEntryMenu(HWND panel, HWND tree, HTREEITEM item, POINT screen) {
  TVITEMW read{};
  read.mask = TVIF_IMAGE | TVIF_PARAM;
  read.hItem = item;
  if (!SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read))) return false;
  HMENU menu = menus.folder;
  if (isFolderImage(read.iImage)) {
    EnableMenuItem(menu, menuIds::reopenClosedInFolder,
                   MF_BYCOMMAND | (itemFolderHasClosedDocuments(tree, item) ? MF_ENABLED : MF_GRAYED));
  } else {
    menu = menus.file;
    // A missing entry keeps the states of the last showing.
    if (const VFile* entry = findFileByOrder(vData.rootCoffer, static_cast<std::int32_t>(read.lParam))) {
      setStates(menu, *entry);
    }
  }
  showMenu(menu, panel, screen);
  return true;
}

// Where the keyboard's menu of an entry opens: below the start of its label, scrolled into view.
std::optional<POINT> belowLabel(HWND tree, HTREEITEM item) {
  SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
  RECT label{};
  std::memcpy(&label, &item, sizeof(item));
  if (!SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label))) return std::nullopt;
  POINT at{label.left, label.bottom};
  ClientToScreen(tree, &at);
  return at;
}

void showPanelMenu(HWND panel, POINT screen) {
  const int size = fontSizeSetting().get();
  ModifyMenuW(menus.fontSize, 0, MF_BYPOSITION | MF_STRING, menuIds::fontIncrease,
              fontEntryLabel(true, size).c_str());
  ModifyMenuW(menus.fontSize, 1, MF_BYPOSITION | MF_STRING, menuIds::fontDecrease,
              fontEntryLabel(false, size).c_str());
  setHistoryMenuStates(menus.panel);
  showMenu(menus.panel, panel, screen);
}

// The menu key and Shift+F10 (WM_CONTEXTMENU at -1, -1): the selected entry's menu at its row,
// the panel menu at the tree's corner when nothing is selected.
void showKeyboardMenu(HWND panel, HWND tree) {
  const auto selected = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  if (selected != nullptr) {
    if (const std::optional<POINT> at = belowLabel(tree, selected)) {
      if (showEntryMenu(panel, tree, selected, *at)) return;
    }
  }
  POINT corner{0, 0};
  ClientToScreen(tree, &corner);
  showPanelMenu(panel, corner);
}

}  // namespace

INT_PTR onTreeRightClick(HWND panel) {
  HWND tree = panelTreeView();
  const POINT screen = pointOf(GetMessagePos());
  UINT flags = 0;
  HTREEITEM item = hitItem(tree, screen, &flags);
  if (item == nullptr || (flags & TVHT_ONITEM) == 0) return TRUE;
  {
    // The entry's document becomes the editor's current one, for the menu's commands; the user
    // goes on in the panel.
    const KeyboardStaysInTree inPanel;
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
  }
  focusTree();
  if (showEntryMenu(panel, tree, item, screen)) treePanel.menuShownByClick = true;
  return TRUE;
}

INT_PTR onPanelContextMenu(HWND panel, WPARAM wParam, LPARAM lParam) {
  if (treePanel.menuShownByClick) {
    treePanel.menuShownByClick = false;
    return TRUE;
  }
  HWND tree = panelTreeView();
  if (reinterpret_cast<HWND>(wParam) != tree) return FALSE;
  const POINT screen = pointOf(static_cast<DWORD>(lParam));
  if (screen.x == -1 && screen.y == -1) {
    showKeyboardMenu(panel, tree);
    return TRUE;
  }
  HTREEITEM item = hitItem(tree, screen, nullptr);
  if (item != nullptr) {
    TVITEMW read{};
    read.mask = TVIF_IMAGE | TVIF_PARAM;
    read.hItem = item;
    if (SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read)) && !isFolderImage(read.iImage)) {
      return TRUE;  // beside a file's label: no menu
    }
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
  }
  showPanelMenu(panel, screen);
  return TRUE;
}

namespace {

// The item of the node at this order now, null when there is none.
HTREEITEM itemAtOrder(std::int32_t order) {
  const VBase* node = findNodeByOrder(vData.rootCoffer, order);
  return node != nullptr ? toItem(node->treeItem) : nullptr;
}

// The panel's own commands on the whole tree, which need no selection: an empty tree has none.
bool runTreeWideCommand(MenuAction action) {
  switch (action) {
    case MenuAction::undo: stepTreeHistory(false); return true;
    case MenuAction::redo: stepTreeHistory(true); return true;
    case MenuAction::expandAll: expandAllFolders(true); return true;
    case MenuAction::collapseAll: expandAllFolders(false); return true;
    default: return false;
  }
}

}  // namespace

INT_PTR onPanelCommand(HWND panel, WPARAM wParam, LPARAM) {
  HWND tree = panelTreeView();
  const int id = LOWORD(wParam);
  const MenuAction action = menuActionOf(id);
  // The panel's own commands come from menus the user opened on the tree, and the user goes on
  // there: documents they activate on the way leave the keyboard in the tree, and at their end
  // the tree has it, with the node they acted on selected.
  const KeyboardStaysInTree inTree;
  if (action == MenuAction::find) {
    openFindBox();  // the box has the keyboard, not the tree
    return TRUE;
  }
  if (runTreeWideCommand(action)) {
    returnToTree(nullptr);
    return TRUE;
  }
  if (action == MenuAction::importWorkspace) {
    returnToTree(importWorkspace());
    return TRUE;
  }
  if (action == MenuAction::exportTreeWorkspace) {
    exportWorkspace(tree, nullptr);
    returnToTree(nullptr);
    return TRUE;
  }
  const auto selected = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  if (selected == nullptr) return FALSE;
  const std::int32_t order = readItem(tree, selected).data;
  switch (action) {
    case MenuAction::growFont: increaseFont(); return FALSE;
    case MenuAction::shrinkFont: decreaseFont(); return FALSE;
    case MenuAction::closeDocument:
      if (const VFile* entry = entryOf(selected)) {
        sendToHost(npp::NPPM_MENUCOMMAND, entry->bufferId, menuIds::editorClose);
      }
      return TRUE;
    case MenuAction::folderCommand: {
      // Each selects what it made or left (the new folder, the active document's entry).
      const INT_PTR handled = onFolderCommand(panel, id);
      returnToTree(nullptr);
      return handled;
    }
    // The folder keeps its order: its documents come after it, its place does not change.
    case MenuAction::closeAllInFolder:
      closeAllInItemFolder(tree, selected);
      returnToTree(itemAtOrder(order));
      return TRUE;
    case MenuAction::reopenClosedInFolder:
      reopenClosedInItemFolder(tree, selected);
      returnToTree(itemAtOrder(order));
      return TRUE;
    case MenuAction::saveAllInFolder:
      saveAllInItemFolder(tree, selected);
      returnToTree(itemAtOrder(order));
      return TRUE;
    case MenuAction::sortByName:
      sortItemFolder(tree, selected);
      returnToTree(itemAtOrder(order));
      return TRUE;
    case MenuAction::exportFolderWorkspace:
      exportWorkspace(tree, selected);
      returnToTree(itemAtOrder(order));
      return TRUE;
    case MenuAction::undo:
    case MenuAction::redo:
    case MenuAction::expandAll:
    case MenuAction::collapseAll:
    case MenuAction::importWorkspace:
    case MenuAction::exportTreeWorkspace:
    case MenuAction::find: return TRUE;  // taken above
    case MenuAction::forward: forwardCommand(selected, id); return TRUE;
    case MenuAction::toggleReadOnly: toggleReadOnly(selected); return TRUE;
    case MenuAction::moveToOtherView: return moveToOtherView(selected);
    case MenuAction::none: return FALSE;
  }
  return FALSE;
}

LRESULT forwardCommand(HTREEITEM item, int id) {
  const VFile* entry = entryOf(item);
  // The marker value is no real buffer id and must not reach the editor as one.
  if (entry == nullptr || entry->bufferId == noBuffer) return 0;
  return sendToHost(npp::NPPM_MENUCOMMAND, entry->bufferId, id);
}

}  // namespace quorvel
