// "Reopen Closed Documents" of the folder menu: the documents closed from a folder's subtree,
// still remembered in the places file, opened again into the places they left.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <unordered_map>

namespace quorvel {

// The expanded state of every folder, kept while a command activates documents one after the
// other (the tree view opens the folder of each entry it selects) and put back when it ends, in
// the tree view and in the stored tree.
class KeepExpandedStates {
 public:
  explicit KeepExpandedStates(HWND tree);
  ~KeepExpandedStates();
  KeepExpandedStates(const KeepExpandedStates&) = delete;
  KeepExpandedStates& operator=(const KeepExpandedStates&) = delete;

 private:
  HWND tree_;
  std::unordered_map<std::uint64_t, bool> states_;  // by the folder's node key
};

// Whether the folder of this item has closed documents to open again (the menu entry is enabled
// then): places are being remembered and one of them belongs to its subtree.
bool itemFolderHasClosedDocuments(HWND tree, HTREEITEM item);

// Opens again, through the editor, every document closed from the folder of this item or a
// folder below it, each back in its remembered place; the folders keep their expanded states.
// Documents whose files are gone are forgotten and named in one message.
void reopenClosedInItemFolder(HWND tree, HTREEITEM item);

}  // namespace quorvel
