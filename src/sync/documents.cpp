#include "sync/documents.h"

#include "host/log.h"
#include "model/renumber.h"
#include "storage/storage.h"
#include "sync/names.h"
#include "sync/reopen.h"

namespace quorvel {
namespace {

// A buffer position of the second view carries view 1 in bits 30-31, so it is always above this.
constexpr std::int64_t secondViewPositions = 0x10000;

constexpr int viewOfPosition(std::int64_t position) { return static_cast<int>((position >> 30) & 3); }

VFile* findByPathOrName(Coffer& root, const std::string& path, int view) {
  return isUntitledPath(path) ? findFileByNameAndView(root, path, view)
                              : findFileByPathAndView(root, path, view);
}

}  // namespace

std::vector<OpenDocument> openDocuments(EditorDocuments& editor) {
  const int counts[2] = {editor.openDocumentCount(0), editor.openDocumentCount(1)};
  const int current = editor.currentView() == 1 ? 1 : 0;
  std::vector<OpenDocument> documents;
  for (int view = 0; view <= 1; ++view) {
    const int shown = editor.shownIndex(view);
    if (shown < 0) continue;
    for (int index = 0; index < counts[view]; ++index) {
      OpenDocument document;
      document.bufferId = editor.bufferAt(index, view);
      document.view = view;
      document.path = editor.fullPath(document.bufferId);
      document.isActive = view == current && index == shown;
      documents.push_back(std::move(document));
    }
  }
  return documents;
}

void DocumentSync::syncActiveDocument(BufferId buffer, int view, bool opened) {
  currentView_ = view;
  if (syncSelecting_) {
    syncSelecting_ = false;
    return;
  }
  const bool dark = editor_.darkMode();
  if (buffer == 0) buffer = editor_.currentBuffer();
  Coffer& root = vData.rootCoffer;

  // A document shown in both views has an entry for each: the one of the view it was
  // activated in is the one to select.
  VFile* entry = findFileByBufferIdAndView(root, buffer, currentView_);
  if (entry == nullptr) entry = findFileByBufferId(root, buffer);
  if (entry != nullptr) {
    const std::vector<VFile*> entries = filesByBufferId(root, buffer);
    if (entries.size() == 1 && entries.front()->view != currentView_) {
      // Just cloned into this view: the document gets a second entry. The save sorts the
      // lists, so the entry is looked up again afterwards.
      addTwin(*entries.front(), dark);
      // A clone takes the place of the view's lone clean untitled tab, which the editor frees
      // without a word: its entry goes with it.
      dropReplacedEntries(buffer, currentView_);
      entry = findFileByBufferIdAndView(root, buffer, currentView_);
    }
  } else {
    const std::string path = editor_.fullPath(buffer);
    const std::int64_t position = editor_.position(buffer, currentView_);
    if (position == -1) return;
    // The second view's only tab, activated while the main view is shown, is the placeholder
    // the editor puts there when that view empties, just before it hides the view. With the
    // main view hidden it is the one document the user sees, and it belongs in the tree.
    if (!opened && position > secondViewPositions && editor_.openDocumentCount(currentView_) == 1 &&
        editor_.shownIndex(0) >= 0) {
      return;
    }
    // A stored entry of this document in its own view is this document: it is bound, so that
    // its close finds it. Failing that, an entry of the main view stands for it, unbound.
    entry = findByPathOrName(root, path, currentView_);
    if (entry != nullptr && entry->bufferId == 0) {
      entry->bufferId = buffer;
    } else if (currentView_ != 0) {
      entry = findByPathOrName(root, path, 0);
    }
    // An entry bound to another buffer is another document's, whatever its name: the editor's
    // new untitled tab that takes the place of a closed "new 1" is called "new 1" too, and the
    // closed one's entry leaves with its close.
    if (entry != nullptr && entry->bufferId != 0 && entry->bufferId != buffer) entry = nullptr;
    if (entry == nullptr) {
      VFile added;
      added.order = orderAfter(maxOrder(root));
      added.name = nameAfterLastSeparator(path);
      added.path = path;
      added.view = currentView_;
      added.session = 0;
      added.isActive = true;
      added.bufferId = buffer;
      addEntry(std::move(added), opened, dark);
      entry = findFileByBufferIdAndView(root, buffer, currentView_);
    }
  }
  if (entry == nullptr) return;
  currentView_ = entry->view;
  selectEntry(entry->treeItem);
}

void DocumentSync::addEntry(VFile added, bool opened, bool dark) {
  Coffer& root = vData.rootCoffer;
  // Only an opening brings a document back: an activation of one the tree lacks is no reopening.
  std::optional<RememberedPlace> place;
  if (opened && mover_ != nullptr) place = takeRememberedPlace(added);
  root.fileList.push_back(std::move(added));
  if (place) {
    const PlaceMove move = placeMoveFor(root, *place, root.fileList.back().order);
    if (move.possible) {
      // The move builds the entry's item in its folder; the drop's check and save follow.
      mover_->runMove([move] { return move.run(); }, move.from, move.to);
      return;
    }
  }
  items_.insertFile(root.fileList.back(), nullptr, nullptr, dark);
  saveTree();
}

void DocumentSync::addTwin(const VFile& existing, bool dark) {
  VFile twin = existing;
  twin.treeItem = nullptr;
  twin.view = currentView_;
  twin.order = orderAfter(existing.order);
  const TreeItem existingItem = existing.treeItem;
  Coffer& root = vData.rootCoffer;
  Coffer* holder = folderHoldingFile(root, &existing);

  // Makes room right behind the existing entry.
  adjustGlobalOrdersForFileMove(orderBound, twin.order);
  const TreeItem parentItem = holder == &root ? nullptr : holder->treeItem;
  items_.insertFile(twin, parentItem, existingItem, dark);
  const BufferId buffer = twin.bufferId;
  const int view = twin.view;
  // The push may move the list, so `existing` is not touched after it.
  holder->fileList.push_back(std::move(twin));
  // The item was drawn from the stored marks only; a clone of a document with unsaved changes
  // must show them as its original does, so the editor's save point is applied as to any item.
  refreshFileItem(buffer, view);
  saveTree();
}

void DocumentSync::selectEntry(TreeItem item) {
  if (items_.selectedItem() == item) return;
  const SyncSelecting selecting(syncSelecting_);
  items_.selectItem(item);
}

void DocumentSync::removeClosedFile(BufferId buffer, int view) {
  Coffer& root = vData.rootCoffer;
  VFile* entry = findFileByBufferIdAndView(root, buffer, view);
  if (entry == nullptr) {
    writeDebugOutput(syncTexts::fileNotFoundRaw);
    return;
  }
  // An entry without an item has never been on screen; it stays until a merge decides on it.
  if (entry->treeItem == nullptr) return;
  removeEntry(*entry);
}

void DocumentSync::closeDocument(BufferId buffer) {
  Coffer& root = vData.rootCoffer;
  VFile* entry = findFileByBufferIdAndView(root, buffer, 0);
  if (entry == nullptr || entry->treeItem == nullptr) entry = findFileByBufferIdAndView(root, buffer, 1);
  // Only an entry that the close removes has a place to leave.
  if (entry != nullptr && entry->treeItem != nullptr) rememberClosedEntry(root, *entry);
  removeClosedFile(buffer, 0);
  removeClosedFile(buffer, 1);
}

void DocumentSync::removeEntry(VFile& entry) {
  Coffer& root = vData.rootCoffer;
  // Deleting the selected item makes the tree view select another one by itself; that is no
  // choice of the user's and must not activate a third document.
  const bool wasSelected = items_.selectedItem() == entry.treeItem;
  {
    const SyncSelecting selecting(syncSelecting_, wasSelected);
    items_.deleteItem(entry.treeItem);
  }
  const std::int32_t order = entry.order;
  Coffer* holder = folderHoldingFile(root, &entry);
  removeFilesWithOrder(*holder, order);
  adjustGlobalOrdersForFileMove(order, orderBound);
  saveTree();
  debugLog("{}", syncTexts::fileClosed);
}

void DocumentSync::dropReplacedEntries(BufferId opened, int view) {
  if (editor_.openDocumentCount(view) != 1) return;
  // The view held one tab before as well, so its entries are few: all but the opened
  // document's are checked against the editor's tabs.
  std::vector<BufferId> gone;
  for (VFile* file : allFiles(vData.rootCoffer)) {
    if (file->view != view || file->bufferId == 0 || file->bufferId == opened) continue;
    const std::int64_t position = editor_.position(file->bufferId, view);
    if (position == -1 || viewOfPosition(position) != view) gone.push_back(file->bufferId);
  }
  for (BufferId buffer : gone) {
    VFile* entry = findFileByBufferIdAndView(vData.rootCoffer, buffer, view);
    if (entry != nullptr && entry->treeItem != nullptr) removeEntry(*entry);
  }
}

void DocumentSync::dropHiddenViewEntries(int view) {
  const int hidden = view == 1 ? 0 : 1;
  if (editor_.shownIndex(hidden) >= 0) return;
  const int count = editor_.openDocumentCount(hidden);
  for (int index = 0; index < count; ++index) {
    const BufferId buffer = editor_.bufferAt(index, hidden);
    VFile* entry = findFileByBufferIdAndView(vData.rootCoffer, buffer, hidden);
    if (entry != nullptr && entry->treeItem != nullptr) removeEntry(*entry);
  }
}

void DocumentSync::renameFile(BufferId buffer) {
  if (!vData.pluginReady) return;
  const std::string newPath = editor_.fullPath(buffer);
  if (editor_.position(buffer, 0) == -1) return;
  // A clone has an entry in each view: both take the new name.
  const std::vector<VFile*> entries = filesByBufferId(vData.rootCoffer, buffer);
  if (entries.empty()) {
    debugLog("{}", syncTexts::fileNotFound);
    return;
  }
  bool shown = false;
  for (VFile* entry : entries) {
    // For an unsaved document the editor's "path" is its title, shown whole.
    const std::string text =
        entry->backupFilePath.empty() ? nameAfterLastSeparator(newPath) : newPath;
    entry->name = text;
    entry->path = newPath;
    const TreeItem item = entry->treeItem;
    if (item == nullptr) continue;  // kept in memory until the next save
    items_.setItemText(item, text);
    shown = true;
  }
  if (!shown) return;
  saveTree();
  writeDebugOutput(syncTexts::fileRenamedRaw);
}

}  // namespace quorvel
