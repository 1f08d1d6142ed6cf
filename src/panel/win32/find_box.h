// The find box: an edit control at the top of the panel, above the tree, open while the user
// looks for an entry by name. Typing selects the first entry whose name holds the text, opening
// the folders above it, without activating its document and with the keyboard left in the box;
// Enter and F3 go on to the next match (with Shift to the previous one), Ctrl+Enter opens a
// found document, Esc closes the box and gives the tree the keyboard on the last match. While it
// is open the matching rows are drawn highlighted. The tree itself is only read: no item is
// hidden, taken away or made anew.
#pragma once

#include <windows.h>

namespace quorvel {

// Made hidden with the panel, before the editor themes the panel's controls.
void createFindBox(HWND panel);
// Once the editor has themed the panel: the box's colours while nothing matches come from the
// panel, in the editor's dark mode too.
void putFindBoxColoursInFront(HWND panel);

// Ctrl+F in the tree and the panel menu's "Find...": shows the box (the tree gives up the room
// it needs) with its text selected, and gives it the keyboard.
void openFindBox();
bool findBoxIsOpen();

// The height the box takes from the top of the panel, 0 while it is closed; and the box placed
// there across the given width.
int findBoxHeight();
void placeFindBox(int width);

// F3 and Shift+F3 in the tree while the box is open; false while it is closed.
bool findAgainFromTree(bool backward);

// The painting of the tree: the matches asked for once at the start of a paint, then each row.
void noteFoundRowsForPaint();
bool isFoundRow(LPARAM itemData);

// The panel's WM_COMMAND from the box (its text changed); false for any other control.
bool onFindBoxCommand(WPARAM wParam, LPARAM lParam);
// WM_CTLCOLOREDIT for the box: its colours and brush, or null for another control.
HBRUSH findBoxBrush(HWND control, HDC dc);

// The tree view's font changed: the box takes it, and its height follows.
void applyFindBoxFont();

}  // namespace quorvel
