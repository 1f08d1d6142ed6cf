/*
 * Chooses the icon of a file item and carries save point, save and read-only notifications over to
 * the tree. The handlers do nothing until vData.pluginReady is set. They change the state in vData
 * first and then call refreshFileItem, which looks the entry up again and draws from that state. A
 * document can have an entry in each view, so views 0 and 1 are both updated.
 */
#include "sync/marks.h"

#include "storage/storage.h"
#include "sync/documents.h"
#include "sync/names.h"

namespace quorvel {

int fileItemIcon(bool readOnly, bool edited, bool leftSavePoint, bool dark) {
  if (readOnly) return dark ? fileIcons::readOnlyDark : fileIcons::readOnlyLight;
  if (edited || leftSavePoint) return fileIcons::edited;
  return dark ? fileIcons::plainDark : fileIcons::plainLight;
}

int entryIcon(const VFile& entry, bool dark) {
  const auto state = vData.savePointStates.find(entry.bufferId);
  // An unbound entry (bufferId 0) or a buffer with no recorded state counts as being at its save
  // point; a stored false gives icon 4 unless the entry is read-only.
  const bool leftSavePoint =
      entry.bufferId != 0 && state != vData.savePointStates.end() && !state->second;
  return fileItemIcon(entry.isReadOnly, entry.isEdited, leftSavePoint, dark);
}

void DocumentSync::refreshFileItem(BufferId buffer, int view) {
  const VFile* entry = findFileByBufferIdAndView(vData.rootCoffer, buffer, view);
  if (entry == nullptr) return;
  const int icon = entryIcon(*entry, editor_.darkMode());
  items_.renderFileItem(entry->treeItem, entry->name, icon, entry->view == 1);
}

// A view reports the save point of the document it shows, which need not be the current
// document: saving all documents also reaches the one shown in the other view.
BufferId DocumentSync::documentShownIn(int view) {
  const int index = editor_.shownIndex(view);
  return index >= 0 ? editor_.bufferAt(index, view) : editor_.currentBuffer();
}

void DocumentSync::onSavePoint(BufferId idFrom, bool reached, int sourceView) {
  if (!vData.pluginReady) return;
  const BufferId buffer = idFrom != 0 ? idFrom : documentShownIn(sourceView);
  // Must come before the refreshes, because entryIcon reads this map.
  vData.savePointStates[buffer] = reached;
  refreshFileItem(buffer, 0);
  refreshFileItem(buffer, 1);
}

void DocumentSync::onFileSaved(BufferId buffer) {
  if (!vData.pluginReady) return;
  for (int view = 0; view <= 1; ++view) {
    VFile* entry = findFileByBufferIdAndView(vData.rootCoffer, buffer, view);
    if (entry == nullptr) continue;
    entry->path = editor_.fullPath(buffer);
    // Derived from the path stored just above, so the order of these two lines matters.
    entry->name = fileNameOfPath(entry->path);
    entry->backupFilePath.clear();
    entry->isEdited = false;
    entry->isReadOnly = false;
    entry->isActive = true;
    refreshFileItem(buffer, view);
  }
  saveTree();
}

void DocumentSync::onReadOnlyChanged(BufferId buffer, bool readOnly) {
  if (!vData.pluginReady) return;
  bool changed = false;
  for (int view = 0; view <= 1; ++view) {
    VFile* entry = findFileByBufferIdAndView(vData.rootCoffer, buffer, view);
    if (entry == nullptr) continue;
    // The editor tells every time the flag is set, mostly to the same value.
    if (entry->isReadOnly == readOnly) continue;
    entry->isReadOnly = readOnly;
    // Stays false when no entry differs, so a repeated notification costs no saveTree.
    changed = true;
    refreshFileItem(buffer, view);
  }
  if (changed) saveTree();
}

}  // namespace quorvel
