#include "sync/merge.h"

#include "model/renumber.h"
#include "sync/merge_support.h"
#include "sync/names.h"

#include <unordered_map>
#include <unordered_set>

// The editor's session file describes the last exit, so a tree merged with it alone is stale as
// soon as documents were opened or closed since (or when the editor keeps no session at all).
// What the editor answers about its tabs is the truth; this merge goes by that.
namespace quorvel {

using namespace mergeDetail;

namespace {

struct BufferKey {
  std::uintptr_t buffer;
  std::int32_t view;
  bool operator==(const BufferKey& other) const {
    return buffer == other.buffer && view == other.view;
  }
};

struct BufferKeyHash {
  std::size_t operator()(const BufferKey& key) const {
    return std::hash<std::uintptr_t>{}(key.buffer) * 31u + static_cast<std::size_t>(key.view);
  }
};

using BufferSet = std::unordered_set<BufferKey, BufferKeyHash>;

// Binds each open document to its entry; answers the documents that have none.
std::vector<const OpenDocument*> bindEntries(const std::vector<OpenDocument>& documents) {
  std::unordered_map<BufferKey, VFile*, BufferKeyHash> bound;
  TextIndex<VFile*> unbound;  // the first unbound entry of each path (untitled: name) and view
  forEachFile(vData.rootCoffer, [&](VFile& file) {
    if (file.bufferId != 0) {
      bound.try_emplace(BufferKey{file.bufferId, file.view}, &file);
    } else {
      const std::string& key = isUntitledPath(file.path) ? file.name : file.path;
      unbound.try_emplace(TextKey{key, file.view}, &file);
    }
  });
  std::vector<const OpenDocument*> missing;
  for (const OpenDocument& document : documents) {
    VFile* entry = nullptr;
    const auto byBuffer = bound.find(BufferKey{document.bufferId, document.view});
    if (byBuffer != bound.end()) {
      entry = byBuffer->second;
      if (entry->path != document.path) {
        // A change of path the tree missed (or a freed buffer's address given to another
        // document): the entry keeps its place and shows what the editor shows.
        entry->name = entry->backupFilePath.empty() ? nameAfterLastSeparator(document.path)
                                                    : document.path;
        entry->path = document.path;
      }
    } else {
      const auto byPath = unbound.find(TextKey{document.path, document.view});
      if (byPath != unbound.end()) {
        entry = byPath->second;
        unbound.erase(byPath);
        entry->bufferId = document.bufferId;
        // An untitled entry is found by its name; a stored one whose path says otherwise (a
        // hand-edited file) takes the document's, which is what it now stands for.
        entry->path = document.path;
      }
    }
    if (entry == nullptr) {
      missing.push_back(&document);
      continue;
    }
    entry->isActive = document.isActive;
  }
  return missing;
}

// Keeps the first entry of each open document and view, in traversal order; the removal walk
// goes in that order too.
bool dropEntriesOfClosedDocuments(const std::vector<OpenDocument>& documents) {
  BufferSet open;
  for (const OpenDocument& document : documents) open.insert({document.bufferId, document.view});
  BufferSet kept;
  bool removed = false;
  auto closed = [&](VFile& entry) {
    const BufferKey key{entry.bufferId, entry.view};
    const bool keep = entry.bufferId != 0 && open.count(key) != 0 && kept.insert(key).second;
    removed = removed || !keep;
    return !keep;
  };
  removeFilesWhere(vData.rootCoffer, closed);
  return removed;
}

VFile entryFor(const OpenDocument& document) {
  VFile entry;
  entry.name = nameAfterLastSeparator(document.path);
  entry.path = document.path;
  entry.view = document.view;
  entry.session = 0;
  entry.isActive = document.isActive;
  entry.bufferId = document.bufferId;
  return entry;
}

// Appends the documents that have no entry. Only the root's own list grows, except for the
// second entry of a clone, so the largest order is kept here instead of searched for each time.
void addEntries(const std::vector<const OpenDocument*>& missing,
                const std::vector<OpenDocument>& documents, std::vector<AddedDocument>* added) {
  Coffer& root = vData.rootCoffer;
  std::unordered_set<std::uintptr_t> inMainView;
  for (const OpenDocument& document : documents) {
    if (document.view == 0) inMainView.insert(document.bufferId);
  }
  std::int32_t largest = maxOrder(root);
  for (const OpenDocument* document : missing) {
    VFile entry = entryFor(*document);
    const VFile* mainEntry = nullptr;
    if (document->view == 1 && inMainView.count(document->bufferId) != 0) {
      mainEntry = findFileByBufferIdAndView(root, document->bufferId, 0);
    }
    Coffer* holder = mainEntry != nullptr ? folderHoldingFile(root, mainEntry) : nullptr;
    if (holder == nullptr) {
      entry.order = orderAfter(largest);
      largest = entry.order;
      if (added != nullptr) added->push_back({entry.path, entry.view});
      root.fileList.push_back(std::move(entry));
      continue;
    }
    // A clone: its second entry stands right behind the first, as the activation makes it.
    entry.order = orderAfter(mainEntry->order);
    adjustGlobalOrdersForFileMove(orderBound, entry.order);
    largest = orderAfter(largest);
    holder->fileList.push_back(std::move(entry));
  }
}

// What the session file knew of a document and the editor does not say: its backup (an unsaved
// text kept by the editor) and its read-only mark.
void takeSessionMarks(const std::vector<VFile>& sessionFiles) {
  if (sessionFiles.empty()) return;
  TextIndex<const VFile*> byPath;
  for (const VFile& document : sessionFiles) {
    byPath.try_emplace(TextKey{document.path, document.view}, &document);
  }
  forEachFile(vData.rootCoffer, [&](VFile& entry) {
    const auto found = byPath.find(TextKey{entry.path, entry.view});
    if (found == byPath.end()) return;
    const VFile& document = *found->second;
    entry.backupFilePath = document.backupFilePath;
    entry.isEdited = document.isEdited;
    entry.isReadOnly = document.isReadOnly;
  });
}

}  // namespace

OpenPaths savedDocumentPaths(const std::vector<OpenDocument>& documents) {
  OpenPaths paths;
  for (const OpenDocument& document : documents) {
    if (!isUntitledPath(document.path)) paths.insert(document.path);
  }
  return paths;
}

bool reconcileWithOpenDocuments(const std::vector<OpenDocument>& documents,
                                const std::vector<VFile>& sessionFiles,
                                std::vector<AddedDocument>* added) {
  const std::vector<const OpenDocument*> missing = bindEntries(documents);
  const bool removed = dropEntriesOfClosedDocuments(documents);
  addEntries(missing, documents, added);
  takeSessionMarks(sessionFiles);
  return removed || !missing.empty();
}

}  // namespace quorvel
