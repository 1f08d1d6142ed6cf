// Drag and drop in the panel's tree view: the state of a drag and the insertion line drawn
// between items. Only the files of the panel include this.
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
  // Files from another program are over the tree: dropTarget and line show where they would go.
  bool filesOver = false;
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

// Files dragged from another program over the tree, the pointer at a point of the screen: the
// same drop highlight and insertion line as an entry's drag shows there. Then clearing it all
// when they leave the tree or are dropped.
void showFilesOverTree(HWND tree, POINT screenPoint);
void clearFilesOverTree(HWND tree);

// The drag ends without a drop: line, drag image, drop highlight, capture and state go.
void cancelDrag(HWND panel);

// The timer that scrolls the tree and opens folders while a drag runs.
inline constexpr UINT_PTR dragTimerId = 0x5154;
inline constexpr UINT dragTimerPeriod = 60;     // milliseconds
inline constexpr DWORD hoverExpandDelay = 800;  // milliseconds
void onDragTimer(HWND panel);

}  // namespace quorvel
