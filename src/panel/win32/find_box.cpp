#include "panel/win32/find_box.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "host/win32/fault_guard.h"
#include "host/win32/text.h"
#include "lang/win32/languages_win.h"
#include "model/tree.h"
#include "panel/name_match.h"
#include "panel/row_look.h"
#include "panel/tree_find.h"
#include "panel/win32/keyboard_focus.h"
#include "panel/win32/open_document.h"
#include "panel/win32/own_tree_change.h"
#include "panel/win32/panel.h"
#include "panel/win32/panel_state.h"
#include "panel/win32/tree_items.h"
#include "resources/resource_ids.h"

namespace quorvel {
namespace {

// The edit control's cue text message (comctl32 6), declared here as the SDK numbers it.
constexpr UINT setCueBanner = 0x1501;

// The brush of the box's background, made anew only when the colour changes.
class BoxBrush {
 public:
  ~BoxBrush() { reset(); }
  HBRUSH of(Colour colour) {
    if (brush_ == nullptr || colour_ != colour) {
      reset();
      brush_ = CreateSolidBrush(colour);
      colour_ = colour;
    }
    return brush_;
  }
  void reset() {
    if (brush_ != nullptr) DeleteObject(brush_);
    brush_ = nullptr;
  }

 private:
  HBRUSH brush_ = nullptr;
  Colour colour_ = 0;
};

struct FindBox {
  HWND box = nullptr;
  WNDPROC ownProc = nullptr;
  bool open = false;
  int height = 0;
  CaseRules rules = CaseRules::standard;
  std::string text;
  // The node the box last selected, by identity: orders change under it as documents open.
  std::uint64_t lastMatch = 0;
  bool matchesNothing = false;
  std::vector<std::int32_t> foundOrders;
  BoxBrush brush;
};

FindBox findBox;

WNDPROC findBoxOwnProc() { return findBox.ownProc; }

NameMatcher currentMatcher() { return NameMatcher(findBox.text, findBox.rules); }

std::string boxText() {
  const int length = GetWindowTextLengthW(findBox.box);
  std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
  const int read = GetWindowTextW(findBox.box, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(read, 0)));
  return toUtf8(text);
}

void setMatchesNothing(bool nothing) {
  if (findBox.matchesNothing == nothing) return;
  findBox.matchesNothing = nothing;
  InvalidateRect(findBox.box, nullptr, TRUE);
}

// The selection is the box's, not the user's: the tree view's notice of it opens nothing.
void selectQuietly(HWND tree, HTREEITEM item) {
  const OwnTreeChange own;
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}

// Opens the closed folders above the match, in the tree view and in the stored tree (which
// learns it with the next save, as after a click on a folder's button), then selects it. Only
// the match's own item and those of closed folders are named to the tree view: each such
// message costs it a search through all of its items under Wine.
void showMatch(VBase* match) {
  HWND tree = panelTreeView();
  if (match == nullptr || tree == nullptr || match->treeItem == nullptr) {
    setMatchesNothing(!findBox.text.empty());
    return;
  }
  setMatchesNothing(false);
  const OwnTreeChange own;
  for (Coffer* folder : foldersHolding(vData.rootCoffer, match)) {
    if (folder->isExpanded || folder->treeItem == nullptr) continue;
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(toItem(folder->treeItem)));
    folder->isExpanded = true;
  }
  selectQuietly(tree, toItem(match->treeItem));
  findBox.lastMatch = match->key;
}

void repaintTree() {
  if (HWND tree = panelTreeView()) InvalidateRect(tree, nullptr, FALSE);
}

bool holds(const std::vector<std::int32_t>& orders, std::int32_t order) {
  return std::binary_search(orders.begin(), orders.end(), order);
}

// Only the rows on screen whose highlight the new text changes are painted again: under Wine a
// paint of every row of a tree with thousands of items takes the tree view most of a frame by
// itself, while this walk costs two messages per row on screen. Rows the selection, an opened
// folder or a scroll moved have been invalidated by the tree view already.
void repaintChangedRows(const std::vector<std::int32_t>& found) {
  HWND tree = panelTreeView();
  if (tree == nullptr) return;
  RECT client{};
  GetClientRect(tree, &client);
  const auto height = static_cast<int>(SendMessageW(tree, TVM_GETITEMHEIGHT, 0, 0));
  if (height <= 0) {
    repaintTree();
    return;
  }
  auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0));
  for (int top = 0; item != nullptr && top < client.bottom; top += height) {
    TVITEMW read{};
    read.mask = TVIF_PARAM;
    read.hItem = item;
    if (SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read))) {
      const auto order = static_cast<std::int32_t>(read.lParam);
      if (holds(findBox.foundOrders, order) != holds(found, order)) {
        RECT row{client.left, top, client.right, top + height};
        InvalidateRect(tree, &row, FALSE);
      }
    }
    item = reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, reinterpret_cast<LPARAM>(item)));
  }
  findBox.foundOrders = found;
}

void step(FindStep direction) {
  showMatch(stepToMatch(vData.rootCoffer, currentMatcher(), findBox.lastMatch, direction));
}

void closeFindBox() {
  if (!findBox.open) return;
  findBox.open = false;
  findBox.foundOrders.clear();
  ShowWindow(findBox.box, SW_HIDE);
  fitTreeToPanel();
}

// Esc: the tree has the keyboard on the last match, which stays selected.
void closeIntoTree() {
  closeFindBox();
  focusTree();
}

// Ctrl+Enter: a found document is the one the user wants to work in; the editor gets it and
// the keyboard. On a folder nothing happens.
void openMatch() {
  HWND tree = panelTreeView();
  const VBase* match = nullptr;
  for (VFile* file : allFiles(vData.rootCoffer)) {
    if (file->key == findBox.lastMatch) match = file;
  }
  if (tree == nullptr || match == nullptr || match->treeItem == nullptr) return;
  const auto item = toItem(match->treeItem);
  closeFindBox();
  openFileItem(item, KeyboardAfter::editor);
}

bool isKeyDown(const MSG* message, WPARAM key) {
  return message != nullptr && message->message == WM_KEYDOWN && message->wParam == key;
}

// The box's procedure in front of the edit control's: Enter, Esc and F3 are the box's, not the
// dialog manager's (which would make Enter the panel's IDOK and Esc its IDCANCEL).
LRESULT CALLBACK findBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  const bool control = GetKeyState(VK_CONTROL) < 0;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  switch (message) {
    case WM_GETDLGCODE: {
      const auto* key = reinterpret_cast<const MSG*>(lParam);
      const LRESULT own = CallWindowProcW(findBox.ownProc, box, message, wParam, lParam);
      if (isKeyDown(key, VK_RETURN) || isKeyDown(key, VK_ESCAPE)) return own | DLGC_WANTMESSAGE;
      return own;
    }
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_RETURN:
          if (control) {
            openMatch();
          } else {
            step(shift ? FindStep::previous : FindStep::next);
          }
          return 0;
        case VK_F3: step(shift ? FindStep::previous : FindStep::next); return 0;
        case VK_ESCAPE: closeIntoTree(); return 0;
        case 'F':
          // Ctrl+F again: the text is selected, ready to be typed over.
          if (!control) break;
          SendMessageW(box, EM_SETSEL, 0, -1);
          return 0;
        default: break;
      }
      break;
    case WM_CHAR:
      // The characters of the keys taken above (Ctrl+Enter gives a line feed, Ctrl+F 0x06):
      // the edit control would only beep at them or take them for text.
      if (wParam == L'\r' || wParam == L'\n' || wParam == 0x1B || wParam == 0x06) return 0;
      break;
    case WM_NCDESTROY: {
      const WNDPROC own = findBox.ownProc;
      if (guardedProcIsInFront<findBoxProc, findBoxOwnProc>(box)) restoreWindowProc(box, own);
      findBox.box = nullptr;
      findBox.open = false;
      findBox.brush.reset();
      return CallWindowProcW(own, box, message, wParam, lParam);
    }
    default: break;
  }
  return CallWindowProcW(findBox.ownProc, box, message, wParam, lParam);
}

// A line of the tree's font with the edit control's border and a little room, in the pixels of
// the display's scale.
int heightFor(HWND box) {
  HDC dc = GetDC(box);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0));
  const HGDIOBJ previous = font != nullptr ? SelectObject(dc, font) : nullptr;
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  if (previous != nullptr) SelectObject(dc, previous);
  ReleaseDC(box, dc);
  return metrics.tmHeight + 2 * GetSystemMetrics(SM_CYEDGE) + 2 * MulDiv(2, dpi, 96);
}

constexpr UINT_PTR nothingFoundSubclassId = 0x51F1;

// In front of the editor's own subclass of the panel, which in its dark mode answers the box's
// colours itself and would hide that nothing matches; every other message goes on unchanged.
LRESULT CALLBACK nothingFoundColours(HWND panel, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR) {
  if (message == WM_CTLCOLOREDIT && findBox.matchesNothing) {
    if (HBRUSH brush = findBoxBrush(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam))) {
      return reinterpret_cast<LRESULT>(brush);
    }
  }
  if (message == WM_NCDESTROY) removeGuardedSubclass<nothingFoundColours>(panel, id);
  return DefSubclassProc(panel, message, wParam, lParam);
}

}  // namespace

void putFindBoxColoursInFront(HWND panel) {
  addGuardedSubclass<nothingFoundColours>(panel, nothingFoundSubclassId);
}

void createFindBox(HWND panel) {
  findBox.box = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                                WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT, 0, 0, 0, 0, panel,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_FIND_BOX)),
                                reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(panel, GWLP_HINSTANCE)),
                                nullptr);
  if (findBox.box == nullptr) return;
  findBox.ownProc = putGuardedProcInFront<findBoxProc, findBoxOwnProc>(findBox.box);
  findBox.open = false;
  findBox.text.clear();
  findBox.lastMatch = 0;
  findBox.matchesNothing = false;
}

void openFindBox() {
  if (findBox.box == nullptr || panelTreeView() == nullptr) return;
  // The language may have changed since the last time: its rules and its cue text.
  findBox.rules = caseRulesForLanguageFile(hostLanguageFileName());
  SendMessageW(findBox.box, setCueBanner, TRUE, reinterpret_cast<LPARAM>(menuText("IDC_FIND_BOX").c_str()));
  if (!findBox.open) {
    findBox.open = true;
    applyFindBoxFont();
    ShowWindow(findBox.box, SW_SHOW);
    fitTreeToPanel();
  }
  SetFocus(findBox.box);
  SendMessageW(findBox.box, EM_SETSEL, 0, -1);
  repaintTree();
}

bool findBoxIsOpen() { return findBox.open; }

int findBoxHeight() { return findBox.open ? findBox.height : 0; }

void placeFindBox(int width) {
  if (!findBox.open) return;
  SetWindowPos(findBox.box, nullptr, 0, 0, width, findBox.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool findAgainFromTree(bool backward) {
  if (!findBox.open) return false;
  // The tree keeps the keyboard: the user went back to it on purpose.
  step(backward ? FindStep::previous : FindStep::next);
  return true;
}

void noteFoundRowsForPaint() {
  findBox.foundOrders.clear();
  if (findBox.open) findBox.foundOrders = matchingOrders(vData.rootCoffer, currentMatcher());
}

bool isFoundRow(LPARAM itemData) {
  return findBox.open && holds(findBox.foundOrders, static_cast<std::int32_t>(itemData));
}

bool onFindBoxCommand(WPARAM wParam, LPARAM lParam) {
  if (findBox.box == nullptr || reinterpret_cast<HWND>(lParam) != findBox.box) return false;
  if (HIWORD(wParam) == EN_CHANGE && findBox.open) {
    findBox.text = boxText();
    // Each new text looks from the top of the tree again: the topmost of the rows it highlights.
    const std::vector<std::int32_t> found = matchingOrders(vData.rootCoffer, currentMatcher());
    showMatch(found.empty() ? nullptr : findNodeByOrder(vData.rootCoffer, found.front()));
    repaintChangedRows(found);
  }
  return true;
}

HBRUSH findBoxBrush(HWND control, HDC dc) {
  if (control == nullptr || control != findBox.box) return nullptr;
  const RowColours colours = findBoxColours(treePanel.colours, findBox.matchesNothing);
  SetTextColor(dc, colours.text);
  SetBkColor(dc, colours.background);
  return findBox.brush.of(colours.background);
}

void applyFindBoxFont() {
  HWND tree = panelTreeView();
  if (findBox.box == nullptr || tree == nullptr) return;
  SendMessageW(findBox.box, WM_SETFONT, SendMessageW(tree, WM_GETFONT, 0, 0), FALSE);
  findBox.height = heightFor(findBox.box);
  if (findBox.open) fitTreeToPanel();
}

}  // namespace quorvel
