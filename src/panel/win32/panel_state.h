// The panel's state, shared by the panel's creation and its window procedures. Only the files of
// the panel include this.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "host/win32/npp_interface.h"
#include "model/tree.h"
#include "panel/win32/panel.h"

namespace quorvel {

// Passes the model's order changes on to the items' data.
class TreeViewOrders final : public TreeItemSink {
 public:
  void setItemOrder(TreeItem item, std::int32_t order) override;
  HWND tree = nullptr;
};

struct TreePanel {
  HWND window = nullptr;
  HWND tree = nullptr;
  WNDPROC previousTreeProc = nullptr;
  // Registered with the docking manager, which keeps its address: it must never move.
  npp::tTbData dockingRecord{};
  std::wstring panelTitle;
  HTREEITEM hotItem = nullptr;
  bool menuShownByClick = false;
  EditorColours colours;
  TreeViewOrders orders;
};

extern TreePanel treePanel;

// Makes the tree view the one the model's order changes go to (null: none).
void attachTreeView(HWND tree);

// Sizes the tree view to the panel's whole client area and repaints it at once; the last step
// of layoutPanel and all of WM_SIZE.
void fitTreeToPanel();

}  // namespace quorvel
