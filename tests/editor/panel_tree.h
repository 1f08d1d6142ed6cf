// The plugin's panel as the user sees it: the tree view of the docked dialog, read item by item
// from outside the editor's process.
#pragma once

#include <windows.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "editor_process.h"

namespace quorvel::editor {

inline constexpr int panelTreeId = 1023;
inline constexpr UINT secondViewMark = 0x7000;  // state image 7 in bits 12-15

struct TreeEntry {
  std::wstring text;
  std::int64_t order = 0;  // the item's data
  bool secondView = false;
  bool selected = false;
  int depth = 0;  // 0 for the root's children
  int image = -1;  // the icon; not compared, it tells an edited document from a saved one
};

bool operator==(const TreeEntry& a, const TreeEntry& b);
std::ostream& operator<<(std::ostream& out, const TreeEntry& entry);
std::string describe(const std::vector<TreeEntry>& tree);

// The tree view with id 1023 below the editor's main window, or null.
HWND findPanelTree(const RunningEditor& editor);
bool panelShowing(const RunningEditor& editor);
// Every item in display order (depth first); empty when there is no tree.
std::vector<TreeEntry> readPanelTree(const RunningEditor& editor);

// A file entry as a scenario expects it, at depth 0.
TreeEntry entry(const std::wstring& text, std::int64_t order, bool secondView = false,
                bool selected = false);
// An entry below a folder: depth 1 is a folder's child, 2 a child of a subfolder.
TreeEntry nested(const std::wstring& text, std::int64_t order, int depth, bool selected = false);

// Polls the panel until it equals expected or the time is up; returns the last reading.
std::vector<TreeEntry> panelTreeWhenEqual(const RunningEditor& editor,
                                          const std::vector<TreeEntry>& expected,
                                          Milliseconds timeout = Milliseconds(5000));

}  // namespace quorvel::editor
