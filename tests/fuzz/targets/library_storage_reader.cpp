/*
 * Builds a Coffer tree from a JSON value and counts the members whose type does not fit.
 * readFolder recurses through the subfolders and hands file objects to readFile; both take their
 * fields through a MemberReader bound to one JSON object. One counter, owned by
 * libraryTreeFromDocument, is passed by reference through the whole walk.
 */
#include "library_storage_reader.h"

#include <optional>
#include <string>

#include "host/platform.h"
#include "storage/storage.h"
#include "storage/storage_format.h"

namespace quorvel::test {
namespace {

using nlohmann::json;

// Reads the members of one object into a node, counting the members that are there with a type
// the field cannot hold.
class MemberReader {
 public:
  // Both arguments are kept as references, so the JSON object and the counter must outlive the
  // reader.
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

  // A number that asInt32 turns down counts as wrong-typed, and the field keeps the value it had
  // before the call.
  void number(const char* key, std::int32_t& field) {
    if (const json* value = find(key)) {
      if (std::optional<std::int32_t> number = asInt32(*value)) {
        field = *number;
      } else {
        ++wrongTyped_;
      }
    }
  }

  // Null comes back both for an absent member and for one that is no array; only the second is
  // counted.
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
    // The unsigned test must come first, because is_number_integer is also true for unsigned
    // values: 18446744073709551615 read as int64_t would turn into -1.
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
      // The node is added before the element's type is known, so an element that is no object
      // still leaves a default file, and positions in fileList match those in the array.
      VFile& file = folder.fileList.emplace_back();
      if (element.is_object()) {
        readFile(element, file, wrongTyped);
      } else {
        ++wrongTyped;
      }
    }
  }
  const auto deeper = object.find("folderList");
  // The root has depth 0, so a folder at maxFolderDepth is still built but gets no subfolders;
  // this bounds the recursion. Its folderList counts once, however many elements it has, while an
  // empty array falls through to the branch below and counts nothing.
  if (depth >= maxFolderDepth && deeper != object.end() && !(deeper->is_array() && deeper->empty())) {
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

}  // namespace

json libraryStorageDocument() {
  if (storagePath.empty()) return json::object();
  const std::optional<std::string> bytes = fileSystem().readFile(storagePath);
  if (!bytes || bytes->empty()) return json::object();
  // The false argument turns off the library's exceptions: malformed text gives a discarded value,
  // tested next.
  json parsed = json::parse(*bytes, nullptr, false);
  if (parsed.is_discarded()) return json::object();
  return parsed;
}

Coffer libraryTreeFromDocument(const json& document, int* wrongTypedMembers) {
  int wrongTyped = 0;
  Coffer folder;
  if (document.is_object()) {
    readFolder(document, folder, 0, wrongTyped);
  } else {
    // A document that is an array or a plain value gives a default Coffer and a count of 1.
    ++wrongTyped;
  }
  if (wrongTypedMembers != nullptr) *wrongTypedMembers = wrongTyped;
  return folder;
}

}  // namespace quorvel::test
