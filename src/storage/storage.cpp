#include "storage/storage.h"

#include "host/log.h"
#include "host/platform.h"

#include <cmath>
#include <limits>
#include <optional>

namespace quorvel {

std::string storagePath;

namespace {

using nlohmann::json;

// The file loadStoredTree found damaged and whose copy the next save still owes. Tied to the path
// so that a later change of storagePath does not copy an unrelated file.
std::string damagedFileAwaitingCopy;

enum class ReadState { absent, empty, unreadable, notJson, parsed };

struct ReadResult {
  ReadState state = ReadState::absent;
  json document = json::object();
};

ReadResult readStorage() {
  ReadResult result;
  if (storagePath.empty()) return result;
  std::optional<std::string> bytes = fileSystem().readFile(storagePath);
  if (!bytes) {
    result.state = fileSystem().pathState(storagePath) == PathState::present ? ReadState::unreadable
                                                                              : ReadState::absent;
    return result;
  }
  if (bytes->empty()) {
    result.state = ReadState::empty;
    return result;
  }
  json parsed = json::parse(*bytes, nullptr, false);
  if (parsed.is_discarded()) {
    result.state = ReadState::notJson;
    return result;
  }
  result.state = ReadState::parsed;
  result.document = std::move(parsed);
  return result;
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
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    if (value.is_number_unsigned()) {
      const auto number = value.get<std::uint64_t>();
      if (number <= static_cast<std::uint64_t>(highest)) return static_cast<std::int32_t>(number);
      return std::nullopt;
    }
    if (value.is_number_integer()) {
      const auto number = value.get<std::int64_t>();
      if (number >= lowest && number <= highest) return static_cast<std::int32_t>(number);
      return std::nullopt;
    }
    if (value.is_number_float()) {
      // The library would truncate a fraction towards zero; do the same within range.
      const double number = std::trunc(value.get<double>());
      if (number >= lowest && number <= highest) return static_cast<std::int32_t>(number);
    }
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

void readFolder(const json& object, Coffer& folder, int& wrongTyped) {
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
  if (const json* folders = member.list("folderList")) {
    folder.folderList.reserve(folders->size());
    for (const json& element : *folders) {
      Coffer& sub = folder.folderList.emplace_back();
      if (element.is_object()) {
        readFolder(element, sub, wrongTyped);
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

json readStorageDocument() { return readStorage().document; }

Coffer treeFromDocument(const json& document, int* wrongTypedMembers) {
  int wrongTyped = 0;
  Coffer folder;
  if (document.is_object()) {
    readFolder(document, folder, wrongTyped);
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

std::string storageText(const Coffer& folder) {
  // Invalid UTF-8 cannot come from the file (the parser rejects it), but a name from elsewhere
  // must not make the save throw.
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
  ReadResult read = readStorage();
  switch (read.state) {
    case ReadState::unreadable:
      debugLog("Storage file could not be read: [{}]", storagePath);
      stored.damaged = true;
      break;
    case ReadState::notJson:
      debugLog("Storage file is not valid JSON, starting with an empty tree: [{}]", storagePath);
      stored.damaged = true;
      break;
    case ReadState::absent:
    case ReadState::empty:
    case ReadState::parsed:
      break;
  }
  int wrongTyped = 0;
  stored.tree = treeFromDocument(read.document, &wrongTyped);
  if (read.state == ReadState::parsed && wrongTyped > 0) {
    debugLog("Storage file has {} members of the wrong type, read as absent: [{}]", wrongTyped,
             storagePath);
    stored.damaged = true;
  }
  if (stored.damaged) damagedFileAwaitingCopy = storagePath;
  stored.document = std::move(read.document);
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
