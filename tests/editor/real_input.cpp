/*
 * Drives the editor from the test's process by putting single key and mouse events into the
 * system's input queue, with a pause after each. Keys and clicks are built from these events, so
 * they land wherever focus and pointer are; the caller brings the editor to the front first. The
 * queries go the other way: item rectangles come back through a block in the editor's memory,
 * focus and menus through its thread id.
 */
#include "real_input.h"

#include <cstring>
#include <thread>
#include <vector>

namespace quorvel::editor {
namespace {

// Long enough for the editor's thread to take each event before the next one comes.
constexpr Milliseconds settle(60);

void keyEvent(WORD virtualKey, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof input);
  std::this_thread::sleep_for(settle);
}

void mouseEvent(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof input);
  std::this_thread::sleep_for(settle);
}

std::optional<RECT> itemRect(const RunningEditor& editor, HWND tree, HTREEITEM item, bool labelOnly) {
  RemoteBlock block(editor.process(), sizeof(RECT));
  RECT rect{};
  // TVM_GETITEMRECT reads the item's handle from the start of the RECT it will fill, so the handle
  // goes in before the block is written.
  std::memcpy(&rect, &item, sizeof(item));
  if (!block.write(&rect, sizeof rect) ||
      !SendMessageW(tree, TVM_GETITEMRECT, labelOnly ? TRUE : FALSE, block.address()) ||
      !block.read(&rect, sizeof rect)) {
    // The message also fails for an item that is not visible, such as one inside a collapsed
    // folder.
    return std::nullopt;
  }
  // The rectangle is in the tree's client coordinates; as two points, both corners become screen
  // coordinates.
  MapWindowPoints(tree, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

}  // namespace

void typeKey(WORD virtualKey, Modifiers held) {
  std::vector<WORD> modifiers;
  if (held.control) modifiers.push_back(VK_CONTROL);
  if (held.shift) modifiers.push_back(VK_SHIFT);
  if (held.alt) modifiers.push_back(VK_MENU);
  for (WORD modifier : modifiers) keyEvent(modifier, false);
  keyEvent(virtualKey, false);
  keyEvent(virtualKey, true);
  // Released in reverse: Ctrl and Shift go down in that order, and Shift comes up before Ctrl.
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) keyEvent(*it, true);
}

void typeText(const std::string& text) {
  // LOBYTE keeps the virtual key and drops the shift state, so "A" and "a" press the same key.
  for (char c : text) typeKey(static_cast<WORD>(LOBYTE(VkKeyScanW(static_cast<wchar_t>(c)))));
}

void pointerTo(POINT at) {
  SetCursorPos(at.x, at.y);
  mouseEvent(MOUSEEVENTF_MOVE);  // a zero move: the system tells the window under the pointer
}

void clickAt(POINT at, bool right) {
  pointerTo(at);
  mouseEvent(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
  mouseEvent(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
}

std::optional<RECT> itemLabel(const RunningEditor& editor, HWND tree, HTREEITEM item) {
  return itemRect(editor, tree, item, true);
}

std::optional<POINT> itemLabelMiddle(const RunningEditor& editor, HWND tree, HTREEITEM item) {
  const std::optional<RECT> label = itemRect(editor, tree, item, true);
  if (!label) return std::nullopt;
  return POINT{(label->left + label->right) / 2, (label->top + label->bottom) / 2};
}

std::optional<RECT> itemRow(const RunningEditor& editor, HWND tree, HTREEITEM item) {
  return itemRect(editor, tree, item, false);
}

HWND editorFocus(const RunningEditor& editor) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(editor.threadId(), &info)) return nullptr;
  return info.hwndFocus;
}

std::wstring windowClass(HWND window) {
  wchar_t name[128] = {};
  GetClassNameW(window, name, 128);
  return name;
}

HWND shownPopupMenu(const RunningEditor& editor) {
  HWND found = nullptr;
  EnumThreadWindows(
      editor.threadId(),
      [](HWND window, LPARAM data) -> BOOL {
        // The callback captures nothing, as the system takes a plain function pointer; the result
        // travels through the LPARAM.
        if (windowClass(window) == L"#32768" && IsWindowVisible(window)) {
          *reinterpret_cast<HWND*>(data) = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

}  // namespace quorvel::editor
