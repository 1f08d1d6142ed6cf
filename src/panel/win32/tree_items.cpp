#include "panel/win32/tree_items.h"

#include <array>
#include <cwchar>
#include <iterator>
#include <optional>
#include <utility>

#include "diagnostics/win32/placement_win.h"
#include "host/log.h"
#include "host/win32/host_context.h"
#include "host/win32/text.h"
#include "panel/font_rules.h"
#include "panel/item_walk.h"
#include "panel/win32/own_tree_change.h"
#include "panel/win32/panel_state.h"
#include "resources/resource_ids.h"
#include "sync/marks.h"
#include "sync/win32/document_sync.h"

namespace quorvel {
namespace {

std::array<int, iconCount> iconIndices = {-1, -1, -1, -1, -1, -1, -1, -1};

// The module's icons in icon-id order; 0 stands for the system's application icon.
constexpr std::array<int, iconCount> iconResources = {
    0, IDI_FOLDER, IDI_FILE_LIGHT, IDI_FILE_DARK, IDI_FILE_EDITED,
    IDI_READONLY_DARK, IDI_READONLY_LIGHT, IDI_SECOND_VIEW};

// The portable rule of the file icons names the same ids.
static_assert(iconFileLight == fileIcons::plainLight && iconFileDark == fileIcons::plainDark &&
              iconFileEdited == fileIcons::edited && iconReadOnlyDark == fileIcons::readOnlyDark &&
              iconReadOnlyLight == fileIcons::readOnlyLight);

constexpr std::size_t readBufferSize = 256;

// Every icon holds a picture drawn for each size of itemImageSizes; asking for one of them keeps
// it pixel for pixel, where LoadIconW would take the large icon size and the list would shrink it.
HICON loadItemIcon(int resource, int imageSize) {
  if (resource == 0) {
    return static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(32512), IMAGE_ICON, imageSize,
                                         imageSize, LR_SHARED));
  }
  return static_cast<HICON>(LoadImageW(hostContext.module, MAKEINTRESOURCEW(resource), IMAGE_ICON,
                                       imageSize, imageSize, LR_DEFAULTCOLOR));
}

// Holds the window's drawing back while it lives, and lets it draw again on every way out.
class RedrawHeld {
 public:
  explicit RedrawHeld(HWND window) : window_(window) { SendMessageW(window_, WM_SETREDRAW, FALSE, 0); }
  ~RedrawHeld() { SendMessageW(window_, WM_SETREDRAW, TRUE, 0); }
  RedrawHeld(const RedrawHeld&) = delete;
  RedrawHeld& operator=(const RedrawHeld&) = delete;

 private:
  HWND window_;
};

LPARAM orderParam(std::int32_t order) { return static_cast<LPARAM>(order); }  // sign-extended

HTREEITEM insertItem(HWND tree, HTREEITEM parent, HTREEITEM after, TVITEMW item) {
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = after;
  insert.item = item;
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

// Reads the item's fields named by mask, its text into a buffer of 256 units (which the caller
// does not need). False when there is no item or the read fails.
bool readTreeItem(HWND tree, HTREEITEM item, UINT mask, TVITEMW& read) {
  static wchar_t text[readBufferSize];
  read = TVITEMW{};
  read.mask = mask;
  read.hItem = item;
  read.pszText = text;
  read.cchTextMax = static_cast<int>(readBufferSize);
  return item != nullptr && SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read));
}

HTREEITEM parentHandle(TreeItem parent) { return parent == nullptr ? TVI_ROOT : toItem(parent); }
HTREEITEM afterHandle(TreeItem after) { return after == nullptr ? TVI_LAST : toItem(after); }

// The items the walk asks for, made in the panel's tree view.
class TreeViewBuilder final : public ItemBuilder {
 public:
  TreeViewBuilder(HWND tree, bool topLevelDark) : tree_(tree), topLevelDark_(topLevelDark) {}

  TreeItem addFile(VFile& file, TreeItem parent, TreeItem after) override {
    const bool dark = parent == nullptr ? topLevelDark_ : folderContentsDark();
    return toTreeItem(insertFileItem(file, tree_, parentHandle(parent), dark, place(after)));
  }

  TreeItem addFolder(Coffer& folder, TreeItem parent, TreeItem after) override {
    folder.treeItem = nullptr;
    std::wstring label = itemLabel(folder.name);
    TVITEMW item{};
    item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    item.pszText = label.data();
    item.iImage = iconIndex(iconFolder);
    item.iSelectedImage = item.iImage;
    item.lParam = orderParam(folder.order);
    HTREEITEM own = insertItem(tree_, parentHandle(parent), place(after), item);
    SendMessageW(tree_, TVM_EXPAND, folder.isExpanded ? TVE_EXPAND : TVE_COLLAPSE,
                 reinterpret_cast<LPARAM>(own));
    folder.treeItem = toTreeItem(own);
    return folder.treeItem;
  }

  // The tree view does not expand an item that has no children yet, so the expansion sent at
  // its insertion is lost on a panel built after the editor's start; now that the children
  // exist it holds.
  void folderFilled(Coffer& folder, TreeItem item, bool hasChildren) override {
    if (folder.isExpanded && hasChildren) {
      SendMessageW(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(toItem(item)));
    }
  }

 private:
  // Only the build's first item goes to a place of the caller's; every later one follows the
  // item made just before it among its parent's children, which is the parent's last child.
  // Saying so spares the tree view a search for the item named (under Wine, through all items).
  HTREEITEM place(TreeItem after) {
    const bool first = std::exchange(first_, false);
    return first ? afterHandle(after) : TVI_LAST;
  }

  // The documents inside folders ask the editor for the theme, once per build.
  bool folderContentsDark() {
    if (!folderContentsDark_) folderContentsDark_ = sendToHost(npp::NPPM_ISDARKMODEENABLED) != 0;
    return *folderContentsDark_;
  }

  HWND tree_;
  bool topLevelDark_;
  std::optional<bool> folderContentsDark_;
  bool first_ = true;
};

}  // namespace

int iconIndex(int iconId) {
  if (iconId < 0 || iconId >= iconCount) return -1;
  return iconIndices[static_cast<std::size_t>(iconId)];
}

HIMAGELIST createItemImages(HWND tree) {
  const int imageSize = itemImageSizeFor(windowDpi(tree));
  HIMAGELIST list = ImageList_Create(imageSize, imageSize, ILC_COLOR32 | ILC_MASK, 2, 2);
  for (int id = 0; id < iconCount; ++id) {
    HICON icon = loadItemIcon(iconResources[static_cast<std::size_t>(id)], imageSize);
    iconIndices[static_cast<std::size_t>(id)] = ImageList_ReplaceIcon(list, -1, icon);
    if (icon != nullptr && id != iconApplication) DestroyIcon(icon);
  }
  SendMessageW(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(list));
  SendMessageW(tree, TVM_SETIMAGELIST, TVSIL_STATE, reinterpret_cast<LPARAM>(list));
  return list;
}

int itemImageSize(HWND tree) {
  const auto list = reinterpret_cast<HIMAGELIST>(SendMessageW(tree, TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
  int width = 0;
  int height = 0;
  if (list == nullptr || !ImageList_GetIconSize(list, &width, &height)) return itemImageSizes[0];
  return width;
}

int fileIconId(const VFile& file, bool dark) { return entryIcon(file, dark); }

std::wstring itemLabel(std::string_view name) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 on Windows");
  const std::wstring wide = toWide(name);
  if (wide.size() <= itemLabelLimit) return wide;
  const std::u16string cut = cutItemLabel(std::u16string(wide.begin(), wide.end()));
  return std::wstring(cut.begin(), cut.end());
}

void populateTree(bool dark) {
  HWND tree = treePanel.tree;
  if (tree == nullptr) return;
  // Thousands of items go in at once: the tree view lays itself out and paints once at the end
  // rather than after every insertion.
  {
    const RedrawHeld held(tree);
    TreeViewBuilder builder(tree, dark);
    buildTreeItems(vData.rootCoffer, builder);
  }
  // Scrolling needs the layout that was held back: the selected entry is brought into view again.
  const LRESULT selected = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
  if (selected != 0) SendMessageW(tree, TVM_ENSUREVISIBLE, 0, selected);
  InvalidateRect(tree, nullptr, TRUE);
}

void setItemText(HWND tree, HTREEITEM item, const std::string& name) {
  std::wstring label = itemLabel(name);
  TVITEMW update{};
  update.mask = TVIF_TEXT;
  update.hItem = item;
  update.pszText = label.data();
  SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&update));
}

namespace {

// The flag stays on every entry opened or saved since the editor started. When the panel builds
// items anew for an edit of its own (a move, an undo, a wrap), only the entry of the document the
// editor shows takes the selection with its new item: an entry saved earlier must neither be
// selected nor open the folders around it that the user had closed.
bool takesSelection(const VFile& file) {
  if (!file.isActive) return false;
  if (!OwnTreeChange::underWay() || !vData.pluginReady || file.bufferId == 0) return true;
  return file.view == currentView &&
         file.bufferId == static_cast<std::uintptr_t>(sendToHost(npp::NPPM_GETCURRENTBUFFERID));
}

}  // namespace

HTREEITEM insertFileItem(VFile& file, HWND tree, HTREEITEM parent, bool dark, HTREEITEM after) {
  if (!file.name.empty() && file.name.find('\\') != std::string::npos) {
    debugLog("Invalid file name: [{}]", file.name);
  }
  const int image = iconIndex(fileIconId(file, dark));
  std::wstring label = itemLabel(file.name);
  TVITEMW item{};
  item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE;
  item.pszText = label.data();
  item.iImage = image;
  item.iSelectedImage = image;
  item.lParam = orderParam(file.order);
  item.state = viewItemState(file.view);
  item.stateMask = itemStateImageMask;
  HTREEITEM created = insertItem(tree, parent, after, item);
  file.treeItem = toTreeItem(created);
  if (created != nullptr && takesSelection(file)) {
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(created));
    SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(created));
  }
  return created;
}

HTREEITEM insertFolderItems(Coffer& folder, HWND tree, HTREEITEM parent, std::int32_t* counter,
                            HTREEITEM after) {
  TreeViewBuilder builder(tree, false);
  const TreeItem parentItem = parent == TVI_ROOT ? nullptr : toTreeItem(parent);
  const TreeItem afterItem = after == TVI_LAST ? nullptr : toTreeItem(after);
  return toItem(buildFolderItems(folder, parentItem, afterItem, *counter, builder));
}

HTREEITEM findItemByOrder(HWND tree, HTREEITEM parent, std::int32_t order) {
  auto child = reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(parent)));
  while (child != nullptr) {
    TVITEMW item{};
    item.mask = TVIF_PARAM;
    item.hItem = child;
    if (SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)) &&
        item.lParam == orderParam(order)) {
      return child;
    }
    if (HTREEITEM hit = findItemByOrder(tree, child, order)) return hit;
    child = reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(child)));
  }
  return nullptr;
}

std::int32_t itemOrder(HTREEITEM item) {
  TVITEMW read{};
  if (!readTreeItem(treePanel.tree, item, TVIF_TEXT | TVIF_PARAM, read)) return -1;
  return static_cast<std::int32_t>(read.lParam);
}

ItemReading readItem(HWND tree, HTREEITEM item) {
  TVITEMW read{};
  if (!readTreeItem(tree, item, TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, read)) {
    return {};
  }
  return {read.iImage, static_cast<std::int32_t>(read.lParam)};
}

bool isFolderImage(int image) { return image == iconIndex(iconFolder); }

namespace {

// The panel's tree view; before the panel exists there is none and nothing is shown.
class PanelItems final : public DocumentItems {
 public:
  TreeItem insertFile(VFile& file, TreeItem parent, TreeItem after, bool dark) override {
    HWND tree = treePanel.tree;
    if (tree == nullptr) return nullptr;
    const HTREEITEM under = parent != nullptr ? toItem(parent) : TVI_ROOT;
    const HTREEITEM behind = after != nullptr ? toItem(after) : TVI_LAST;
    return toTreeItem(insertFileItem(file, tree, under, dark, behind));
  }

  void deleteItem(TreeItem item) override {
    if (HWND tree = treePanel.tree) {
      SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(toItem(item)));
    }
  }

  TreeItem selectedItem() override {
    HWND tree = treePanel.tree;
    if (tree == nullptr) return nullptr;
    return toTreeItem(reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)));
  }

  void selectItem(TreeItem item) override {
    if (HWND tree = treePanel.tree) {
      SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(toItem(item)));
    }
  }

  void setItemText(TreeItem item, const std::string& text) override {
    std::wstring shown = itemLabel(text);
    TVITEMW update{};
    update.mask = TVIF_TEXT;
    update.hItem = toItem(item);
    update.pszText = shown.data();
    send(update);
  }

  void renderFileItem(TreeItem item, const std::string& text, int iconId,
                      bool secondView) override {
    std::wstring shown = itemLabel(text);
    TVITEMW update{};
    update.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE;
    update.hItem = toItem(item);
    update.pszText = shown.data();
    update.iImage = iconIndex(iconId);
    update.iSelectedImage = update.iImage;
    update.state = secondView ? secondViewItemState : 0;
    update.stateMask = itemStateImageMask;
    // A save reaches an item several times over (each view's save point, then the save itself):
    // a new text costs the tree view a measuring of it, so an item that shows all of this
    // already is left alone.
    if (showsAlready(update)) return;
    send(update);
  }

 private:
  static bool showsAlready(const TVITEMW& wanted) {
    HWND tree = treePanel.tree;
    if (tree == nullptr || wanted.hItem == nullptr) return false;
    wchar_t text[itemLabelLimit + 2] = {};
    TVITEMW shown{};
    shown.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE;
    shown.hItem = wanted.hItem;
    shown.stateMask = wanted.stateMask;
    shown.pszText = text;
    shown.cchTextMax = static_cast<int>(std::size(text));
    if (!SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&shown))) return false;
    return shown.iImage == wanted.iImage && shown.iSelectedImage == wanted.iSelectedImage &&
           (shown.state & wanted.stateMask) == wanted.state && std::wcscmp(text, wanted.pszText) == 0;
  }

  static void send(TVITEMW& update) {
    HWND tree = treePanel.tree;
    if (tree == nullptr || update.hItem == nullptr) return;
    SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&update));
  }
};

PanelItems documentItems;

}  // namespace

DocumentItems& panelItems() { return documentItems; }

// A synchronisation holds nothing of its own, so the panel's re-rendering uses one of its own
// over the same editor, items and flags as the notification dispatch's.
void refreshFileItem(std::uintptr_t buffer, int view) {
  DocumentSync(hostDocuments(), documentItems, currentView, syncSelecting).refreshFileItem(buffer, view);
}

}  // namespace quorvel
