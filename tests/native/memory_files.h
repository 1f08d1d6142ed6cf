// A file system held in memory for the tests of the settings, language and storage code: files
// with stamps, a record of what was read, replaced and copied, and switches for failures.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/log.h"
#include "host/platform.h"

namespace quorvel::fakes {

// Installs itself as the process-wide file system on construction and removes itself on
// destruction. Lifetimes must not overlap: a second object would take over, and the end of either
// would clear the setting for both.
class MemoryFiles final : public FileSystem {
 public:
  struct File {
    std::string bytes;
    // Empty means the file exists but has no known write time.
    std::optional<std::int64_t> stamp;
  };

  MemoryFiles() { setFileSystem(this); }
  ~MemoryFiles() override { setFileSystem(nullptr); }
  MemoryFiles(const MemoryFiles&) = delete;
  MemoryFiles& operator=(const MemoryFiles&) = delete;

  // Prepares a file without touching the records. The default stamp of 1 lies below the clock, so
  // a later write gets a newer one.
  void put(const std::string& path, std::string bytes, std::optional<std::int64_t> stamp = 1) {
    files[path] = File{std::move(bytes), stamp};
  }
  std::optional<std::string> bytesOf(const std::string& path) const {
    const auto found = files.find(path);
    if (found == files.end()) return std::nullopt;
    return found->second.bytes;
  }
  // The bytes, or nothing at all for a missing file.
  std::string textOf(const std::string& path) const { return bytesOf(path).value_or(""); }

  std::optional<std::string> readFile(const std::string& path) override {
    // Noted before the outcome is known, so failed reads and missing files are listed too.
    reads.push_back(path);
    if (unreadable.count(path) != 0) return std::nullopt;
    return bytesOf(path);
  }
  bool replaceFile(const std::string& path, std::string_view bytes, std::string& error) override {
    // A failed attempt is recorded as well, but the old bytes, the stamp and the clock stay as
    // they were.
    replaced.push_back(path);
    if (failWrites) {
      error = "disk full";
      return false;
    }
    File& file = files[path];
    file.bytes = std::string(bytes);
    // Counting up first gives each write its own stamp, beginning at 101.
    file.stamp = ++clock;
    // A successful replacement makes an unreadable path readable again.
    unreadable.erase(path);
    return true;
  }
  bool writeNewFile(const std::string& path, std::string_view bytes, std::string&) override {
    put(path, std::string(bytes), ++clock);
    return true;
  }
  bool moveReplacing(const std::string& from, const std::string& to, std::string& error) override {
    const auto found = files.find(from);
    // Tested before the missing source, so the switch decides which error is given.
    if (failMoves) {
      error = "sharing violation";
      return false;
    }
    if (found == files.end()) {
      error = "not found";
      return false;
    }
    // The stamp moves along with the bytes. Adding to a map leaves its iterators valid, so the
    // found entry can still be used.
    files[to] = found->second;
    files.erase(from);
    return true;
  }
  bool removeFile(const std::string& path, std::string&) override {
    files.erase(path);
    return true;
  }
  bool copyFile(const std::string& from, const std::string& to, std::string& error) override {
    // Counts attempts, including those that fail.
    ++copyCalls;
    if (failCopy || files.count(from) == 0) {
      error = "access denied";
      return false;
    }
    files[to] = files[from];
    return true;
  }
  PathState pathState(const std::string& path) override {
    // An unreadable path counts as present even if it holds no bytes.
    return files.count(path) != 0 || unreadable.count(path) != 0 ? PathState::present
                                                                  : PathState::missing;
  }
  // No value means either a missing file or one without a stamp.
  std::optional<std::int64_t> lastWriteTime(const std::string& path) override {
    const auto found = files.find(path);
    if (found == files.end()) return std::nullopt;
    return found->second.stamp;
  }
  bool createDirectories(const std::string&, std::string&) override { return true; }

  std::map<std::string, File> files;
  std::vector<std::string> reads;
  std::vector<std::string> replaced;
  std::set<std::string> unreadable;  // present, but reading them fails
  int copyCalls = 0;
  bool failWrites = false;
  bool failCopy = false;
  bool failMoves = false;  // moveReplacing only; replaceFile does not go through it here
  std::int64_t clock = 100;
};

// Captures the debugger lines for the life of the object.
class DebugLines {
 public:
  DebugLines() {
    // The sink holds a pointer to this object, hence the deleted copies and the reset in the
    // destructor.
    setDebugOutputSink([this](const std::string& text) { lines.push_back(text); });
  }
  ~DebugLines() { setDebugOutputSink(nullptr); }
  DebugLines(const DebugLines&) = delete;
  DebugLines& operator=(const DebugLines&) = delete;
  std::vector<std::string> lines;
};

}  // namespace quorvel::fakes
