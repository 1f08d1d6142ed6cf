// The host's notifications and what they carry into the plugin: the guarded dispatch of beNotified
// and the document synchronisation it drives.
#pragma once

#include "host/win32/npp_interface.h"
#include "sync/documents.h"

namespace quorvel {

// beNotified: the guarded dispatch of host and Scintilla notifications.
void onNotification(const npp::SCNotification* notification);

// The editor's documents carried into the tree: over the host's documents, the panel's items and
// moves, currentView and syncSelecting.
DocumentSync& documentSync();

}  // namespace quorvel
