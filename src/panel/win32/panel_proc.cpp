// The panel's dialog procedure and the tree view's subclass: sizing, selection, expansion, the
// hot item and the painting of the rows.
#include "panel/win32/panel_proc.h"

#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>

#include <uxtheme.h>

#include <cstring>
#include <optional>

#include "host/log.h"
#include "host/win32/fault_guard.h"
#include "host/win32/host_context.h"
#include "host/win32/menu_requests.h"
#include "panel/font_rules.h"
#include "panel/win32/drag_keys.h"
#include "panel/win32/file_drop_target.h"
#include "panel/win32/file_drop_win.h"
#include "panel/win32/find_box.h"
#include "panel/win32/folder_commands.h"
#include "panel/win32/keyboard_focus.h"
#include "panel/win32/open_document.h"
#include "panel/win32/own_tree_change.h"
#include "panel/win32/drag_handlers.h"
#include "panel/win32/drag_state.h"
#include "panel/win32/entry_tips.h"
#include "panel/win32/panel_font.h"
#include "panel/win32/panel_menus.h"
#include "panel/win32/panel_messages.h"
#include "panel/win32/panel_save.h"
#include "panel/win32/panel_state.h"
#include "panel/win32/tree_items.h"
#include "panel/win32/tree_keys.h"
#include "panel/win32/tree_own_proc.h"
#include "resources/resource_ids.h"
#include "settings/config.h"

namespace quorvel {
namespace {


void invalidateRow(HWND tree, HTREEITEM item) {
  if (item == nullptr) return;
  RECT row{};
  std::memcpy(&row, &item, sizeof(item));  // the message takes the item in the rectangle
  if (SendMessageW(tree, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&row))) {
    InvalidateRect(tree, &row, FALSE);
  }
}

void onTreeMouseMove(HWND tree, LPARAM lParam) {
  TVHITTESTINFO hit{};
  hit.pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  auto item = reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  if (item != treePanel.hotItem) {
    invalidateRow(tree, treePanel.hotItem);
    invalidateRow(tree, item);
    treePanel.hotItem = item;
  }
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof(track);
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = tree;
  TrackMouseEvent(&track);
}

INT_PTR onInitDialog(HWND panel) {
  HWND tree = GetDlgItem(panel, IDC_TREE_VIEW);
  treePanel.tree = tree;
  rememberTreeOwnProc(putGuardedProcInFront<treeSubclassProc, treeOwnProc>(tree));
  SetWindowTheme(tree, L"", L"");
  acceptDroppedFiles(tree);
  registerFileDropTarget(tree);
  buildMenus(panel);
  // Before the editor themes the panel's controls, so that the box is themed with them.
  createFindBox(panel);
  treePanel.images.reset(createItemImages(tree));
  const int imageSize = itemImageSize(tree);
  SendMessageW(tree, TVM_SETITEMHEIGHT, static_cast<WPARAM>(initialItemHeightFor(imageSize)), 0);
  SendMessageW(tree, TVM_SETINDENT, static_cast<WPARAM>(itemIndentFor(imageSize)), 0);
  resetInsertionLine();
  sendToHost(npp::NPPM_DARKMODESUBCLASSANDTHEME, npp::darkModeThemeAtCreation,
             reinterpret_cast<LPARAM>(panel));
  putFindBoxColoursInFront(panel);
  registerModelessPanel(panel);
  startCoalescedSaves(panel);
  return TRUE;
}

INT_PTR onSize() {
  fitTreeToPanel();
  return TRUE;
}

INT_PTR onSelectionChanged(const NMTREEVIEWW& change) {
  if (!vData.pluginReady || OwnTreeChange::underWay()) return TRUE;
  if (syncSelecting) {
    syncSelecting = false;
    return TRUE;
  }
  applyEditorColours();
  // The tree view says when its own keys moved the selection; the panel's key handling and its
  // menus say so for the selections they make.
  const KeyboardAfter keyboard =
      change.action == TVC_BYKEYBOARD ? KeyboardAfter::tree : keyboardAfterOpening();
  openFileItem(change.itemNew.hItem, keyboard);
  return TRUE;
}

INT_PTR onItemExpanded(HWND tree, const NMTREEVIEWW& change) {
  if (!vData.pluginReady || OwnTreeChange::underWay()) return TRUE;
  TVITEMW item{};
  item.mask = TVIF_PARAM;
  item.hItem = change.itemNew.hItem;
  if (!SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return TRUE;
  if (Coffer* folder = findFolderByOrder(vData.rootCoffer, static_cast<std::int32_t>(item.lParam))) {
    folder->isExpanded = change.action == TVE_EXPAND;
  }
  return TRUE;
}

// The selected item of the paint under way, asked once per paint: a message
// naming an item costs the tree view a search through all of its items (under Wine), which for
// every row of every paint adds up to milliseconds with thousands of items.
struct PaintMarks {
  HTREEITEM selected = nullptr;
};
PaintMarks paintMarks;

HTREEITEM markedItem(HWND tree, WPARAM which) {
  return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, which, 0));
}

// Each row is filled across the whole width in its colours before the tree view draws the
// button, icons and text over it in the same colours.
LRESULT onCustomDraw(HWND tree, NMTVCUSTOMDRAW& draw) {
  if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) {
    paintMarks = {markedItem(tree, TVGN_CARET)};
    noteFoundRowsForPaint();
    return CDRF_NOTIFYITEMDRAW;
  }
  if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
  const auto item = reinterpret_cast<HTREEITEM>(draw.nmcd.dwItemSpec);
  // The one selection of the tree view. While a drag runs only the row a release would drop
  // into shows like a selected one (none where a release drops nothing), and no row is hot:
  // the selected row or the one the press began on must not pass for the target.
  const bool dragging = dragState.isDragging || dragState.filesOver;
  const bool marked = item != nullptr && (dragging ? item == dragState.dropTarget : item == paintMarks.selected);
  const bool hot = !dragging && item == treePanel.hotItem;
  const RowColours colours = rowColours(treePanel.colours, marked, hot, isFoundRow(draw.nmcd.lItemlParam));
  RECT row = draw.nmcd.rc;
  RECT client{};
  GetClientRect(tree, &client);
  row.left = client.left;
  row.right = client.right;
  // The DC's own brush: nothing to create and delete for every row of every paint.
  SetDCBrushColor(draw.nmcd.hdc, colours.background);
  FillRect(draw.nmcd.hdc, &row, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  draw.clrText = colours.text;
  draw.clrTextBk = colours.background;
  return CDRF_NEWFONT;
}

// A dialog procedure hands a notification's answer back through DWLP_MSGRESULT.
INT_PTR answer(HWND panel, LRESULT result) {
  SetWindowLongPtrW(panel, DWLP_MSGRESULT, result);
  return TRUE;
}

// The close button of the panel's container: a nonzero DWLP_MSGRESULT would refuse the close,
// so the answer is written explicitly.
INT_PTR onDockingClose(HWND panel) {
  tabSelectedSetting().set(false);
  requestPanelEntryCheck(false);
  return answer(panel, 0);
}

INT_PTR onNotify(HWND panel, LPARAM lParam) {
  auto& header = *reinterpret_cast<NMHDR*>(lParam);
  if (header.code == npp::DMN_CLOSE) return onDockingClose(panel);
  if (header.idFrom != IDC_TREE_VIEW) return FALSE;
  HWND tree = header.hwndFrom;
  switch (header.code) {
    case TVN_SELCHANGEDW: return onSelectionChanged(*reinterpret_cast<NMTREEVIEWW*>(lParam));
    case TVN_ITEMEXPANDEDW: return onItemExpanded(tree, *reinterpret_cast<NMTREEVIEWW*>(lParam));
    case TVN_BEGINDRAGW: return onTreeBeginDrag(panel, *reinterpret_cast<NMTREEVIEWW*>(lParam));
    case NM_RCLICK: return onTreeRightClick(panel);
    case TVN_KEYDOWN:
      return answer(panel, onTreeKeyDown(tree, reinterpret_cast<NMTVKEYDOWN*>(lParam)->wVKey));
    case NM_CUSTOMDRAW:
      return answer(panel, onCustomDraw(tree, *reinterpret_cast<NMTVCUSTOMDRAW*>(lParam)));
    case TVN_GETINFOTIPW:
      onGetEntryTip(tree, *reinterpret_cast<NMTVGETINFOTIPW*>(lParam));
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

void registerModelessPanel(HWND panel) {
  if (treePanel.modelessRegistered) return;
  sendToHost(npp::NPPM_MODELESSDIALOG, npp::modelessDialogAdd, reinterpret_cast<LPARAM>(panel));
  treePanel.modelessRegistered = true;
}

void removeModelessPanel(HWND panel) {
  if (!treePanel.modelessRegistered) return;
  treePanel.modelessRegistered = false;
  sendToHost(npp::NPPM_MODELESSDIALOG, npp::modelessDialogRemove, reinterpret_cast<LPARAM>(panel));
}

INT_PTR CALLBACK panelDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return onInitDialog(window);
    case WM_DESTROY:
      // Before the window goes: the editor's message loop would go on handing it keys.
      removeModelessPanel(window);
      // No drag may find a target on a window that is going.
      revokeFileDropTarget(treePanel.tree);
      // A change that waits for the timer would be lost with the window.
      stopCoalescedSaves(window);
      releasePanelFont();
      destroyPanelMenus();
      return FALSE;
    case WM_SIZE: return onSize();
    case WM_NOTIFY: return onNotify(window, lParam);
    case WM_CONTEXTMENU: return onPanelContextMenu(window, wParam, lParam);
    case WM_COMMAND:
      if (onFindBoxCommand(wParam, lParam)) return TRUE;
      return onPanelCommand(window, wParam, lParam);
    case WM_CTLCOLOREDIT:
      return reinterpret_cast<INT_PTR>(findBoxBrush(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)));
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED: return onPanelDragMessage(window, message, wParam, lParam);
    case WM_TIMER:
      if (onSaveTimer(window, wParam)) return TRUE;
      return onPanelDragMessage(window, message, wParam, lParam);
    case panelSaveNowMessage:
      writeOwedTreeNow();
      return answer(window, TRUE);
    default: return FALSE;
  }
}

LRESULT CALLBACK treeSubclassProc(HWND tree, UINT message, WPARAM wParam, LPARAM lParam) {
  // Whatever a key in the tree sets off (the tree view's own moves and type-ahead search, the
  // panel's keys), the keyboard is to stay where the user is typing.
  std::optional<KeyboardStaysInTree> typing;
  if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_CHAR || message == WM_SYSCHAR) {
    typing.emplace();
  }
  LRESULT keyResult = 0;
  if (onTreeDragKey(tree, message, wParam, lParam, keyResult)) return keyResult;
  if (onTreeEnterKey(tree, message, wParam, lParam, keyResult)) return keyResult;
  if (onTreeTabKey(message, wParam, keyResult)) return keyResult;
  if (onTreeMenuKey(tree, message, wParam, keyResult)) return keyResult;
  switch (message) {
    case WM_MOUSEMOVE:
      onTreeMouseMove(tree, lParam);
      break;
    case WM_MOUSELEAVE:
      if (treePanel.hotItem != nullptr) {
        invalidateRow(tree, treePanel.hotItem);
        treePanel.hotItem = nullptr;
      }
      break;
    case WM_DROPFILES:
      onTreeDropFiles(tree, reinterpret_cast<HDROP>(wParam));
      return 0;
    case treeFileDropMessage:
      onTreeFileDropMessage(tree);
      return 0;
    case TVM_DELETEITEM:
      // The handle may be handed out again to a new item, which must not come up hot.
      treePanel.hotItem = nullptr;
      break;
    case WM_COMMAND: {
      const int command = LOWORD(wParam);
      if (command == npp::IDM_VIEW_TAB_NEXT || command == npp::IDM_VIEW_TAB_PREV) {
        debugLog("Keyboard Shortcut: [{}]", command);
        return 0;
      }
      break;
    }
    case WM_NCDESTROY: {
      revokeFileDropTarget(tree);
      // The editor took the window down (at unload): nothing may reach it any more.
      const WNDPROC own = treeOwnProc();
      // Only while ours is the front one: a subclass put in front of it later goes with the
      // window and must not be cut off.
      if (guardedProcIsInFront<treeSubclassProc, treeOwnProc>(tree)) restoreWindowProc(tree, own);
      treePanel.hotItem = nullptr;
      const LRESULT result = CallWindowProcW(own, tree, message, wParam, lParam);
      if (treePanel.tree == tree) {
        attachTreeView(nullptr);
        treePanel.tree = nullptr;
        treePanel.window = nullptr;
        // The tree view only borrowed the list; it goes with the window, while the common
        // controls are still there to free it.
        treePanel.images.reset(nullptr);
      }
      return result;
    }
    default: break;
  }
  return CallWindowProcW(treeOwnProc(), tree, message, wParam, lParam);
}

void applyEditorColours() {
  HWND view = viewWindow(currentScintillaView());
  treePanel.colours.background =
      static_cast<Colour>(SendMessageW(view, npp::SCI_STYLEGETBACK, npp::STYLE_DEFAULT, 0));
  treePanel.colours.text =
      static_cast<Colour>(SendMessageW(view, npp::SCI_STYLEGETFORE, npp::STYLE_DEFAULT, 0));
  if (treePanel.tree == nullptr) return;
  SendMessageW(treePanel.tree, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(treePanel.colours.background));
  SendMessageW(treePanel.tree, TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(treePanel.colours.text));
}

}  // namespace quorvel
