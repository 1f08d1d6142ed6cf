// The drag itself: its start from the tree view, the drop highlight and the insertion line that
// follow the pointer, the scrolling and folder opening while the pointer rests, and the ends of
// a drag that has no drop (Esc, a lost capture).
#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include "host/log.h"
#include "model/tree.h"
#include "panel/win32/drag_drop.h"
#include "panel/win32/drag_state.h"
#include "panel/win32/drag_handlers.h"
#include "panel/win32/panel_state.h"
#include "panel/win32/tree_items.h"
#include "storage/storage.h"

namespace quorvel {

// The one record of the running drag. The handlers here and the drop in drag_drop.cpp both read
// and change it, so the order in which its fields are cleared matters across both.
DragState dragState;

namespace {

LinePaintObserver linePaintObserver;

// Called after the painting it reports, with the rectangle and colour used; without an observer it
// does nothing.
void tellObserver(LinePaint::Kind kind, const RECT& rect, COLORREF colour) {
  if (linePaintObserver) linePaintObserver(LinePaint{kind, rect, colour});
}

// The tree view answers CLR_DEFAULT until the panel gives it colours; then the system's.
COLORREF treeColour(HWND tree, UINT message, int systemColour) {
  const auto colour = static_cast<COLORREF>(SendMessageW(tree, message, 0, 0));
  return colour == CLR_DEFAULT ? GetSysColor(systemColour) : colour;
}
COLORREF textColour(HWND tree) { return treeColour(tree, TVM_GETTEXTCOLOR, COLOR_WINDOWTEXT); }
COLORREF backgroundColour(HWND tree) { return treeColour(tree, TVM_GETBKCOLOR, COLOR_WINDOW); }

// A solid rectangle with a one-pixel outline of the same colour, straight onto the tree view.
void paintBox(HWND tree, const RECT& box, COLORREF colour) {
  // This paints outside WM_PAINT, so the tree view knows nothing of these pixels and its next
  // paint of the area covers them.
  HDC dc = GetDC(tree);
  if (dc == nullptr) return;
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HBRUSH brush = CreateSolidBrush(colour);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  // Rectangle leaves out the right and bottom edges: a box from y 10 to 14 fills rows 10 to 13.
  Rectangle(dc, box.left, box.top, box.right, box.bottom);
  // The old objects go back first, since a pen or brush must not be deleted while it is selected
  // into a device context.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
  ReleaseDC(tree, dc);
}

RECT toRect(const Box& box) { return {box.left, box.top, box.right, box.bottom}; }
Box toBox(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

// Gives the rectangle of the item's text alone, in client coordinates. On false, as for an item
// inside a collapsed folder, rect may still hold the bytes of the handle and must not be used.
bool textRect(HWND tree, HTREEITEM item, RECT& rect) {
  std::memcpy(&rect, &item, sizeof(item));  // the message takes the item in the rectangle
  return SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)) != FALSE;
}

void invalidateRow(HWND tree, HTREEITEM item) {
  RECT row{};
  std::memcpy(&row, &item, sizeof(item));
  if (item != nullptr && SendMessageW(tree, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&row))) {
    InvalidateRect(tree, &row, FALSE);
  }
}

// The rows paint the drag's target from dragState.dropTarget. The tree view is told too; Wine's
// refuses it for the selected item and keeps the old one, which is then taken away rather than
// left to pass for the target.
void setDropHighlight(HWND tree, HTREEITEM item) {
  const auto before = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_DROPHILITE, 0));
  SendMessageW(tree, TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(item));
  if (item != nullptr &&
      SendMessageW(tree, TVM_GETNEXTITEM, TVGN_DROPHILITE, 0) != reinterpret_cast<LRESULT>(item)) {
    SendMessageW(tree, TVM_SELECTITEM, TVGN_DROPHILITE, 0);
  }
  invalidateRow(tree, before);
  invalidateRow(tree, item);
}

// Records where the bar was painted, because erasing works from these coordinates. The bar's
// bottom is not kept: the erasing code takes it as y + 4, so a change of the bar's height has to
// be made there too.
void drawInsertionLine(HWND tree, HTREEITEM item, const RECT& text, LineEdge edge) {
  const Box bar = insertionBar(toBox(text), edge);
  const COLORREF colour = textColour(tree);
  paintBox(tree, toRect(bar), colour);
  tellObserver(LinePaint::draw, toRect(bar), colour);
  InsertionLine& line = dragState.line;
  line.item = item;
  line.above = edge == LineEdge::above;
  line.text = text;
  line.visible = true;
  line.y = bar.top;
  line.left = bar.left;
  line.right = bar.right;
}

bool isCollapsedFolderWithChildren(HWND tree, HTREEITEM item) {
  if (!isFolderImage(readItem(tree, item).image)) return false;
  const auto state = static_cast<UINT>(
      SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED));
  const bool hasChild = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD,
                                     reinterpret_cast<LPARAM>(item)) != 0;
  return (state & TVIS_EXPANDED) == 0 && hasChild;
}

// The clock starts again only when the folder changes, so small movements over the same folder do
// not delay its opening. A null folder ends the wait.
void restHover(HTREEITEM folder) {
  if (folder == dragState.hoverFolder) return;
  dragState.hoverFolder = folder;
  dragState.hoverSince = GetTickCount();
}

// The drop highlight and the insertion line for the pointer at a point of the tree's client
// area. excluded is the dragged entry, which is no target of its own drop; withImage: the drag
// image is on the screen and must hide while the rows under it change. Answers the item under
// the pointer and whether the pointer rests on its middle.
struct PointedItem {
  HTREEITEM item = nullptr;
  bool onMiddle = false;
};
PointedItem followPointer(HWND tree, POINT pt, HTREEITEM excluded, bool withImage) {
  InsertionLine& line = dragState.line;
  TVHITTESTINFO hit{};
  hit.pt = pt;
  auto item = reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  RECT client{};
  GetClientRect(tree, &client);
  const bool inside = pt.x >= 0 && pt.x < client.right && pt.y >= 0 && pt.y < client.bottom;
  const bool onOther = item != nullptr && item != excluded;

  const HTREEITEM target = onOther ? item : nullptr;
  LineEdge wanted = LineEdge::none;
  RECT text{};
  if (onOther && inside && textRect(tree, item, text)) wanted = lineEdgeAt(pt.y, toBox(text));
  const bool lineStays = line.visible && wanted != LineEdge::none && line.item == item &&
                         line.above == (wanted == LineEdge::above);
  const bool changes = target != dragState.dropTarget || (line.visible && !lineStays) ||
                       (wanted != LineEdge::none && !lineStays);
  if (changes && withImage) ImageList_DragShowNolock(FALSE);
  if (target != dragState.dropTarget) {
    dragState.dropTarget = target;
    setDropHighlight(tree, target);
    // Painted now, not at the next WM_PAINT, which would cover the line drawn below.
    UpdateWindow(tree);
  }
  if (line.visible && !lineStays) eraseInsertionLine(tree, false);
  if (wanted != LineEdge::none && !lineStays) drawInsertionLine(tree, item, text, wanted);
  if (changes && withImage) ImageList_DragShowNolock(TRUE);
  return {item, onOther && inside && wanted == LineEdge::none};
}

// The drop highlight and the insertion line for the pointer at a point of the screen, while the
// panel holds the capture.
INT_PTR showDragTargetAt(HWND tree, POINT cursor) {
  InsertionLine& line = dragState.line;
  if (!dragState.isDragging || dragState.dragImage == nullptr) {
    if (line.visible) {
      writeDebugOutput("Not dragging - clearing lingering line\n");
      const RECT rest{line.left, line.y, line.right, line.y + 4};
      const COLORREF colour = backgroundColour(tree);
      paintBox(tree, rest, colour);
      tellObserver(LinePaint::clearLingering, rest, colour);
      line = InsertionLine{};
    }
    return FALSE;
  }
  ImageList_DragMove(cursor.x, cursor.y);
  POINT pt = cursor;
  ScreenToClient(tree, &pt);
  const PointedItem pointed = followPointer(tree, pt, dragState.draggedItem, true);
  restHover(pointed.onMiddle && isCollapsedFolderWithChildren(tree, pointed.item) ? pointed.item
                                                                                  : nullptr);
  return TRUE;
}

// WM_MOUSEMOVE of the panel while it holds the capture.
INT_PTR onDragMouseMove(HWND tree) {
  POINT cursor{};
  GetCursorPos(&cursor);
  return showDragTargetAt(tree, cursor);
}

// The button can go up before the panel has seen a move over the target: a quick flick, or a
// busy editor whose queue merged the moves into the one that started the drag. The target is
// taken where the button went up, not where the last move was.
INT_PTR onDragButtonUp(HWND panel, HWND tree, LPARAM panelPoint) {
  if (dragState.isDragging) {
    POINT release{GET_X_LPARAM(panelPoint), GET_Y_LPARAM(panelPoint)};
    ClientToScreen(panel, &release);
    showDragTargetAt(tree, release);
  }
  return dropDraggedItem(panel);
}

INT_PTR onCancelMode(HWND tree) {
  if (!dragState.line.visible) return FALSE;
  writeDebugOutput("WM_CANCELMODE\n");
  eraseInsertionLine(tree, true);
  return TRUE;
}

// Scrolling moves the drawn line with the items; it is taken away first and drawn again by the
// feedback that follows.
// The rows and the line again for the pointer where it is now, after the rows moved under it.
void followPointerAgain(HWND tree) {
  if (dragState.isDragging) {
    onDragMouseMove(tree);
    return;
  }
  POINT cursor{};
  GetCursorPos(&cursor);
  showFilesOverTree(tree, cursor);
}

void scrollWhileDragging(HWND tree, WPARAM direction) {
  ImageList_DragShowNolock(FALSE);
  if (dragState.line.visible) eraseInsertionLine(tree, true);
  SendMessageW(tree, WM_VSCROLL, direction, 0);
  UpdateWindow(tree);
  ImageList_DragShowNolock(TRUE);
  followPointerAgain(tree);
}

}  // namespace

void setLinePaintObserver(LinePaintObserver observer) { linePaintObserver = std::move(observer); }

void eraseInsertionLine(HWND tree, bool widenRight) {
  InsertionLine& line = dragState.line;
  if (!line.visible) return;
  const Box bar{line.left, line.y, line.right, line.y + 4};
  const RECT erase = toRect(lineEraseBox(bar, widenRight));
  const COLORREF colour = backgroundColour(tree);
  paintBox(tree, erase, colour);
  tellObserver(LinePaint::erase, erase, colour);
  // The background fill may have covered parts of items, so the area is handed back to the tree
  // view to repaint. UpdateWindow makes that happen at once; a later WM_PAINT would wipe out a
  // line drawn in the meantime.
  InvalidateRect(tree, &erase, FALSE);
  tellObserver(LinePaint::invalidate, erase, colour);
  UpdateWindow(tree);
  line = InsertionLine{};
}

// Forgets the record without touching the screen, unlike eraseInsertionLine.
void resetInsertionLine() { dragState.line = InsertionLine{}; }

void showFilesOverTree(HWND tree, POINT screenPoint) {
  if (dragState.isDragging) return;  // an entry's own drag draws its feedback itself
  if (!dragState.filesOver) {
    dragState.filesOver = true;
    dragState.hoverFolder = nullptr;
    // The selected and the hot row lose their look while the files are over the tree.
    InvalidateRect(tree, nullptr, FALSE);
    // The same timer as an entry's drag: the tree scrolls at its edges and a folder the pointer
    // rests on opens, between the drag source's reports too.
    if (treePanel.window != nullptr) SetTimer(treePanel.window, dragTimerId, dragTimerPeriod, nullptr);
  }
  POINT pt = screenPoint;
  ScreenToClient(tree, &pt);
  const PointedItem pointed = followPointer(tree, pt, nullptr, false);
  restHover(pointed.onMiddle && isCollapsedFolderWithChildren(tree, pointed.item) ? pointed.item
                                                                                  : nullptr);
}

void clearFilesOverTree(HWND tree) {
  if (!dragState.filesOver) return;
  dragState.filesOver = false;
  dragState.hoverFolder = nullptr;
  if (treePanel.window != nullptr) KillTimer(treePanel.window, dragTimerId);
  if (dragState.line.visible) eraseInsertionLine(tree, true);
  dragState.dropTarget = nullptr;
  setDropHighlight(tree, nullptr);
  InvalidateRect(tree, nullptr, FALSE);  // the selected row shows as selected again
  UpdateWindow(tree);
}

INT_PTR onTreeBeginDrag(HWND panel, const NMTREEVIEWW& drag) {
  std::fputs("TVN_BEGINDRAG\n", stdout);
  std::fflush(stdout);
  HWND tree = drag.hdr.hwndFrom;
  dragState.draggedItem = drag.itemNew.hItem;
  auto image = reinterpret_cast<HIMAGELIST>(
      SendMessageW(tree, TVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(drag.itemNew.hItem)));
  dragState.dragImage = image;
  if (image == nullptr) return FALSE;
  POINT start = drag.ptDrag;
  ClientToScreen(tree, &start);
  ImageList_BeginDrag(image, 0, 0, 0);
  ImageList_DragEnter(nullptr, start.x, start.y);
  // The tree view takes no focus for a press that becomes a drag: with the keyboard left in the
  // editor, Esc would go to the document instead of ending the drag.
  SetFocus(tree);
  SetCapture(panel);
  dragState.isDragging = true;
  // The selected and the hot row lose their look for the drag's time.
  InvalidateRect(tree, nullptr, FALSE);
  dragState.hoverFolder = nullptr;
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof(track);
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = tree;
  TrackMouseEvent(&track);
  SetTimer(panel, dragTimerId, dragTimerPeriod, nullptr);
  return TRUE;
}

void cancelDrag(HWND panel) {
  HWND tree = treePanel.tree;
  const bool wasDragging = dragState.isDragging;
  // Cleared first: giving the capture back sends WM_CAPTURECHANGED, which must find no drag.
  dragState.isDragging = false;
  KillTimer(panel, dragTimerId);
  if (tree != nullptr && dragState.line.visible) eraseInsertionLine(tree, true);
  if (dragState.dragImage != nullptr) {
    ImageList_EndDrag();
    ImageList_Destroy(dragState.dragImage);
    dragState.dragImage = nullptr;
  }
  if (tree != nullptr) {
    setDropHighlight(tree, nullptr);
    InvalidateRect(tree, nullptr, FALSE);  // the selected row shows as selected again
  }
  if (wasDragging && GetCapture() == panel) ReleaseCapture();
  dragState.draggedItem = nullptr;
  dragState.dropTarget = nullptr;
  dragState.hoverFolder = nullptr;
}

void onDragTimer(HWND panel) {
  HWND tree = treePanel.tree;
  if ((!dragState.isDragging && !dragState.filesOver) || tree == nullptr) {
    KillTimer(panel, dragTimerId);
    return;
  }
  POINT pt{};
  GetCursorPos(&pt);
  ScreenToClient(tree, &pt);
  RECT client{};
  GetClientRect(tree, &client);
  const int band = static_cast<int>(SendMessageW(tree, TVM_GETITEMHEIGHT, 0, 0));
  if (pt.x >= 0 && pt.x < client.right && pt.y >= 0 && pt.y < client.bottom) {
    if (pt.y < band) {
      scrollWhileDragging(tree, SB_LINEUP);
    } else if (pt.y >= client.bottom - band) {
      scrollWhileDragging(tree, SB_LINEDOWN);
    }
  }
  HTREEITEM folder = dragState.hoverFolder;
  if (folder == nullptr || GetTickCount() - dragState.hoverSince < hoverExpandDelay) return;
  dragState.hoverFolder = nullptr;
  ImageList_DragShowNolock(FALSE);
  if (dragState.line.visible) eraseInsertionLine(tree, true);
  SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(folder));
  // The tree view tells nothing of an expansion it was asked for; the model keeps it, and the
  // storage file too, since a drag that ends with Esc saves nothing of its own.
  if (Coffer* opened = findFolderByOrder(vData.rootCoffer, itemOrder(folder))) {
    opened->isExpanded = true;
    saveTree();
  }
  UpdateWindow(tree);
  ImageList_DragShowNolock(TRUE);
}

INT_PTR onPanelDragMessage(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND tree = treePanel.tree;
  if (tree == nullptr) return FALSE;
  switch (message) {
    case WM_MOUSEMOVE: return onDragMouseMove(tree);
    case WM_LBUTTONUP: return onDragButtonUp(panel, tree, lParam);
    case WM_CANCELMODE: return onCancelMode(tree);
    case WM_CAPTURECHANGED:
      if (!dragState.isDragging) return FALSE;
      cancelDrag(panel);
      return TRUE;
    case WM_TIMER:
      if (wParam != dragTimerId) return FALSE;
      onDragTimer(panel);
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace quorvel
