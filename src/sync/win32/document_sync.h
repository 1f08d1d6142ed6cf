// The editor's document notifications, carried into the tree: the Win32 side of document
// synchronisation. The notification dispatch and the panel call these.
#pragma once

#include <cstdint>
#include <vector>

#include "sync/merge.h"

namespace quorvel {

// Adds, twins or selects the entry of the buffer in view (0 main, 1 second); buffer 0 means
// the host's current one.
void syncActiveDocument(std::uintptr_t buffer, int view, bool opened = false);
// Removes the entry of a buffer that has left view.
void removeClosedFile(std::uintptr_t buffer, int view);
// The buffer has left every view: its place is remembered, then its entries go.
void closeDocument(std::uintptr_t buffer);
// A closed buffer still lives in one view: decides which view entry goes.
void resolveViewChange(std::uintptr_t buffer);
// Follows the host's new name of the buffer.
void renameFile(std::uintptr_t buffer);
// Takes the saved buffer's path and clears its marks.
void onFileSaved(std::uintptr_t buffer);
// The editor set the buffer's read-only flag (the same value again, too).
void onReadOnlyChanged(std::uintptr_t buffer, bool readOnly);
// The document shown in sourceView (0 main, 1 second) reached (true) or left (false) its save
// point; a non-zero buffer names the document instead.
void onSavePoint(std::uintptr_t buffer, bool reached, int sourceView);
// Re-renders the item of the buffer's entry in view: text, icon and second-view mark.
void refreshFileItem(std::uintptr_t buffer, int view);
// Binds stored entries to the buffers the host has open. Saves nothing, touches no item.
void bindBufferIds();
// The documents the host has open now, both views in tab order.
std::vector<OpenDocument> hostOpenDocuments();
// Merges the tree with documents (by default those the host has open now), taking backups and
// read-only marks from vData.sessionFiles. Saves nothing, touches no item; answers whether an
// entry was removed or added. The documents it appended go to added when given.
bool mergeOpenDocuments(const std::vector<OpenDocument>& documents,
                        std::vector<AddedDocument>* added = nullptr);
bool mergeOpenDocuments(std::vector<AddedDocument>* added = nullptr);
// After NPPN_FILEOPENED into view: the document it replaced there leaves the tree.
void dropReplacedEntries(std::uintptr_t opened, int view);
// After an activation in view: entries of what a hidden other view holds leave the tree.
void dropHiddenViewEntries(int view);

}  // namespace quorvel
