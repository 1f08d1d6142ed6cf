// Texts of one language document, looked up by id. The same reader serves the plugin's own
// language files, the host's language file (command names) and the host's shortcuts file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

namespace quorvel {

// The UTF-8 name of a virtual-key code in the current keyboard layout. The Win32 layer passes
// its keyName; without one every key is "Unknown".
using KeyNamer = std::function<std::string(std::uint32_t virtualKey)>;

class Localizer {
 public:
  // An empty instance: every look-up answers with an empty text.
  explicit Localizer(KeyNamer keyNamer = {});

  // Reads the file at path (UTF-8). A file that cannot be read or parsed is logged and leaves
  // the instance empty.
  static Localizer fromFile(const std::string& path, KeyNamer keyNamer = {});

  // Reads an embedded document of size bytes. data is null when the resource was not found;
  // a missing, empty or malformed resource is logged by its number and leaves the instance empty.
  static Localizer fromResource(int resourceId, const void* data, std::size_t size,
                                KeyNamer keyNamer = {});

  // Reads one more file into this instance, adding to and replacing entries. False when the
  // file could not be read or parsed (logged like fromFile).
  bool addFile(const std::string& path);

  std::string text(const std::string& id) const;
  std::string commandText(const std::string& commandId) const;
#ifdef _WIN32
  // text(id) in UTF-16; defined by the Win32 layer.
  std::wstring wideText(const std::string& id) const;
#endif

  // Reads an XML document held in memory; false when it is not well-formed.
  bool addDocument(const char* bytes, std::size_t size);

 private:
  std::unordered_map<std::string, std::string> texts_;
  std::unordered_map<std::string, std::string> commandTexts_;
  KeyNamer keyNamer_;
};

}  // namespace quorvel
