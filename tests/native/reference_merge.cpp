#include "reference_merge.h"

#include "reference_tree.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quorvel::reference {
namespace {

// None of the tree's helpers is called here (lookups, largest order, removal, renumbering):
// the differential test holds the merge to this, so each step is written out from its rule.

// Every node of the tree: each folder's files, then each subfolder followed by its contents.
void nodesInTraversal(Coffer& folder, std::vector<VBase*>& out) {
  for (VFile& file : folder.fileList) out.push_back(&file);
  for (Coffer& sub : folder.folderList) {
    out.push_back(&sub);
    nodesInTraversal(sub, out);
  }
}

void filesInTraversal(Coffer& folder, std::vector<VFile*>& out) {
  for (VFile& file : folder.fileList) out.push_back(&file);
  for (Coffer& sub : folder.folderList) filesInTraversal(sub, out);
}

void foldersInPreOrder(Coffer& folder, std::vector<VBase*>& out) {
  for (Coffer& sub : folder.folderList) {
    out.push_back(&sub);
    foldersInPreOrder(sub, out);
  }
}

// A gap at order closes as a document moved past the end would close it: every node strictly
// between order and the bound 2147483647, files first and then the folders in pre-order, moves
// down by one, its tree item told at once. A node at the bound itself stays.
void closeGapAt(std::int32_t order) {
  std::vector<VFile*> files;
  filesInTraversal(vData.rootCoffer, files);
  std::vector<VBase*> nodes(files.begin(), files.end());
  foldersInPreOrder(vData.rootCoffer, nodes);
  for (VBase* node : nodes) {
    if (node->order > order && node->order < 2147483647) setNodeOrder(*node, node->order - 1);
  }
}

// The first file of the traversal that matches.
template <typename Match>
VFile* firstFile(const Match& match) {
  std::vector<VBase*> nodes;
  nodesInTraversal(vData.rootCoffer, nodes);
  for (VBase* node : nodes) {
    auto* file = dynamic_cast<VFile*>(node);
    if (file != nullptr && match(*file)) return file;
  }
  return nullptr;
}

// Walks the file entries folder by folder (own files, then each subfolder) and removes every
// entry for which shouldRemove answers true: every file of that folder with the entry's order
// goes, and the gap closes at once.
template <typename Predicate>
void removeFilesWhere(Coffer& folder, Predicate& shouldRemove) {
  for (std::size_t i = 0; i < folder.fileList.size();) {
    if (!shouldRemove(folder.fileList[i])) {
      ++i;
      continue;
    }
    const std::int32_t order = folder.fileList[i].order;
    std::vector<VFile> kept;
    std::size_t keptBefore = 0;
    for (std::size_t j = 0; j < folder.fileList.size(); ++j) {
      if (folder.fileList[j].order == order) continue;
      if (j < i) ++keptBefore;
      kept.push_back(folder.fileList[j]);
    }
    folder.fileList = kept;
    closeGapAt(order);
    i = keptBefore;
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
    VFile* entry = firstFile([&](const VFile& f) {
      return f.path == document.path && f.view == document.view;
    });
    if (entry == nullptr) {
      entry = firstFile([&](const VFile& f) {
        return f.name == document.name && f.view == document.view;
      });
    }
    if (entry == nullptr) {
      const std::int64_t next = std::int64_t{largestOrder(root)} + 1;
      document.order = static_cast<std::int32_t>(std::min<std::int64_t>(next, 2147483647));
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
  for (const OpenDocument& document : documents) {
    const bool untitled = document.path.find('\\') == std::string::npos;
    VFile* entry = firstFile([&](const VFile& f) {
      return (untitled ? f.name : f.path) == document.path && f.view == document.view;
    });
    if (entry != nullptr && entry->bufferId == 0) entry->bufferId = document.bufferId;
  }
}

}  // namespace quorvel::reference
