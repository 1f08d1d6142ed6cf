/*
 * Provides the default file access and prompts, and keeps the pointers through which the core
 * reaches whichever implementation is installed. Callers ask fileSystem() or userPrompts() at each
 * use, so a replacement takes effect from the next call. replaceFile is built from the virtual
 * write, move and remove steps and so works on any implementation that supplies them.
 */
#include "host/platform.h"

#include "host/log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// A path made from plain char would be read in the native narrow encoding, on Windows a code page;
// these forms state that the bytes are UTF-8.
fs::path toPath(const std::string& utf8) {
#if defined(__cpp_char8_t)
  return fs::path(reinterpret_cast<const char8_t*>(utf8.c_str()));
#else
  return fs::u8path(utf8);
#endif
}

// The standard library's view of files; it serves the native build and the tests.
class StandardFileSystem final : public FileSystem {
 public:
  std::optional<std::string> readFile(const std::string& path) override {
    std::ifstream in(toPath(path), std::ios::binary);
    if (!in) return std::nullopt;
    // In blocks: a character iterator makes a storage file of a few megabytes take tens of ms.
    std::string bytes;
    char block[1 << 16];
    // The last, short block makes read fail while gcount still holds its bytes. A file of 70000
    // bytes gives 65536 and then 4464; an empty file gives an empty string, not nullopt.
    while (in.read(block, sizeof block) || in.gcount() > 0) {
      bytes.append(block, static_cast<std::size_t>(in.gcount()));
    }
    // Reaching the end sets the eof and fail bits in the normal course, so only the bad bit marks
    // a read error.
    if (in.bad()) return std::nullopt;
    return bytes;
  }

  bool writeNewFile(const std::string& path, std::string_view bytes, std::string& error) override {
    std::ofstream out(toPath(path), std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "cannot open " + path + " for writing";
      return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing brings buffered write errors out before the check below; in the destructor they
    // would go unnoticed.
    out.flush();
    if (!out) {
      error = "cannot write " + path;
      return false;
    }
    return true;
  }

  bool moveReplacing(const std::string& from, const std::string& to, std::string& error) override {
    std::error_code ec;
    fs::rename(toPath(from), toPath(to), ec);
    if (ec) {
      error = ec.message();
      return false;
    }
    return true;
  }

  bool removeFile(const std::string& path, std::string& error) override {
    std::error_code ec;
    // Removing a path that does not exist sets no error, so it counts as success.
    fs::remove(toPath(path), ec);
    if (ec) {
      error = ec.message();
      return false;
    }
    return true;
  }

  bool copyFile(const std::string& from, const std::string& to, std::string& error) override {
    std::error_code ec;
    // Without overwrite_existing, a target that is already there would be an error.
    fs::copy_file(toPath(from), toPath(to), fs::copy_options::overwrite_existing, ec);
    if (ec) {
      error = ec.message();
      return false;
    }
    return true;
  }

  PathState pathState(const std::string& path) override {
    std::error_code ec;
    const fs::file_status status = fs::status(toPath(path), ec);
    // Tested before ec, because status may also set ec for a path that does not exist; in the
    // other order, missing files would be reported as unknown.
    if (status.type() == fs::file_type::not_found) return PathState::missing;
    if (ec) return PathState::unknown;
    return PathState::present;
  }

  std::optional<std::int64_t> lastWriteTime(const std::string& path) override {
    std::error_code ec;
    const auto stamp = fs::last_write_time(toPath(path), ec);
    if (ec) return std::nullopt;
    // Ticks of the library's file clock, whose epoch depends on the implementation: fit for
    // comparing with other values from here, not for showing as a date.
    return static_cast<std::int64_t>(stamp.time_since_epoch().count());
  }

  bool createDirectories(const std::string& path, std::string& error) override {
    std::error_code ec;
    // The return value is false for a folder that already exists, so ec alone decides, and an
    // existing folder is a success.
    fs::create_directories(toPath(path), ec);
    if (ec) {
      error = ec.message();
      return false;
    }
    return true;
  }
};

class SilentPrompts final : public UserPrompts {
 public:
  void warning(const std::string&, const std::string&) override {}
  // The answer is No even when yesIsDefault is true.
  bool askYesNo(const std::string&, const std::string&, bool) override { return false; }
};

StandardFileSystem standardFileSystem;
FileSystem* activeFileSystem = &standardFileSystem;
SilentPrompts silentPrompts;
UserPrompts* activePrompts = &silentPrompts;

}  // namespace

bool FileSystem::replaceFile(const std::string& path, std::string_view bytes, std::string& error) {
  const std::string temporary = temporaryPathOf(path);
  // The move runs only after a complete write, so path is not touched while the new bytes are
  // still incomplete.
  if (writeNewFile(temporary, bytes, error) && moveReplacing(temporary, path, error)) return true;
  // The clean-up gets its own string, so error keeps the reason the write or move failed.
  std::string ignored;
  removeFile(temporary, ignored);
  return false;
}

// The name stays in the same folder, which spares the final rename a move between volumes.
std::string temporaryPathOf(const std::string& path) { return path + ".tmp"; }

void removeLeftoverTemporary(const std::string& path) {
  const std::string temporary = temporaryPathOf(path);
  // An unknown state also returns here: removal is tried only when the file is known to exist.
  if (fileSystem().pathState(temporary) != PathState::present) return;
  std::string error;
  if (fileSystem().removeFile(temporary, error)) {
    debugLog("Removed the temporary file of an interrupted save: [{}]", temporary);
  } else {
    debugLog("Could not remove the temporary file of an interrupted save: [{}] {}", temporary, error);
  }
}

FileSystem& fileSystem() { return *activeFileSystem; }
// Null is replaced before storing, so fileSystem() can dereference the pointer unchecked.
void setFileSystem(FileSystem* fs) { activeFileSystem = fs ? fs : &standardFileSystem; }

UserPrompts& userPrompts() { return *activePrompts; }
void setUserPrompts(UserPrompts* prompts) { activePrompts = prompts ? prompts : &silentPrompts; }

}  // namespace quorvel
