/*
 * Reads an open popup menu by polling: a timer looks for the menu's window on its own thread, asks
 * that window for the menu handle and copies the entries. Opening a popup menu blocks the caller
 * in the menu's modal loop, and that same loop dispatches the timer, so a capture must exist
 * before the menu opens. A file-level pointer links the callback to the capture, which allows one
 * live capture at a time.
 */
#include "menu_capture.h"

#include "host/win32/text.h"

namespace quorvel::menutest {
namespace {

constexpr UINT getMenuHandle = 0x01E1;  // MN_GETHMENU
MenuCapture* active = nullptr;

// A submenu's entry gets id 0 and its children are read recursively. The info structure is rebuilt
// for each entry because GetMenuItemInfoW overwrites cch with the label's length.
std::vector<ShownMenuItem> readMenu(HMENU menu) {
  std::vector<ShownMenuItem> items;
  const int count = GetMenuItemCount(menu);
  for (int position = 0; position < count; ++position) {
    wchar_t text[256] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE | MIIM_SUBMENU | MIIM_FTYPE;
    info.dwTypeData = text;
    info.cch = 256;
    GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info);
    ShownMenuItem item;
    item.separator = (info.fType & MFT_SEPARATOR) != 0;
    item.id = info.hSubMenu != nullptr ? 0 : static_cast<int>(info.wID);
    item.label = text;
    item.disabled = (GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION) & (MF_DISABLED | MF_GRAYED)) != 0;
    item.checked = (info.fState & MFS_CHECKED) != 0;
    if (info.hSubMenu != nullptr) item.submenu = readMenu(info.hSubMenu);
    items.push_back(std::move(item));
  }
  return items;
}

BOOL CALLBACK findPopup(HWND window, LPARAM found) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (std::wstring(name) == L"#32768" && IsWindowVisible(window)) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

std::vector<std::string> describeMenu(const std::vector<ShownMenuItem>& items, int depth) {
  std::vector<std::string> lines;
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  for (const ShownMenuItem& item : items) {
    if (item.separator) {
      lines.push_back(indent + "-");
      continue;
    }
    std::string line = indent + toUtf8(item.label);
    if (item.submenu.empty()) line += " [" + std::to_string(item.id) + "]";
    if (item.disabled) line += " (off)";
    if (item.checked) line += " (checked)";
    lines.push_back(line);
    for (const std::string& inner : describeMenu(item.submenu, depth + 1)) lines.push_back(inner);
  }
  return lines;
}

MenuCapture::MenuCapture(HWND owner, std::optional<int> choose) : owner_(owner), choose_(choose) {
  active = this;
  timer_ = SetTimer(nullptr, 0, 20, &MenuCapture::onTimer);
}

MenuCapture::~MenuCapture() {
  if (timer_ != 0) KillTimer(nullptr, timer_);
  active = nullptr;
}

void CALLBACK MenuCapture::onTimer(HWND, UINT, UINT_PTR, DWORD) {
  // The timer keeps ticking until the destructor, so shown_ keeps a later menu from replacing the
  // first one's items.
  if (active == nullptr || active->shown_) return;
  HWND popup = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &findPopup, reinterpret_cast<LPARAM>(&popup));
  if (popup == nullptr) return;
  const auto menu = reinterpret_cast<HMENU>(SendMessageW(popup, getMenuHandle, 0, 0));
  if (menu == nullptr) return;
  GetWindowRect(popup, &active->where_);
  active->capture(menu);
}

void MenuCapture::capture(HMENU menu) {
  shown_ = true;
  items_ = readMenu(menu);
  // The entries are copied before the menu ends. The chosen command is posted, not sent, so it
  // waits in the queue until the menu's loop has gone.
  EndMenu();
  if (choose_ && owner_ != nullptr) PostMessageW(owner_, WM_COMMAND, MAKEWPARAM(*choose_, 0), 0);
}

}  // namespace quorvel::menutest
