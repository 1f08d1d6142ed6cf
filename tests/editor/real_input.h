// The user's own hands on the editor: keys and pointer sent as system input (SendInput), which
// the system delivers to whatever window has the keyboard focus or lies under the pointer, just
// as it delivers a user's; and where the editor's keyboard focus is.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <optional>
#include <string>

#include "editor_process.h"

namespace quorvel::editor {

// A key pressed and let go, with the modifiers held around it.
struct Modifiers {
  bool control = false;
  bool shift = false;
  bool alt = false;
};
void typeKey(WORD virtualKey, Modifiers held = {});
// Letters and digits, one key each.
void typeText(const std::string& text);

// The pointer put on a screen point (with a zero move, so that the window under it hears of it),
// and a click of the left or right button there.
void pointerTo(POINT at);
void clickAt(POINT at, bool right = false);

// An item's label and its middle in screen coordinates, asked for in the editor's memory.
std::optional<RECT> itemLabel(const RunningEditor& editor, HWND tree, HTREEITEM item);
std::optional<POINT> itemLabelMiddle(const RunningEditor& editor, HWND tree, HTREEITEM item);
// The item's whole row in screen coordinates.
std::optional<RECT> itemRow(const RunningEditor& editor, HWND tree, HTREEITEM item);

// The window with the keyboard focus in the editor's thread, null when none.
HWND editorFocus(const RunningEditor& editor);
std::wstring windowClass(HWND window);
// The popup menu the editor's thread shows (a visible window of the menu class), null when none.
HWND shownPopupMenu(const RunningEditor& editor);

}  // namespace quorvel::editor
