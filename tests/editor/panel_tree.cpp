/*
 * Reads a tree view that lives in another process and turns it into plain values a test can
 * compare and print. Item handles travel as ordinary message results, but the item structure needs
 * memory in the editor, so one remote block is allocated per reading and reused for each item. A
 * reading finds the control, takes its caret and root, then walks siblings and children
 * recursively. Polling repeats whole readings until one equals the expected list.
 */
#include "panel_tree.h"

#include <commctrl.h>

#include <sstream>

namespace quorvel::editor {

bool operator==(const TreeEntry& a, const TreeEntry& b) {
  return a.text == b.text && a.order == b.order && a.secondView == b.secondView &&
         a.selected == b.selected && a.depth == b.depth;
}

std::ostream& operator<<(std::ostream& out, const TreeEntry& entry) {
  // Two spaces per level: depth 1, text beta.txt and order 2 print as two spaces, then "beta.txt"
  // order 2.
  out << std::string(static_cast<std::size_t>(entry.depth) * 2, ' ') << '"' << utf8(entry.text)
      << "\" order " << entry.order;
  if (entry.secondView) out << " [2]";
  if (entry.selected) out << " (selected)";
  return out;
}

std::string describe(const std::vector<TreeEntry>& tree) {
  if (tree.empty()) return "(empty tree)";
  std::ostringstream out;
  for (const TreeEntry& item : tree) out << item << "\n";
  return out.str();
}

namespace {

struct TreeSearch {
  HWND found = nullptr;
};

BOOL CALLBACK findTree(HWND window, LPARAM data) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  // Class and control id must both match; returning FALSE then ends the enumeration at the first
  // hit.
  if (lstrcmpW(name, WC_TREEVIEWW) == 0 && GetDlgCtrlID(window) == panelTreeId) {
    reinterpret_cast<TreeSearch*>(data)->found = window;
    return FALSE;
  }
  return TRUE;
}

// Structure and text buffer share one layout, so a single write and a single read carry both
// across the process boundary.
struct RemoteItem {
  TVITEMW item;
  wchar_t text[520];
};

// The recursion can share the block because an item's answer is copied out before its children are
// read.
void readItems(const RunningEditor& editor, HWND tree, const RemoteBlock& block, LRESULT first,
               int depth, LRESULT selected, std::vector<TreeEntry>& out) {
  for (LRESULT handle = first; handle != 0;
       handle = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, handle)) {
    RemoteItem request{};
    request.item.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_PARAM | TVIF_STATE | TVIF_IMAGE;
    request.item.hItem = reinterpret_cast<HTREEITEM>(handle);
    request.item.stateMask = TVIS_STATEIMAGEMASK | TVIS_SELECTED;
    // The control writes the text inside its own process, so this must be the remote address of
    // the text array, not a local one.
    request.item.pszText = reinterpret_cast<wchar_t*>(block.address(offsetof(RemoteItem, text)));
    request.item.cchTextMax = 520;
    TreeEntry item;
    item.depth = depth;
    item.selected = handle == selected;
    if (block.write(&request, sizeof request) && SendMessageW(tree, TVM_GETITEMW, 0, block.address())) {
      RemoteItem answer{};
      block.read(&answer, sizeof answer);
      answer.text[519] = L'\0';
      item.text = answer.text;
      item.order = static_cast<std::int64_t>(answer.item.lParam);
      item.image = answer.item.iImage;
      // Masking drops the selection bit: state 0x7002 gives 0x7000 and counts as second view.
      item.secondView = (answer.item.state & TVIS_STATEIMAGEMASK) == secondViewMark;
    } else {
      // The row is kept, so its children are still visited and a mismatch shows where reading
      // failed.
      item.text = L"<unreadable item>";
    }
    out.push_back(item);
    const LRESULT child = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, handle);
    if (child != 0) readItems(editor, tree, block, child, depth + 1, selected, out);
  }
}

}  // namespace

HWND findPanelTree(const RunningEditor& editor) {
  TreeSearch search;
  EnumChildWindows(editor.window(), findTree, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool panelShowing(const RunningEditor& editor) {
  HWND tree = findPanelTree(editor);
  return tree != nullptr && IsWindowVisible(tree);
}

std::vector<TreeEntry> readPanelTree(const RunningEditor& editor) {
  std::vector<TreeEntry> result;
  HWND tree = findPanelTree(editor);
  if (tree == nullptr) return result;
  RemoteBlock block(editor.process(), sizeof(RemoteItem));
  if (!block.ok()) return result;
  const LRESULT selected = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
  readItems(editor, tree, block, SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0), 0, selected,
            result);
  return result;
}

TreeEntry entry(const std::wstring& text, std::int64_t order, bool secondView, bool selected) {
  TreeEntry item;
  item.text = text;
  item.order = order;
  item.secondView = secondView;
  item.selected = selected;
  return item;
}

TreeEntry nested(const std::wstring& text, std::int64_t order, int depth, bool selected) {
  TreeEntry item = entry(text, order, false, selected);
  item.depth = depth;
  return item;
}

std::vector<TreeEntry> panelTreeWhenEqual(const RunningEditor& editor,
                                          const std::vector<TreeEntry>& expected,
                                          Milliseconds timeout) {
  // Kept outside the lambda so that after a timeout the caller still gets the last reading to
  // compare and describe.
  std::vector<TreeEntry> last;
  waitFor(
      [&] {
        last = readPanelTree(editor);
        return last == expected;
      },
      timeout, Milliseconds(100));
  return last;
}

}  // namespace quorvel::editor
