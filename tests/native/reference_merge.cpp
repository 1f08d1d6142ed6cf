#include "reference_merge.h"

#include "model/renumber.h"

#include <algorithm>

namespace quorvel::reference {
namespace {

// Walks the file entries in the order of allFiles and removes every entry for which
// shouldRemove answers true, closing its order gap at once. The removal goes through the
// folder the walk found the entry in, so it always takes the entry itself out even when a
// damaged tree gives another node the same order; a lookup by order could miss it there.
template <typename Predicate>
void removeFilesWhere(Coffer& folder, Predicate& shouldRemove) {
  for (std::size_t i = 0; i < folder.fileList.size();) {
    if (!shouldRemove(folder.fileList[i])) {
      ++i;
      continue;
    }
    const std::int32_t order = folder.fileList[i].order;
    const auto removedBefore =
        std::count_if(folder.fileList.begin(), folder.fileList.begin() + static_cast<std::ptrdiff_t>(i),
                      [order](const VFile& file) { return file.order == order; });
    removeFilesWithOrder(folder, order);
    adjustGlobalOrdersForFileMove(order, orderBound);
    i -= static_cast<std::size_t>(removedBefore);
  }
  for (Coffer& subfolder : folder.folderList) removeFilesWhere(subfolder, shouldRemove);
}

bool isUntitledEntry(const VFile& entry) { return entry.name == entry.path; }

// Untitled documents have no file to go by: an entry keeps its place only when the session
// still holds a document of that name in its view.
void matchUntitledEntries(const std::vector<VFile>& sessionFiles) {
  auto unmatched = [&](VFile& entry) {
    if (!isUntitledEntry(entry)) return false;
    const auto match = std::find_if(sessionFiles.begin(), sessionFiles.end(), [&](const VFile& s) {
      return s.name == entry.name && s.view == entry.view;
    });
    if (match == sessionFiles.end()) return true;
    entry.backupFilePath = match->backupFilePath;
    entry.path = match->path;
    entry.isActive = match->isActive;
    return false;
  };
  removeFilesWhere(vData.rootCoffer, unmatched);
}

void takeSessionDocuments(std::vector<VFile>& sessionFiles) {
  Coffer& root = vData.rootCoffer;
  for (VFile& document : sessionFiles) {
    VFile* entry = findFileByPathAndView(root, document.path, document.view);
    if (entry == nullptr) entry = findFileByNameAndView(root, document.name, document.view);
    if (entry == nullptr) {
      document.order = maxOrder(root) + 1;
      root.fileList.push_back(document);
      continue;
    }
    if (entry->path != document.path) {
      entry->name = document.name;
      entry->backupFilePath = document.backupFilePath;
      entry->isActive = document.isActive;
      continue;
    }
    if (entry->backupFilePath != document.backupFilePath) {
      entry->name = document.name;
      entry->backupFilePath = document.backupFilePath;
    }
    entry->isEdited = document.isEdited;
    entry->view = document.view;
    entry->session = document.session;
    entry->isReadOnly = document.isReadOnly;
    entry->isActive = document.isActive;
  }
}

// Two empty backup paths count as equal, so an entry without one stays whenever its view holds
// any session document without one.
void dropEntriesMissingFromSession(const std::vector<VFile>& sessionFiles) {
  auto missing = [&](VFile& entry) {
    return std::none_of(sessionFiles.begin(), sessionFiles.end(), [&](const VFile& s) {
      return s.view == entry.view &&
             (s.path == entry.path || s.backupFilePath == entry.backupFilePath);
    });
  };
  removeFilesWhere(vData.rootCoffer, missing);
}

}  // namespace

void reconcileWithSession(std::vector<VFile>& sessionFiles) {
  matchUntitledEntries(sessionFiles);
  takeSessionDocuments(sessionFiles);
  dropEntriesMissingFromSession(sessionFiles);
}

void bindOpenDocuments(const std::vector<OpenDocument>& documents) {
  Coffer& root = vData.rootCoffer;
  for (const OpenDocument& document : documents) {
    const bool untitled = document.path.find('\\') == std::string::npos;
    VFile* entry = untitled ? findFileByNameAndView(root, document.path, document.view)
                            : findFileByPathAndView(root, document.path, document.view);
    if (entry != nullptr && entry->bufferId == 0) entry->bufferId = document.bufferId;
  }
}

}  // namespace quorvel::reference
