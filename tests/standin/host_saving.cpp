// Saving, renaming, reloading, read-only flags and save points, with the editor's
// notifications.
#include <stdexcept>

#include "host_internal.h"

namespace quorvel::standin {

// A Scintilla document tells every window it is attached to; the views in attach order (main
// first), then the hidden window the editor loads and saves through.
void Host::savePoint(BufferId buffer, bool reached, bool fromViews, bool fromScratch) {
  unsigned int code = reached ? npp::SCN_SAVEPOINTREACHED : npp::SCN_SAVEPOINTLEFT;
  if (fromViews) {
    for (int v : {mainView, secondView}) {
      // A view without an active tab has -1 here, and it must be ruled out before activeBuffer is
      // asked. A clone active in both views is told twice, main first.
      if (active_[v] >= 0 && activeBuffer(v) == buffer) notifyFromView(v, code, 0);
    }
  }
  if (fromScratch) notifyFrom(scratch_, code, 0);
}

// Sets the state first, so a plugin that queries the host from its handler sees the new value. It
// notifies even if the state did not change, and never from the hidden window.
void Host::setSavePoint(BufferId buffer, bool atSavePoint, std::uintptr_t idFrom) {
  mutableDocument(buffer)->atSavePoint = atSavePoint;
  refreshViews();
  unsigned int code = atSavePoint ? npp::SCN_SAVEPOINTREACHED : npp::SCN_SAVEPOINTLEFT;
  for (int v : {mainView, secondView}) {
    if (active_[v] >= 0 && activeBuffer(v) == buffer) notifyFromView(v, code, idFrom);
  }
}

void Host::save(BufferId buffer, bool writeFails) {
  Document* doc = mutableDocument(buffer);
  // A clean or read-only document is skipped without any notification. This also means saveAll
  // saves a clone only once.
  if (doc->atSavePoint || doc->readOnly) return;
  notify(editor::fileBeforeSave, buffer);
  // A failed write leaves the document modified and keeps its backup path, but the before and
  // after notifications are both sent.
  if (!writeFails) {
    doc->atSavePoint = true;
    doc->backupPath.clear();
    refreshViews();
    savePoint(buffer, true, true, true);
  }
  notify(npp::NPPN_FILESAVED, buffer);
}

bool Host::saveAs(BufferId buffer, const std::wstring& newPath) {
  BufferId holder = findBuffer(newPath);
  // If another buffer already has this path, that buffer is shown and nothing is saved. Saving to
  // the document's own path goes on normally. Unlike save, this does not skip clean or read-only
  // documents.
  if (holder != 0 && holder != buffer) {
    switchToBuffer(holder);
    return false;
  }
  Document* doc = mutableDocument(buffer);
  notify(editor::fileBeforeSave, buffer);
  changePath(*doc, newPath);
  doc->untitled = false;
  doc->atSavePoint = true;
  doc->backupPath.clear();
  refreshViews();
  savePoint(buffer, true, true, true);
  notify(npp::NPPN_FILESAVED, buffer);
  return true;
}

void Host::saveAll() {
  for (int v : {mainView, secondView}) {
    if (!visible_[v]) continue;
    // Iterates over a copy, since a plugin's reaction to a notification may change the tabs. The
    // lookup below skips documents that have gone in the meantime.
    std::vector<BufferId> list = tabs_[v];
    for (BufferId id : list) {
      if (document(id) != nullptr) save(id);
    }
  }
}

void Host::rename(BufferId buffer, const std::wstring& newPath, RenameOutcome outcome) {
  // Cancelling sends nothing at all, whereas a failed move sends the before and cancel pair and
  // keeps the old path.
  if (outcome == RenameOutcome::cancelled) return;
  Document* doc = mutableDocument(buffer);
  notify(editor::fileBeforeRename, buffer);
  if (outcome == RenameOutcome::moveFailed) {
    notify(editor::fileRenameCancel, buffer);
    return;
  }
  changePath(*doc, newPath);
  refreshViews();
  notify(npp::NPPN_FILERENAMED, buffer);
}

void Host::reload(BufferId buffer) {
  Document* doc = mutableDocument(buffer);
  savePoint(buffer, false, false, true);
  doc->atSavePoint = true;
  savePoint(buffer, true, false, true);
  refreshViews();
  // A tab in the current view is activated by the reload. If only the other visible view has the
  // document, the activation names the current buffer, not the reloaded one.
  if (auto index = tabIndex(buffer, currentView_)) {
    setActive(currentView_, *index, true);
  } else if (visible_[otherView(currentView_)] && tabIndex(buffer, otherView(currentView_))) {
    notify(npp::NPPN_BUFFERACTIVATED, currentBuffer());
  }
}

void Host::setReadOnly(BufferId buffer, bool readOnly) {
  Document* doc = mutableDocument(buffer);
  doc->readOnly = readOnly;
  refreshViews();
  // Bit 0 is read-only and bit 1 is modified: a modified read-only document gives 1 | 2 = 3, a
  // clean writable one 0. The buffer id travels in the window field.
  std::uintptr_t flags = (readOnly ? 1u : 0u) | (doc->atSavePoint ? 0u : 2u);
  notifyFrom(reinterpret_cast<void*>(buffer), editor::readOnlyChanged, flags);
}

void Host::setReadOnlyForAll(bool readOnly) {
  for (int v : {mainView, secondView}) {
    // Hidden views are included, and a document open in both views is notified twice.
    std::vector<BufferId> list = tabs_[v];
    for (BufferId id : list) setReadOnly(id, readOnly);
  }
}

}  // namespace quorvel::standin
