// The file system as the plugin sees it on Windows: wide-character paths, a save that reaches the
// disk before it replaces the old file, and existence tests that tell "missing" from "cannot say".
#pragma once

#include "host/platform.h"

namespace quorvel {

class WindowsFileSystem final : public FileSystem {
 public:
  std::optional<std::string> readFile(const std::string& path) override;
  bool writeNewFile(const std::string& path, std::string_view bytes, std::string& error) override;
  bool moveReplacing(const std::string& from, const std::string& to, std::string& error) override;
  bool removeFile(const std::string& path, std::string& error) override;
  bool copyFile(const std::string& from, const std::string& to, std::string& error) override;
  PathState pathState(const std::string& path) override;
  std::optional<std::int64_t> lastWriteTime(const std::string& path) override;
  bool createDirectories(const std::string& path, std::string& error) override;
};

// Makes the Windows file system the one in force for the plugin's process.
void installWindowsFileSystem();

}  // namespace quorvel
