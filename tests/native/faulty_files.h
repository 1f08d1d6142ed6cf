// A file system in memory that fails the way disks do, below replaceFile, so that the plugin's
// own temporary-file-and-move runs against it: a write that stops after some bytes, a disk that
// fills up, a file the system will not let be replaced, a move that fails, and the end of the
// process between the temporary file and the move.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "host/platform.h"

namespace quorvel::fakes {

// Thrown where the process would have ended: nothing after it runs.
struct ProcessEnded {};

class FaultyFiles final : public FileSystem {
 public:
  FaultyFiles() { setFileSystem(this); }
  ~FaultyFiles() override { setFileSystem(nullptr); }
  FaultyFiles(const FaultyFiles&) = delete;
  FaultyFiles& operator=(const FaultyFiles&) = delete;

  std::optional<std::string> readFile(const std::string& path) override {
    const auto found = files.find(path);
    if (found == files.end()) return std::nullopt;
    return found->second;
  }

  bool writeNewFile(const std::string& path, std::string_view bytes, std::string& error) override {
    if (readOnly.count(path) != 0) return fail(error, "access denied");
    std::size_t room = bytes.size();
    if (writeLimit) room = std::min(room, *writeLimit);
    if (diskCapacity) {
      const std::size_t others = usedBytes() - (files.count(path) ? files[path].size() : 0);
      room = std::min(room, *diskCapacity > others ? *diskCapacity - others : 0);
    }
    files[path] = std::string(bytes.substr(0, room));
    if (room < bytes.size()) {
      return fail(error, diskCapacity && !writeLimit ? "there is not enough space on the disk"
                                                     : "the device stopped responding");
    }
    if (endProcessAfterWrite) throw ProcessEnded{};
    return true;
  }

  bool moveReplacing(const std::string& from, const std::string& to, std::string& error) override {
    if (failMoves) return fail(error, "the file is in use by another process");
    if (readOnly.count(to) != 0) return fail(error, "access denied");
    const auto found = files.find(from);
    if (found == files.end()) return fail(error, "not found");
    files[to] = found->second;
    files.erase(found);
    return true;
  }

  bool removeFile(const std::string& path, std::string& error) override {
    if (readOnly.count(path) != 0) return fail(error, "access denied");
    files.erase(path);
    return true;
  }

  bool copyFile(const std::string& from, const std::string& to, std::string& error) override {
    std::string bytes;
    if (const auto found = files.find(from); found != files.end()) bytes = found->second;
    else return fail(error, "not found");
    return writeNewFile(to, bytes, error);
  }

  PathState pathState(const std::string& path) override {
    return files.count(path) != 0 ? PathState::present : PathState::missing;
  }
  std::optional<std::int64_t> lastWriteTime(const std::string& path) override {
    if (files.count(path) == 0) return std::nullopt;
    return stamps[path];
  }
  bool createDirectories(const std::string&, std::string&) override { return true; }

  // Back to a healthy disk; the files stay.
  void heal() {
    writeLimit.reset();
    diskCapacity.reset();
    readOnly.clear();
    failMoves = false;
    endProcessAfterWrite = false;
  }

  std::map<std::string, std::string> files;
  std::map<std::string, std::int64_t> stamps;
  std::optional<std::size_t> writeLimit;    // a write stops after this many bytes
  std::optional<std::size_t> diskCapacity;  // all files together hold at most this many bytes
  std::set<std::string> readOnly;           // cannot be written, replaced or removed
  bool failMoves = false;
  bool endProcessAfterWrite = false;  // the temporary file is written, then the process ends

 private:
  std::size_t usedBytes() const {
    std::size_t used = 0;
    for (const auto& [path, bytes] : files) used += bytes.size();
    return used;
  }
  static bool fail(std::string& error, const char* reason) {
    error = reason;
    return false;
  }
};

}  // namespace quorvel::fakes
