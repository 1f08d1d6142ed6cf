// Helpers of the panel tests: the stored tree and the session file a test starts from, and the
// items the panel's tree view shows, read back the way a user sees them.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/win32/text.h"
#include "resources/resource_ids.h"
#include "standin.h"
#include "stored_files.h"

namespace quorvel::paneltest {

using nlohmann::json;

using standin::lastComponent;
using standin::SessionDocument;
using standin::sessionXml;
using standin::storedFile;
using standin::storedFolder;
using standin::storedRoot;
using standin::xmlEscaped;

// An item of the tree view as the user sees it, in the order shown from top to bottom.
struct ShownItem {
  HTREEITEM item = nullptr;
  std::wstring text;
  int image = -1;
  int stateImage = 0;
  LPARAM data = 0;
  int depth = 0;
  bool expanded = false;
};

inline HWND treeOf(const standin::Host& host) {
  HWND panel = host.panel();
  return panel != nullptr ? GetDlgItem(panel, IDC_TREE_VIEW) : nullptr;
}

inline ShownItem readShownItem(HWND tree, HTREEITEM handle, int depth) {
  wchar_t text[512] = {};
  TVITEMW item{};
  item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_PARAM | TVIF_STATE;
  item.hItem = handle;
  item.pszText = text;
  item.cchTextMax = 512;
  item.stateMask = TVIS_STATEIMAGEMASK | TVIS_EXPANDED;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  ShownItem shown;
  shown.item = handle;
  shown.text = text;
  shown.image = item.iImage;
  shown.stateImage = static_cast<int>((item.state & TVIS_STATEIMAGEMASK) >> 12);
  shown.data = item.lParam;
  shown.depth = depth;
  shown.expanded = (item.state & TVIS_EXPANDED) != 0;
  return shown;
}

inline void collectItems(HWND tree, HTREEITEM parent, int depth, std::vector<ShownItem>& out) {
  auto child = reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(parent)));
  while (child != nullptr) {
    out.push_back(readShownItem(tree, child, depth));
    collectItems(tree, child, depth + 1, out);
    child = reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(child)));
  }
}

// Every item, folders' contents included whether expanded or not, in pre-order.
inline std::vector<ShownItem> shownItems(HWND tree) {
  std::vector<ShownItem> items;
  if (tree != nullptr) collectItems(tree, TVI_ROOT, 0, items);
  return items;
}

inline const ShownItem* findShown(const std::vector<ShownItem>& items, const std::wstring& text) {
  for (const ShownItem& item : items) {
    if (item.text == text) return &item;
  }
  return nullptr;
}

// "text@depth" for each item, so a whole tree compares in one assertion.
inline std::vector<std::string> outline(const std::vector<ShownItem>& items) {
  std::vector<std::string> lines;
  for (const ShownItem& item : items) {
    lines.push_back(std::string(static_cast<std::size_t>(item.depth) * 2, ' ') + toUtf8(item.text) +
                    " #" + std::to_string(item.data));
  }
  return lines;
}

// The outline line of the tree's selected item, "(none)" when nothing is selected.
inline std::string selectedOutlineLine(HWND tree) {
  const auto selected = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  const std::vector<ShownItem> items = shownItems(tree);
  const std::vector<std::string> lines = outline(items);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].item == selected) return lines[i];
  }
  return "(none)";
}

// The colour at the right end of each shown row, past its text, by the row's text: what tells a
// row drawn in the selected look from a plain one.
inline std::map<std::wstring, COLORREF> rowEndColours(HWND tree) {
  RECT client{};
  GetClientRect(tree, &client);
  UpdateWindow(tree);
  HDC dc = GetDC(tree);
  std::map<std::wstring, COLORREF> colours;
  for (const ShownItem& item : shownItems(tree)) {
    RECT row{};
    HTREEITEM handle = item.item;
    std::memcpy(&row, &handle, sizeof(handle));
    if (!SendMessageW(tree, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&row))) continue;
    colours[item.text] = GetPixel(dc, client.right - 2, (row.top + row.bottom) / 2);
  }
  ReleaseDC(tree, dc);
  return colours;
}

// The rows in the marked colour; every other row must be in the plain one.
inline std::vector<std::wstring> rowsIn(const std::map<std::wstring, COLORREF>& colours, COLORREF marked,
                                        COLORREF plain) {
  std::vector<std::wstring> rows;
  for (const auto& [text, colour] : colours) {
    if (colour == marked) {
      rows.push_back(text);
    } else {
      EXPECT_EQ(colour, plain) << toUtf8(text);
    }
  }
  return rows;
}

// The selection as a click on the item makes it (the tree view's own selection change).
inline void selectItem(HWND tree, HTREEITEM item) {
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}

// A click on the item's expand button, as the user's mouse makes it. The tree view tells its
// parent about the expansion only for such clicks (and keys), not for TVM_EXPAND sent again.
inline bool clickExpandButton(HWND tree, HTREEITEM item) {
  RECT row{};
  std::memcpy(&row, &item, sizeof(item));
  if (!SendMessageW(tree, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&row))) return false;
  const int y = (row.top + row.bottom) / 2;
  for (int x = row.left; x < row.right; ++x) {
    TVHITTESTINFO hit{};
    hit.pt = {x, y};
    SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    if (hit.hItem == item && (hit.flags & TVHT_ONITEMBUTTON) != 0) {
      SendMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
      SendMessageW(tree, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
      return true;
    }
  }
  return false;
}

inline json readJson(const std::string& text) { return json::parse(text, nullptr, false); }

// Modifier keys held down while a key is typed.
struct Held {
  bool control = false;
  bool shift = false;
  bool alt = false;
};

// A key as the keyboard sends it: its down and its up each go to the window that has the focus at
// that moment, through the editor's message loop (whose TranslateMessage makes its character),
// with the modifiers held as asked. Where a key lands is where the user's next key would.
inline void typeKey(standin::Host& host, WORD key, Held held = {}) {
  BYTE state[256] = {};
  GetKeyboardState(state);
  const BYTE saved[3] = {state[VK_CONTROL], state[VK_SHIFT], state[VK_MENU]};
  state[VK_CONTROL] = held.control ? 0x80 : 0;
  state[VK_SHIFT] = held.shift ? 0x80 : 0;
  state[VK_MENU] = held.alt ? 0x80 : 0;
  SetKeyboardState(state);
  const auto scan = static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
  // With Alt held the system sends the key as a system key, with the context bit set; F10 always
  // comes as a system key.
  const LPARAM context = held.alt ? 0x20000000 : 0;
  const bool system = held.alt || key == VK_F10;
  PostMessageW(GetFocus(), system ? WM_SYSKEYDOWN : WM_KEYDOWN, key, 1 | scan | context);
  host.pumpMessages();
  PostMessageW(GetFocus(), system ? WM_SYSKEYUP : WM_KEYUP, key,
               static_cast<LPARAM>(0xC0000001u) | scan | context);
  host.pumpMessages();
  state[VK_CONTROL] = saved[0];
  state[VK_SHIFT] = saved[1];
  state[VK_MENU] = saved[2];
  SetKeyboardState(state);
}

// Letters and digits typed one after the other.
inline void typeText(standin::Host& host, const std::string& text) {
  for (char c : text) typeKey(host, static_cast<WORD>(LOBYTE(VkKeyScanW(static_cast<wchar_t>(c)))));
}

}  // namespace quorvel::paneltest
