#include "panel/win32/entry_tips.h"

#include <cstring>
#include <string>

#include "host/win32/text.h"
#include "model/tree.h"
#include "panel/row_look.h"
#include "panel/win32/tree_items.h"

namespace quorvel {
namespace {

// Whether the label ends inside the tree's client area; a label scrolled out of sight at the
// top or bottom is read as whole (the tree view only asks for rows under the pointer).
bool labelFitsWidth(HWND tree, HTREEITEM item) {
  RECT text{};
  std::memcpy(&text, &item, sizeof(item));  // the message takes the item in the rectangle
  if (!SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&text))) return true;
  RECT client{};
  GetClientRect(tree, &client);
  return text.right <= client.right;
}

}  // namespace

void onGetEntryTip(HWND tree, NMTVGETINFOTIPW& tip) {
  if (tip.pszText == nullptr || tip.cchTextMax <= 0) return;
  tip.pszText[0] = L'\0';
  const ItemReading read = readItem(tree, tip.hItem);
  const bool folder = isFolderImage(read.image);
  const VBase* node = folder ? static_cast<const VBase*>(findFolderByOrder(vData.rootCoffer, read.data))
                             : static_cast<const VBase*>(findFileByOrder(vData.rootCoffer, read.data));
  if (node == nullptr) return;
  const std::string path = folder ? std::string() : static_cast<const VFile*>(node)->path;
  const bool whole = itemLabel(node->name) == toWide(node->name) && labelFitsWidth(tree, tip.hItem);
  const std::wstring text = toWide(entryTipText(folder, node->name, path, whole));
  const std::size_t room = static_cast<std::size_t>(tip.cchTextMax) - 1;
  std::size_t length = text.size() < room ? text.size() : room;
  if (length < text.size() && length > 0 && text[length - 1] >= 0xD800 && text[length - 1] < 0xDC00) --length;
  text.copy(tip.pszText, length);
  tip.pszText[length] = L'\0';
}

}  // namespace quorvel
