#include "sync/merge.h"

#include "model/renumber.h"
#include "sync/merge_support.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

// With thousands of documents, a walk of the whole tree or of the whole session list per match
// makes the first show take most of a second. So each operation builds hash indexes of its own
// and keeps them in step with what it changes; every answer stays the one a plain walk would
// give, the first hit in traversal order.
namespace quorvel {

using namespace mergeDetail;

namespace {

// --- the three passes ------------------------------------------------------------------------

bool isUntitledEntry(const VFile& entry) { return entry.name == entry.path; }

// Untitled documents have no file to go by: an entry keeps its place only when the session
// still holds a document of that name in its view.
void matchUntitledEntries(const std::vector<VFile>& sessionFiles) {
  TextIndex<const VFile*> firstByName;  // filled at the first untitled entry
  auto unmatched = [&](VFile& entry) {
    if (!isUntitledEntry(entry)) return false;
    if (firstByName.empty()) {
      firstByName.reserve(sessionFiles.size());
      for (const VFile& document : sessionFiles) {
        firstByName.try_emplace(TextKey{document.name, document.view}, &document);
      }
    }
    const auto match = firstByName.find(TextKey{entry.name, entry.view});
    if (match == firstByName.end()) return true;
    entry.backupFilePath = match->second->backupFilePath;
    entry.path = match->second->path;
    entry.isActive = match->second->isActive;
    return false;
  };
  removeFilesWhere(vData.rootCoffer, unmatched);
}

// The entries of the tree as the document pass finds them. The pass appends to the root's own
// list, whose entries come before everything inside the folders in traversal order, and it
// renames entries, so an entry's place in the traversal is kept as a number: its index in the
// root's own list, else a number after room for every appended entry.
class DocumentPassIndex {
 public:
  struct Slot {
    std::int64_t place = 0;
    VFile* entry = nullptr;
  };

  DocumentPassIndex(Coffer& root, std::size_t appendable)
      : root_(root),
        folderPlaces_(static_cast<std::int64_t>(root.fileList.size() + appendable)),
        capacity_(fileCount(root) + appendable) {
    // Sized once: growing a table of thousands rehashes it again and again, and each new bucket
    // array is a large allocation that makes the allocator sweep every small block freed so far.
    byPath_.reserve(capacity_);
    visitInOrder([this](const Slot& slot) {
      byPath_.try_emplace(TextKey{slot.entry->path, slot.entry->view}, slot);
    });
  }

  Slot byPath(const std::string& path, std::int32_t view) const {
    const auto found = byPath_.find(TextKey{path, view});
    return found == byPath_.end() ? Slot{} : found->second;
  }

  // Built at the first question: while every document is found by path it is never needed.
  Slot byName(const std::string& name, std::int32_t view) {
    if (!namesIndexed_) {
      namesIndexed_ = true;
      byName_.reserve(capacity_);
      visitInOrder([this](const Slot& slot) { insertByName(slot); });
    }
    const auto found = byName_.find(NameKey{name, view});
    return found == byName_.end() || found->second.empty() ? Slot{} : found->second.front();
  }

  // The entry just appended to the root's own list.
  void appended(VFile& entry) {
    const Slot slot{static_cast<std::int64_t>(root_.fileList.size()) - 1, &entry};
    byPath_.try_emplace(TextKey{entry.path, entry.view}, slot);
    if (namesIndexed_) insertByName(slot);
  }

  void rename(const Slot& slot, const std::string& name) {
    if (namesIndexed_) {
      std::vector<Slot>& old = byName_[NameKey{slot.entry->name, slot.entry->view}];
      old.erase(std::lower_bound(old.begin(), old.end(), slot, earlier));
    }
    slot.entry->name = name;
    if (namesIndexed_) insertByName(slot);
  }

 private:
  using NameKey = ViewKey<std::string>;  // owns its text: names change during the pass

  static bool earlier(const Slot& a, const Slot& b) { return a.place < b.place; }

  template <typename Visit>
  void visitInOrder(const Visit& visit) {
    std::int64_t place = 0;
    for (VFile& file : root_.fileList) visit(Slot{place++, &file});
    place = folderPlaces_;
    for (Coffer& subfolder : root_.folderList) {
      forEachFile(subfolder, [&](VFile& file) { visit(Slot{place++, &file}); });
    }
  }

  void insertByName(const Slot& slot) {
    std::vector<Slot>& slots = byName_[NameKey{slot.entry->name, slot.entry->view}];
    slots.insert(std::upper_bound(slots.begin(), slots.end(), slot, earlier), slot);
  }

  static std::size_t fileCount(const Coffer& folder) {
    std::size_t count = folder.fileList.size();
    for (const Coffer& subfolder : folder.folderList) count += fileCount(subfolder);
    return count;
  }

  Coffer& root_;
  const std::int64_t folderPlaces_;
  const std::size_t capacity_;
  // Paths never change during the pass and no entry leaves it, so the first hit stays first.
  TextIndex<Slot> byPath_;
  // Every entry of each name, in traversal order.
  std::unordered_map<NameKey, std::vector<Slot>, ViewKeyHash> byName_;
  bool namesIndexed_ = false;
};

void takeSessionDocuments(std::vector<VFile>& sessionFiles, std::vector<AddedDocument>* added) {
  Coffer& root = vData.rootCoffer;
  // The index holds pointers into the root's list, so appending must not move it.
  root.fileList.reserve(root.fileList.size() + sessionFiles.size());
  DocumentPassIndex index(root, sessionFiles.size());
  // Only the root's own list grows here, each time by an order above all of its files and the
  // folders' largest, so maxOrder of the root is the order appended last (not below 0 when it
  // was the first thing in an empty root).
  std::int32_t largest = maxOrder(root);
  bool rootWasEmpty = root.fileList.empty() && root.folderList.empty();
  for (VFile& document : sessionFiles) {
    DocumentPassIndex::Slot slot = index.byPath(document.path, document.view);
    if (slot.entry == nullptr) slot = index.byName(document.name, document.view);
    if (slot.entry == nullptr) {
      document.order = orderAfter(largest);
      largest = rootWasEmpty ? std::max(document.order, std::int32_t{0}) : document.order;
      rootWasEmpty = false;
      root.fileList.push_back(document);
      index.appended(root.fileList.back());
      if (added != nullptr) added->push_back({document.path, document.view});
      continue;
    }
    VFile* entry = slot.entry;
    if (entry->path != document.path) {
      // Matched by name, so the name is already the document's.
      entry->backupFilePath = document.backupFilePath;
      entry->isActive = document.isActive;
      continue;
    }
    if (entry->backupFilePath != document.backupFilePath) {
      if (entry->name != document.name) index.rename(slot, document.name);
      entry->backupFilePath = document.backupFilePath;
    }
    entry->isEdited = document.isEdited;
    entry->view = document.view;  // the same: the match was made in this view
    entry->session = document.session;
    entry->isReadOnly = document.isReadOnly;
    entry->isActive = document.isActive;
  }
}

// Two empty backup paths count as equal, so an entry without one stays whenever its view holds
// any session document without one.
void dropEntriesMissingFromSession(const std::vector<VFile>& sessionFiles) {
  TextSet paths;
  paths.reserve(sessionFiles.size());
  for (const VFile& document : sessionFiles) paths.insert(TextKey{document.path, document.view});
  TextSet backupPaths;  // filled when an entry's path is not enough
  bool backupPathsIndexed = false;
  auto missing = [&](VFile& entry) {
    if (paths.count(TextKey{entry.path, entry.view}) != 0) return false;
    if (!backupPathsIndexed) {
      backupPathsIndexed = true;
      backupPaths.reserve(sessionFiles.size());
      for (const VFile& document : sessionFiles) {
        backupPaths.insert(TextKey{document.backupFilePath, document.view});
      }
    }
    return backupPaths.count(TextKey{entry.backupFilePath, entry.view}) == 0;
  };
  removeFilesWhere(vData.rootCoffer, missing);
}

}  // namespace

void reconcileWithSession(std::vector<VFile>& sessionFiles, std::vector<AddedDocument>* added) {
  matchUntitledEntries(sessionFiles);
  takeSessionDocuments(sessionFiles, added);
  dropEntriesMissingFromSession(sessionFiles);
}

void bindOpenDocuments(const std::vector<OpenDocument>& documents) {
  const auto untitled = [](const OpenDocument& document) {
    return document.path.find('\\') == std::string::npos;
  };
  const bool anyUntitled = std::any_of(documents.begin(), documents.end(), untitled);
  // Only bufferId changes below, so the first entry of each path and of each name stays first.
  TextIndex<VFile*> byPath;
  TextIndex<VFile*> byName;
  if (!documents.empty()) {
    forEachFile(vData.rootCoffer, [&](VFile& file) {
      byPath.try_emplace(TextKey{file.path, file.view}, &file);
      if (anyUntitled) byName.try_emplace(TextKey{file.name, file.view}, &file);
    });
  }
  for (const OpenDocument& document : documents) {
    const TextIndex<VFile*>& index = untitled(document) ? byName : byPath;
    const auto found = index.find(TextKey{document.path, document.view});
    if (found == index.end()) continue;
    VFile* entry = found->second;
    if (entry->bufferId == 0) entry->bufferId = document.bufferId;
  }
}

}  // namespace quorvel
