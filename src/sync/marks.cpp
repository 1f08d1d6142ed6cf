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

void DocumentSync::refreshFileItem(BufferId buffer, int view) {
  const VFile* entry = findFileByBufferIdAndView(vData.rootCoffer, buffer, view);
  if (entry == nullptr) return;
  const bool dark = editor_.darkMode();
  const auto state = vData.savePointStates.find(buffer);
  const bool leftSavePoint = state != vData.savePointStates.end() && !state->second;
  const int icon = fileItemIcon(entry->isReadOnly, entry->isEdited, leftSavePoint, dark);
  items_.renderFileItem(entry->treeItem, entry->name, icon, entry->view == 1);
}

void DocumentSync::onSavePoint(BufferId idFrom, bool reached) {
  if (!vData.pluginReady) return;
  const BufferId buffer = idFrom != 0 ? idFrom : editor_.currentBuffer();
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
    entry->name = fileNameOfPath(entry->path);
    entry->backupFilePath.clear();
    entry->isEdited = false;
    entry->isReadOnly = false;
    entry->isActive = true;
    refreshFileItem(buffer, view);
  }
  saveTree();
}

}  // namespace quorvel
