// The panel's state, shared by the panel's creation and its window procedures. Only the files of
// the panel include this.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstddef>
#include <string>

#include "host/win32/npp_interface.h"
#include "model/tree.h"
#include "panel/row_look.h"

namespace quorvel {

// Passes the model's order changes on to the items' data.
class TreeViewOrders final : public TreeItemSink {
 public:
  void setItemOrder(TreeItem item, std::int32_t order) override;
  HWND tree = nullptr;
};

// Room for the panel's title; a longer translation is cut.
inline constexpr std::size_t panelTitleCapacity = 128;

// Owns an image list. Freed by the window that uses it, never at static destruction (when the
// DLL is unloaded, calling into the common controls is no longer safe): the destructor does not
// free it.
class ImageListOwner {
 public:
  ImageListOwner() = default;
  ImageListOwner(const ImageListOwner&) = delete;
  ImageListOwner& operator=(const ImageListOwner&) = delete;
  void reset(HIMAGELIST list) {
    if (list_ != nullptr) ImageList_Destroy(list_);
    list_ = list;
  }
  HIMAGELIST get() const { return list_; }

 private:
  HIMAGELIST list_ = nullptr;
};

struct TreePanel {
  HWND window = nullptr;
  HWND tree = nullptr;
  // The tree view's images; the panel frees them when the tree view's window goes.
  ImageListOwner images;
  // Registered with the docking manager, which keeps its address: it must never move.
  npp::tTbData dockingRecord{};
  // The docking manager keeps this address, not the text, and reads it up to the editor's exit
  // (the caption, and the saved state after NPPN_SHUTDOWN): a new title is written into it,
  // never put elsewhere.
  wchar_t panelTitle[panelTitleCapacity] = {};
  // The panel is in the editor's list of modeless dialogs, whose message loop hands it Tab,
  // Enter and Esc; it must leave the list before its window goes.
  bool modelessRegistered = false;
  HTREEITEM hotItem = nullptr;
  bool menuShownByClick = false;
  EditorColours colours;
  TreeViewOrders orders;
};

extern TreePanel treePanel;

// Every item again, from the model, for a tree whose entries changed under the items. The
// selections the tree view makes on the way are not the user's.
void rebuildTreeItems(bool dark);

// Makes the tree view the one the model's order changes go to (null: none).
void attachTreeView(HWND tree);


// Sizes the tree view to the panel's whole client area and repaints it at once; the last step
// of layoutPanel and all of WM_SIZE.
void fitTreeToPanel();

}  // namespace quorvel
