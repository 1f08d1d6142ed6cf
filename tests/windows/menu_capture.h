// Reads the popup menu the plugin shows, while it is open, as a user sees it: every item's id,
// label and state, submenus included; then closes it, or picks an item the way a click does
// (the menu ends and its owner gets the WM_COMMAND).
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvel::menutest {

struct ShownMenuItem {
  int id = 0;
  std::wstring label;  // empty for a separator
  bool separator = false;
  bool disabled = false;  // MF_DISABLED or MF_GRAYED
  bool checked = false;
  std::vector<ShownMenuItem> submenu;
};

// "label [id]" per item, "-" per separator, submenus indented, "(off)" and "(checked)" marks.
std::vector<std::string> describeMenu(const std::vector<ShownMenuItem>& items, int depth = 0);

class MenuCapture {
 public:
  // The next popup menu of this thread is read and closed; with `choose`, the item of that id
  // is then sent to owner as a click on it would.
  explicit MenuCapture(HWND owner = nullptr, std::optional<int> choose = std::nullopt);
  ~MenuCapture();
  MenuCapture(const MenuCapture&) = delete;
  MenuCapture& operator=(const MenuCapture&) = delete;

  bool shown() const { return shown_; }
  // The menu's window on the screen, as it was shown.
  RECT where() const { return where_; }
  const std::vector<ShownMenuItem>& items() const { return items_; }

 private:
  static void CALLBACK onTimer(HWND, UINT, UINT_PTR, DWORD);
  void capture(HMENU menu);

  HWND owner_;
  std::optional<int> choose_;
  UINT_PTR timer_ = 0;
  bool shown_ = false;
  RECT where_{};
  std::vector<ShownMenuItem> items_;
};

}  // namespace quorvel::menutest
