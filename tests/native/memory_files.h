// A file system held in memory for the tests of the settings and language code: files with
// stamps, a record of what was read and replaced, and switches for failures.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/log.h"
#include "host/platform.h"

namespace quorvel::fakes {

class MemoryFiles final : public FileSystem {
 public:
  struct File {
    std::string bytes;
    std::optional<std::int64_t> stamp;
  };

  MemoryFiles() { setFileSystem(this); }
  ~MemoryFiles() override { setFileSystem(nullptr); }
  MemoryFiles(const MemoryFiles&) = delete;
  MemoryFiles& operator=(const MemoryFiles&) = delete;

  void put(const std::string& path, std::string bytes, std::optional<std::int64_t> stamp = 1) {
    files[path] = File{std::move(bytes), stamp};
  }
  std::optional<std::string> bytesOf(const std::string& path) const {
    const auto found = files.find(path);
    if (found == files.end()) return std::nullopt;
    return found->second.bytes;
  }

  std::optional<std::string> readFile(const std::string& path) override {
    reads.push_back(path);
    return bytesOf(path);
  }
  bool replaceFile(const std::string& path, std::string_view bytes, std::string& error) override {
    replaced.push_back(path);
    if (failWrites) {
      error = "disk full";
      return false;
    }
    File& file = files[path];
    file.bytes = std::string(bytes);
    file.stamp = ++clock;
    return true;
  }
  bool copyFile(const std::string&, const std::string&, std::string& error) override {
    error = "not used here";
    return false;
  }
  PathState pathState(const std::string& path) override {
    return files.count(path) != 0 ? PathState::present : PathState::missing;
  }
  std::optional<std::int64_t> lastWriteTime(const std::string& path) override {
    const auto found = files.find(path);
    if (found == files.end()) return std::nullopt;
    return found->second.stamp;
  }
  bool createDirectories(const std::string&, std::string&) override { return true; }

  std::map<std::string, File> files;
  std::vector<std::string> reads;
  std::vector<std::string> replaced;
  bool failWrites = false;
  std::int64_t clock = 100;
};

// Captures the debugger lines for the life of the object.
class DebugLines {
 public:
  DebugLines() {
    setDebugOutputSink([this](const std::string& text) { lines.push_back(text); });
  }
  ~DebugLines() { setDebugOutputSink(nullptr); }
  std::vector<std::string> lines;
};

}  // namespace quorvel::fakes
