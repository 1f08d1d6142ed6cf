/*
 * Plays a mouse drag on a tree view by placing the real cursor and then sending the matching
 * message directly: the press goes to the tree, the moves and the release to its parent, which
 * holds the capture during a drag. A drag is begun first, then moved, then released. Nothing is
 * stored here between those calls; the cursor position alone carries over, and release reads it
 * back.
 */
#include "drag.h"

#include <cstring>

namespace quorvel::standin {
namespace {

HWND panelOf(HWND tree) { return GetParent(tree); }

// Client coordinates of the tree view in the panel's, as the panel's mouse messages carry them.
LPARAM panelPoint(HWND tree, POINT clientPoint) {
  POINT point = clientPoint;
  MapWindowPoints(tree, panelOf(tree), &point, 1);
  // A point left of or above the panel is negative: -5 travels as 0xFFFB in its word.
  return MAKELPARAM(static_cast<short>(point.x), static_cast<short>(point.y));
}

void pointerTo(HWND tree, POINT clientPoint) {
  POINT screen = clientPoint;
  ClientToScreen(tree, &screen);
  SetCursorPos(screen.x, screen.y);
}

}  // namespace

RECT itemTextRect(HWND tree, HTREEITEM item) {
  RECT rect{};
  // TVM_GETITEMRECT expects the item handle in the first bytes of the same RECT it then fills.
  std::memcpy(&rect, &item, sizeof(item));
  if (!SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect))) return RECT{};
  return rect;
}

// A text rectangle from 40 to 58 gives y 41 for top, 49 for middle and 56 for bottom.
POINT spotOf(HWND tree, HTREEITEM item, Spot spot) {
  const RECT text = itemTextRect(tree, item);
  const int x = (text.left + text.right) / 2;
  switch (spot) {
    case Spot::top: return {x, text.top + 1};
    case Spot::bottom: return {x, text.bottom - 2};
    case Spot::middle: break;
  }
  return {x, (text.top + text.bottom) / 2};
}

bool pressAndStartDrag(HWND tree, HTREEITEM item) {
  const POINT start = spotOf(tree, item, Spot::middle);
  pointerTo(tree, start);
  // The tree view's drag detection reads the queue after the button goes down: a move waiting
  // there, farther away than the drag distance, starts the drag.
  const int away = GetSystemMetrics(SM_CYDRAG) + 2;
  // Posted before the press, because the send below returns only after the drag detection has run.
  PostMessageW(tree, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(start.x, start.y + away));
  SendMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(start.x, start.y));
  MSG stale{};
  // Moves left in the queue would otherwise reach the tree later, with outdated positions.
  while (PeekMessageW(&stale, tree, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) {
  }
  return GetCapture() == panelOf(tree);
}

LRESULT sendBeginDrag(HWND tree, HTREEITEM item, POINT clientPoint) {
  NMTREEVIEWW drag{};
  drag.hdr.hwndFrom = tree;
  drag.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(tree));
  drag.hdr.code = TVN_BEGINDRAGW;
  drag.action = 0;
  drag.itemNew.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
  drag.itemNew.hItem = item;
  drag.itemNew.stateMask = 0xFFFF;
  TVITEMW read{};
  read.mask = TVIF_PARAM | TVIF_STATE;
  read.hItem = item;
  read.stateMask = 0xFFFF;
  // Gives the notification the item's real state and lParam.
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read));
  drag.itemNew.state = read.state;
  drag.itemNew.lParam = read.lParam;
  drag.ptDrag = clientPoint;
  return SendMessageW(panelOf(tree), WM_NOTIFY, drag.hdr.idFrom, reinterpret_cast<LPARAM>(&drag));
}

void moveTo(HWND tree, POINT clientPoint) {
  pointerTo(tree, clientPoint);
  SendMessageW(panelOf(tree), WM_MOUSEMOVE, MK_LBUTTON, panelPoint(tree, clientPoint));
}

void moveOnto(HWND tree, HTREEITEM item, Spot spot) { moveTo(tree, spotOf(tree, item, spot)); }

void release(HWND tree) {
  POINT screen{};
  GetCursorPos(&screen);
  POINT client = screen;
  ScreenToClient(tree, &client);
  SendMessageW(panelOf(tree), WM_LBUTTONUP, 0, panelPoint(tree, client));
}

void releaseAt(HWND tree, POINT clientPoint) {
  pointerTo(tree, clientPoint);
  SendMessageW(panelOf(tree), WM_LBUTTONUP, 0, panelPoint(tree, clientPoint));
}

// True means only that the drag began, not that the drop changed anything.
bool dragAndDrop(HWND tree, HTREEITEM from, HTREEITEM to, Spot spot) {
  if (!pressAndStartDrag(tree, from)) return false;
  moveOnto(tree, to, spot);
  release(tree);
  return true;
}

}  // namespace quorvel::standin
