// Drag and drop in the panel's tree view: the state of a drag, the insertion line drawn between
// items, and the moves a drop or a key runs. Only the files of the panel include this.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <functional>

#include "model/moves.h"
#include "panel/drop_rules.h"

namespace quorvel {

// The line currently drawn on the tree view, if any.
struct InsertionLine {
  HTREEITEM item = nullptr;
  bool above = false;
  RECT text{};  // the item's text rectangle, tree-view client coordinates
  bool visible = false;
  int y = 0;  // the bar's top: the edge minus 2
  int left = 0;
  int right = 0;
};

struct DragState {
  bool isDragging = false;
  HIMAGELIST dragImage = nullptr;
  HTREEITEM draggedItem = nullptr;
  HTREEITEM dropTarget = nullptr;
  InsertionLine line;
  // A collapsed folder the pointer rests on the middle of, and since when (GetTickCount).
  HTREEITEM hoverFolder = nullptr;
  DWORD hoverSince = 0;
};

extern DragState dragState;

// Every paint of the line goes through here as well, so a test can follow what is drawn,
// erased and invalidated without reading the screen back.
struct LinePaint {
  enum Kind { draw, erase, invalidate, clearLingering } kind;
  RECT rect;
  COLORREF colour;
};
using LinePaintObserver = std::function<void(const LinePaint&)>;
void setLinePaintObserver(LinePaintObserver observer);

// Takes the visible line away (erase rectangle widened at the right end or not) and clears the
// record.
void eraseInsertionLine(HWND tree, bool widenRight);

// The drag ends without a drop: line, drag image, drop highlight, capture and state go.
void cancelDrag(HWND panel);

// The timer that scrolls the tree and opens folders while a drag runs.
inline constexpr UINT_PTR dragTimerId = 0x5154;
inline constexpr UINT dragTimerPeriod = 60;     // milliseconds
inline constexpr DWORD hoverExpandDelay = 800;  // milliseconds
void onDragTimer(HWND panel);

// The drop handler of WM_LBUTTONUP.
INT_PTR dropDraggedItem(HWND panel);

// Runs one move of the model and brings the tree view along: the moved node's item (or item
// subtree) is built again in its new place, the selection stays where it was, then the check,
// the report of a broken tree and its repair. A stale order restores the tree taken before and
// builds the items again, then lets the error reach the user. from/to go to the report; a
// userEdit becomes a step of the undo history, acting on the node with order subject (from when
// -1): the one the user moved, which an undo or a redo selects again.
void runMove(HWND panel, const std::function<MovePlan()>& move, std::int32_t from,
             std::int32_t to, bool save, bool userEdit = true, std::int32_t subject = -1);

// After any restructuring of the model: the lists sorted, the check, the report of a broken
// tree (before is the tree as the user had it) and its repair, then the save when asked.
void checkAndSaveTree(const Coffer& before, std::int32_t from, std::int32_t to, bool save);

// Alt+Up and Alt+Down on the tree view's selection.
void moveSelectionAmongSiblings(HWND panel, bool down);

}  // namespace quorvel
