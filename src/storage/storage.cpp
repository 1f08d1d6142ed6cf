#include "storage/storage.h"

#include "host/log.h"
#include "host/platform.h"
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

// Reads the members of one object into a node, counting the members that are there with a type
// the field cannot hold.
class MemberReader {
 public:
  MemberReader(const json& object, int& wrongTyped) : object_(object), wrongTyped_(wrongTyped) {}

  void text(const char* key, std::string& field) {
    if (const json* value = find(key)) {
      if (value->is_string()) {
        field = value->get_ref<const std::string&>();
      } else {
        ++wrongTyped_;
      }
    }
  }

  void flag(const char* key, bool& field) {
    if (const json* value = find(key)) {
      if (value->is_boolean()) {
        field = value->get<bool>();
      } else {
        ++wrongTyped_;
      }
    }
  }

  void number(const char* key, std::int32_t& field) {
    if (const json* value = find(key)) {
      if (std::optional<std::int32_t> number = asInt32(*value)) {
        field = *number;
      } else {
        ++wrongTyped_;
      }
    }
  }

  const json* list(const char* key) {
    const json* value = find(key);
    if (value != nullptr && !value->is_array()) {
      ++wrongTyped_;
      return nullptr;
    }
    return value;
  }

 private:
  const json* find(const char* key) const {
    const auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }

  static std::optional<std::int32_t> asInt32(const json& value) {
    if (value.is_number_unsigned()) return storedInt32FromUnsigned(value.get<std::uint64_t>());
    if (value.is_number_integer()) return storedInt32FromSigned(value.get<std::int64_t>());
    if (value.is_number_float()) return storedInt32FromFloat(value.get<double>());
    return std::nullopt;
  }

  const json& object_;
  int& wrongTyped_;
};

void readFile(const json& object, VFile& file, int& wrongTyped) {
  MemberReader member(object, wrongTyped);
  member.text("backupFilePath", file.backupFilePath);
  member.flag("isActive", file.isActive);
  member.flag("isEdited", file.isEdited);
  member.flag("isReadOnly", file.isReadOnly);
  member.text("name", file.name);
  member.number("order", file.order);
  member.text("path", file.path);
  member.number("session", file.session);
  member.number("view", file.view);
}

void readFolder(const json& object, Coffer& folder, int depth, int& wrongTyped) {
  MemberReader member(object, wrongTyped);
  if (const json* files = member.list("fileList")) {
    folder.fileList.reserve(files->size());
    for (const json& element : *files) {
      VFile& file = folder.fileList.emplace_back();
      if (element.is_object()) {
        readFile(element, file, wrongTyped);
      } else {
        ++wrongTyped;
      }
    }
  }
  const auto deeper = object.find("folderList");
  if (depth >= maxFolderDepth && deeper != object.end() &&
      !(deeper->is_array() && deeper->empty())) {
    ++wrongTyped;
  } else if (const json* folders = member.list("folderList")) {
    folder.folderList.reserve(folders->size());
    for (const json& element : *folders) {
      Coffer& sub = folder.folderList.emplace_back();
      if (element.is_object()) {
        readFolder(element, sub, depth + 1, wrongTyped);
      } else {
        ++wrongTyped;
      }
    }
  }
  member.flag("isExpanded", folder.isExpanded);
  member.text("name", folder.name);
  member.number("order", folder.order);
  member.text("path", folder.path);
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
    return false;
  }
  debugLog("Kept a copy of the damaged storage file: [{}]", copy);
  damagedFileAwaitingCopy.clear();
  return true;
}

}  // namespace

json readStorageDocument() {
  std::string bytes;
  if (readStoredBytes(bytes) != FileState::present) return json::object();
  json parsed = json::parse(bytes, nullptr, false);
  if (parsed.is_discarded()) return json::object();
  return parsed;
}

Coffer treeFromDocument(const json& document, int* wrongTypedMembers) {
  int wrongTyped = 0;
  Coffer folder;
  if (document.is_object()) {
    readFolder(document, folder, 0, wrongTyped);
  } else {
    ++wrongTyped;
  }
  if (wrongTypedMembers != nullptr) *wrongTypedMembers = wrongTyped;
  return folder;
}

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
  const std::string text = treeToDocument(folder).dump(4, ' ', false, json::error_handler_t::replace);
  std::string bytes;
  bytes.reserve(text.size() + text.size() / 16);
  for (const char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}

StoredTree loadStoredTree() {
  StoredTree stored;
  damagedFileAwaitingCopy.clear();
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
  const std::string bytes = storageText(vData.rootCoffer);
  if (!keepDamagedFile()) return;
  std::string error;
  if (!fileSystem().replaceFile(storagePath, bytes, error)) {
    debugLog("Failed to save the tree: [{}] {}", storagePath, error);
  }
}

}  // namespace quorvel
