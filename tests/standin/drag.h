// A user's mouse on the panel's tree view: the button pressed on an item and moved until the
// tree view starts a drag, the pointer put over spots of items' rectangles (SetCursorPos, then
// the WM_MOUSEMOVE the panel gets while it holds the capture), and the button let go.
#pragma once

#include <windows.h>

#include <commctrl.h>

namespace quorvel::standin {

// Where on an item the pointer goes: the middle of its text, or near its top or bottom edge
// (beyond the 4 pixels around the middle that count as the item itself).
enum class Spot { middle, top, bottom };

// The item's text rectangle in tree-view client coordinates; empty when it is not shown.
RECT itemTextRect(HWND tree, HTREEITEM item);
POINT spotOf(HWND tree, HTREEITEM item, Spot spot);

// The button pressed on the middle of the item and the pointer moved beyond the drag distance,
// as the tree view's own drag detection sees it: the tree view sends TVN_BEGINDRAGW to the
// panel. False when the tree view started no drag (the panel never took the capture).
bool pressAndStartDrag(HWND tree, HTREEITEM item);
// The notification built as the tree view sends it, for a start point of one's own.
LRESULT sendBeginDrag(HWND tree, HTREEITEM item, POINT clientPoint);

// The pointer to a point in tree-view client coordinates (which may lie outside the tree), and
// the mouse move the panel receives there.
void moveTo(HWND tree, POINT clientPoint);
void moveOnto(HWND tree, HTREEITEM item, Spot spot);
// The button let go where the pointer is.
void release(HWND tree);
// The pointer put on a spot and the button let go there at once, with no move before it: a
// quick flick, or a busy editor whose queue merged the moves into the one that began the drag.
void releaseAt(HWND tree, POINT clientPoint);
// A whole drag: start on from, move over to's spot, let go.
bool dragAndDrop(HWND tree, HTREEITEM from, HTREEITEM to, Spot spot);

}  // namespace quorvel::standin
