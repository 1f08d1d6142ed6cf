// Keeping the tree in step with the editor's documents: opened, activated, cloned, closed,
// moved between the views, renamed, edited and saved. The logic lives here; the Win32 layer
// supplies the editor's answers and the panel's tree view through the two interfaces below.
#pragma once

#include "model/moves.h"
#include "model/tree.h"
#include "sync/merge.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quorvel {

using BufferId = std::uintptr_t;

// What synchronisation asks the editor.
class EditorDocuments {
 public:
  virtual ~EditorDocuments() = default;
  virtual BufferId currentBuffer() = 0;
  // The buffer's full path in UTF-8 (the title of an untitled document); empty when the editor
  // reports none.
  virtual std::string fullPath(BufferId buffer) = 0;
  // -1 when the buffer is open nowhere, else the view in bits 30-31 and the tab index below;
  // firstView is the view searched first.
  virtual std::int64_t position(BufferId buffer, int firstView) = 0;
  virtual int openDocumentCount(int view) = 0;
  virtual BufferId bufferAt(int index, int view) = 0;
  // The tab index of the document the view shows; negative when the view is hidden (a hidden
  // view still holds a placeholder tab).
  virtual int shownIndex(int view) = 0;
  // The view the editor treats as current: 0 main, 1 second.
  virtual int currentView() = 0;
  virtual bool darkMode() = 0;
};

// What synchronisation does to the panel's tree view. A null item stands for none; with no tree
// view every call does nothing and answers null.
class DocumentItems {
 public:
  virtual ~DocumentItems() = default;
  // Creates the file's item under parent (null: the top level) directly after `after` (null:
  // at the end), stores it in file.treeItem, and selects it when the file is active.
  virtual TreeItem insertFile(VFile& file, TreeItem parent, TreeItem after, bool dark) = 0;
  virtual void deleteItem(TreeItem item) = 0;
  virtual TreeItem selectedItem() = 0;
  virtual void selectItem(TreeItem item) = 0;
  virtual void setItemText(TreeItem item, const std::string& text) = 0;
  // Text, image (by icon id) and the second-view state image of a file item.
  virtual void renderFileItem(TreeItem item, const std::string& text, int iconId,
                              bool secondView) = 0;
};

// The log lines of this subsystem, each written in one place.
namespace syncTexts {
inline constexpr const char* fileNotFoundRaw = "File not found in vData\n";
inline constexpr const char* fileNotFound = "File not found in vData";
inline constexpr const char* fileClosed = "File closed and removed from tree panel";
inline constexpr const char* fileRenamedRaw = "File renamed and tree panel updated\n";
}  // namespace syncTexts

// The editor's open documents in its own order: the main view's tabs, then the second view's.
// A hidden view's tabs are left out: the user sees none of them, and the one a hidden view
// keeps is the editor's own placeholder. The document the current view shows is active.
std::vector<OpenDocument> openDocuments(EditorDocuments& editor);

// Marks a selection made by the plugin itself (not by the user) for as long as it lives, so that
// the flag cannot stay set when the selection throws.
class SyncSelecting {
 public:
  explicit SyncSelecting(bool& flag, bool active = true) : flag_(flag), active_(active) {
    if (active_) flag_ = true;
  }
  ~SyncSelecting() {
    if (active_) flag_ = false;
  }
  SyncSelecting(const SyncSelecting&) = delete;
  SyncSelecting& operator=(const SyncSelecting&) = delete;

 private:
  bool& flag_;
  bool active_;
};

// Carries out a move of the model as a drop does: the tree view follows it, then the integrity
// check (with its report and repair) and the save.
class EntryMover {
 public:
  virtual ~EntryMover() = default;
  virtual void runMove(const std::function<MovePlan()>& move, std::int32_t from,
                       std::int32_t to) = 0;
};

// Works on vData. currentView and syncSelecting are the process-wide values the panel reads.
// Without a mover, documents opened again stay at the end of the root.
class DocumentSync {
 public:
  DocumentSync(EditorDocuments& editor, DocumentItems& items, int& currentView,
               bool& syncSelecting, EntryMover* mover = nullptr)
      : editor_(editor), items_(items), currentView_(currentView), syncSelecting_(syncSelecting),
        mover_(mover) {}

  // Adds the buffer at the end of the root when the tree lacks it, makes the twin entry of a
  // document just cloned into view, and selects the document's entry. Buffer 0: the current one.
  // opened: the document has just been opened (NPPN_FILEOPENED), so it is no placeholder even
  // when it is the second view's only tab.
  void syncActiveDocument(BufferId buffer, int view, bool opened = false);
  // Removes the entry of the buffer in view, closing its order gap.
  void removeClosedFile(BufferId buffer, int view);
  // The buffer is open in no view any more: its place is remembered (or forgotten) by the entry
  // of the main view, else of the second, then both entries go.
  void closeDocument(BufferId buffer);
  // Follows the editor's new path of the buffer (its first entry only).
  void renameFile(BufferId buffer);
  // A close for a buffer that still lives in a view: removes or turns over one view entry.
  void resolveViewChange(BufferId buffer);
  // The editor opened `opened` into view. When that view now holds it alone, the document it
  // replaced there (a clean untitled one, freed without a close notification) leaves the tree.
  void dropReplacedEntries(BufferId opened, int view);
  // A document of view was activated. When the other view is hidden, the entries of what it
  // still holds (the placeholder left behind by its last close or move) leave the tree.
  void dropHiddenViewEntries(int view);

  // Re-renders the item of the buffer's entry in view: text, edited and read-only icon, view mark.
  void refreshFileItem(BufferId buffer, int view);
  // SCN_SAVEPOINTREACHED (reached) or SCN_SAVEPOINTLEFT from the editing view sourceView.
  // idFrom 0 stands for the document that view shows.
  void onSavePoint(BufferId idFrom, bool reached, int sourceView);
  // NPPN_FILESAVED: both view entries take the saved path and lose their marks.
  void onFileSaved(BufferId buffer);
  // NPPN_READONLYCHANGED: both view entries show the editor's read-only state, whoever changed
  // it (the editor's tab menu, its Edit menu, the file's attributes).
  void onReadOnlyChanged(BufferId buffer, bool readOnly);

 private:
  void selectEntry(TreeItem item);
  void removeEntry(VFile& entry);
  BufferId documentShownIn(int view);
  void addTwin(const VFile& existing, bool dark);
  // Adds the entry of a document the tree lacks at the end of the root, or back in the folder
  // it was closed in.
  void addEntry(VFile added, bool opened, bool dark);

  EditorDocuments& editor_;
  DocumentItems& items_;
  int& currentView_;
  bool& syncSelecting_;
  EntryMover* mover_;
};

}  // namespace quorvel
