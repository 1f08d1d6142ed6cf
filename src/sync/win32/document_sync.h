// The Win32 side of document synchronisation: the editor's documents as the host's messages
// tell them, and the merge of the tree with what the editor has open.
#pragma once

#include <cstdint>
#include <vector>

#include "sync/documents.h"
#include "sync/merge.h"

namespace quorvel {

// The editor's answers about its documents and views, through the host's messages.
EditorDocuments& hostDocuments();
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

}  // namespace quorvel
