#include "storage/storage.h"

#include "host/log.h"
#include "host/platform.h"
#include "host/save_notice.h"
#include "host/text_codec.h"
#include "storage/storage_format.h"

#include <cmath>
#include <limits>
#include <optional>

namespace quorvel {

std::string storagePath;

std::optional<std::int32_t> storedInt32FromSigned(std::int64_t value) {
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> storedInt32FromUnsigned(std::uint64_t value) {
  if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> storedInt32FromFloat(double value) {
  const double whole = std::trunc(value);
  if (!(whole >= std::numeric_limits<std::int32_t>::min() &&
        whole <= std::numeric_limits<std::int32_t>::max())) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(whole);
}

namespace {

using nlohmann::json;

// The file loadStoredTree found damaged and whose copy the next save still owes. Tied to the path
// so that a later change of storagePath does not copy an unrelated file.
std::string damagedFileAwaitingCopy;
// One notice for the run, whether the copy or the save itself keeps failing.
SaveFailureNotice saveNotice;

SaveScheduler* saveScheduler = nullptr;
bool saveOwed = false;
TreeWrittenHandler treeWritten = nullptr;

enum class FileState { absent, empty, unreadable, present };

// The stored bytes, or why there are none.
FileState readStoredBytes(std::string& bytes) {
  bytes.clear();
  if (storagePath.empty()) return FileState::absent;
  std::optional<std::string> read = fileSystem().readFile(storagePath);
  if (!read) {
    return fileSystem().pathState(storagePath) == PathState::present ? FileState::unreadable
                                                                      : FileState::absent;
  }
  bytes = std::move(*read);
  return bytes.empty() ? FileState::empty : FileState::present;
}

json fileToDocument(const VFile& file) {
  return json{{"backupFilePath", file.backupFilePath},
              {"isActive", file.isActive},
              {"isEdited", file.isEdited},
              {"isReadOnly", file.isReadOnly},
              {"name", file.name},
              {"order", file.order},
              {"path", file.path},
              {"session", file.session},
              {"view", file.view}};
}

// Before the first save over a damaged file, keep it beside. False when it could not be kept,
// in which case the save must not overwrite it.
bool keepDamagedFile() {
  if (damagedFileAwaitingCopy.empty() || damagedFileAwaitingCopy != storagePath) return true;
  const std::string copy = storagePath + damagedCopySuffix;
  if (fileSystem().pathState(storagePath) == PathState::missing) {
    damagedFileAwaitingCopy.clear();
    return true;
  }
  std::string error;
  if (!fileSystem().copyFile(storagePath, copy, error)) {
    debugLog("Could not keep a copy of the damaged storage file, not saving: [{}] {}", copy, error);
    saveNotice.failed(saveTexts::title, saveTexts::damagedNotKept(storagePath, copy, error));
    return false;
  }
  debugLog("Kept a copy of the damaged storage file: [{}]", copy);
  damagedFileAwaitingCopy.clear();
  return true;
}

}  // namespace

json treeToDocument(const Coffer& folder) {
  json files = json::array();
  for (const VFile& file : folder.fileList) files.push_back(fileToDocument(file));
  json folders = json::array();
  for (const Coffer& sub : folder.folderList) folders.push_back(treeToDocument(sub));
  return json{{"fileList", std::move(files)},
              {"folderList", std::move(folders)},
              {"isExpanded", folder.isExpanded},
              {"name", folder.name},
              {"order", folder.order},
              {"path", folder.path}};
}

Coffer treeFromDocument(const StoredDocument& document) {
  return parseStorageText(document.text).tree;
}

std::string storageText(const Coffer& folder) {
  if (std::optional<std::string> text = writeStorageText(folder)) return std::move(*text);
  // A text that is not UTF-8 cannot come from the file (the reader rejects it), but one from
  // elsewhere must not make the save throw: the library writes U+FFFD in its place.
  return withCrLf(treeToDocument(folder).dump(4, ' ', false, json::error_handler_t::replace));
}

// The whole file of folder in place of the stored one.
void writeTree(const Coffer& folder) {
  if (storagePath.empty()) return;
  const std::string bytes = storageText(folder);
  if (!keepDamagedFile()) return;
  std::string error;
  if (!fileSystem().replaceFile(storagePath, bytes, error)) {
    debugLog("Failed to save the tree: [{}] {}", storagePath, error);
    saveNotice.failed(saveTexts::title, saveTexts::treeNotSaved(storagePath, error));
    return;
  }
  if (treeWritten != nullptr) treeWritten(folder);
}

StoredTree loadStoredTree() {
  StoredTree stored;
  // A tree owed to an earlier file is not this file's.
  saveOwed = false;
  damagedFileAwaitingCopy.clear();
  saveNotice.reset();
  if (!storagePath.empty()) removeLeftoverTemporary(storagePath);
  std::string bytes;
  switch (readStoredBytes(bytes)) {
    case FileState::absent:
    case FileState::empty:
      return stored;
    case FileState::unreadable:
      debugLog("Storage file could not be read: [{}]", storagePath);
      stored.damaged = true;
      break;
    case FileState::present: {
      ParsedStorage parsed = parseStorageText(bytes);
      if (!parsed.valid) {
        debugLog("Storage file is not valid JSON, starting with an empty tree: [{}]", storagePath);
        stored.damaged = true;
      } else {
        if (parsed.wrongTypedMembers > 0) {
          debugLog("Storage file has members of the wrong type, read as absent: {} in [{}]",
                   parsed.wrongTypedMembers, storagePath);
          stored.damaged = true;
        }
        stored.tree = std::move(parsed.tree);
        stored.document.text = std::move(bytes);
      }
      break;
    }
  }
  if (stored.damaged) damagedFileAwaitingCopy = storagePath;
  return stored;
}

void saveTree() {
  sortTree(vData.rootCoffer);
  if (storagePath.empty()) return;
  if (saveScheduler != nullptr) {
    if (saveOwed) return;  // the armed write takes this change along
    if (saveScheduler->schedule()) {
      saveOwed = true;
      return;
    }
  }
  saveOwed = false;
  writeTree(vData.rootCoffer);
}

void setSaveScheduler(SaveScheduler* scheduler) { saveScheduler = scheduler; }

void setTreeWrittenHandler(TreeWrittenHandler handler) { treeWritten = handler; }

bool treeSaveOwed() { return saveOwed; }

void writeOwedTree() {
  if (!saveOwed) return;
  sortTree(vData.rootCoffer);
  writeOwedTree(vData.rootCoffer);
}

void writeOwedTree(const Coffer& tree) {
  if (!saveOwed) return;
  // Cleared first: a failure notice shown from here must not write the tree a second time.
  saveOwed = false;
  writeTree(tree);
}

}  // namespace quorvel
