// How the nodes of the tree become items of the panel's tree view: the image list and its icon
// ids, each item's text, image, state and data, and the operations that build, find and read
// items. Every item's data (lParam) is its node's global order.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "model/tree.h"
#include "panel/row_look.h"
#include "sync/documents.h"

namespace quorvel {

// Icon ids, in the order the images are appended to the list: id k is normally image k.
enum IconId : int {
  iconApplication = 0,    // the system's default application icon; no item uses it
  iconFolder = 1,         // every folder item, and the docking tab
  iconFileLight = 2,      // a document, light theme
  iconFileDark = 3,       // a document, dark theme
  iconFileEdited = 4,     // a document with unsaved changes, either theme
  iconReadOnlyDark = 5,   // a read-only document, dark theme
  iconReadOnlyLight = 6,  // a read-only document, light theme
  iconSecondView = 7,     // state image of an entry in the second editing view
  iconCount = 8,
};

// The state bits of an item: state image 7 marks an entry of the second view.
inline constexpr UINT itemStateImageMask = TVIS_STATEIMAGEMASK;  // 0xF000
inline constexpr UINT secondViewItemState = INDEXTOSTATEIMAGEMASK(iconSecondView);  // 0x7000
inline UINT viewItemState(std::int32_t view) { return view == 1 ? secondViewItemState : 0; }


// The tree view neither repaints nor lays out its items while items are taken away, put back or
// given new data: with thousands of items each insertion above the last one would otherwise cost
// a pass over all of them, and (under Wine) each change of an item's data a round trip to
// invalidate its row. The visible rows are painted once afterwards, also when the change fails
// half-way.
class RedrawPause {
 public:
  explicit RedrawPause(HWND tree) : tree_(tree) { SendMessageW(tree_, WM_SETREDRAW, FALSE, 0); }
  ~RedrawPause() {
    SendMessageW(tree_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree_, nullptr, TRUE);
  }
  RedrawPause(const RedrawPause&) = delete;
  RedrawPause& operator=(const RedrawPause&) = delete;

 private:
  HWND tree_;
};

// The image-list index the list returned for an icon id; -1 before createItemImages.
int iconIndex(int iconId);

// Makes the image list with the eight icons in icon-id order, at the size drawn for the tree's
// DPI, and gives it to the tree view as its normal and its state image list. The caller owns the
// list, the tree view borrows it.
HIMAGELIST createItemImages(HWND tree);

// The width of the tree view's images; 16 while it has none.
int itemImageSize(HWND tree);

// The icon id of a file item: read-only first (5 dark, 6 light), then edited or away from its
// save point (4), else 3 dark, 2 light.
int fileIconId(const VFile& file, bool dark);

// The text shown for a node's name: the name in UTF-16, cut as cutItemLabel cuts it.
std::wstring itemLabel(std::string_view name);

// Builds every item, in global order, into the empty tree view of the panel.
void populateTree(bool dark);

// Inserts the file's item under parent (TVI_ROOT for the top level) after `after` (an item or
// TVI_LAST), stores it in file.treeItem, and selects it when the file is active.
HTREEITEM insertFileItem(VFile& file, HWND tree, HTREEITEM parent, bool dark, HTREEITEM after);

// Gives an item the label of this name, as itemLabel makes it.
void setItemText(HWND tree, HTREEITEM item, const std::string& name);

// Inserts the folder's item and the items of its subtree, advancing *counter past the orders
// the subtree covers. Gives the folder's item.
HTREEITEM insertFolderItems(Coffer& folder, HWND tree, HTREEITEM parent, std::int32_t* counter,
                            HTREEITEM after);

// The item below parent (at any depth; TVI_ROOT searches the whole tree) whose data equals
// order, or null.
HTREEITEM findItemByOrder(HWND tree, HTREEITEM parent, std::int32_t order);

// The data of an item of the panel's tree view, or -1 when the item cannot be read.
std::int32_t itemOrder(HTREEITEM item);

struct ItemReading {
  int image = 0;
  std::int32_t data = 0;
};
// The item's image and data; all zero when the item cannot be read.
ItemReading readItem(HWND tree, HTREEITEM item);

// Whether an image index is the folder image.
bool isFolderImage(int image);

// The tree view's handle as the model sees it, and back.
inline TreeItem toTreeItem(HTREEITEM item) { return static_cast<TreeItem>(item); }
inline HTREEITEM toItem(TreeItem item) { return static_cast<HTREEITEM>(item); }

// The tree view as document synchronisation sees it: the items it creates, renders, selects and
// deletes. Before the panel exists there is none and nothing is shown.
DocumentItems& panelItems();
// Re-renders the item of the buffer's entry in view: text, icon and second-view mark.
void refreshFileItem(std::uintptr_t buffer, int view);

}  // namespace quorvel
