// The few places where the portable core reaches the operating system. The Win32 layer installs
// its own implementations; the native build uses the standard library; tests install recorders.
// Paths are UTF-8 throughout.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

enum class PathState { present, missing, unknown };

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The whole file, or nothing when it cannot be opened or read.
  virtual std::optional<std::string> readFile(const std::string& path) = 0;

  // Writes bytes to the temporary file beside path (temporaryPathOf) and then moves it over path,
  // so a failed write leaves the previous file as it was; a temporary file left by a failure is
  // removed. Returns false and fills error on failure. Built on the three steps below; test
  // doubles that record whole replacements may override it.
  virtual bool replaceFile(const std::string& path, std::string_view bytes, std::string& error);

  // The steps of replaceFile. writeNewFile creates or empties path and writes all of bytes,
  // flushed to the disk before it answers true; on failure part of them may be there.
  virtual bool writeNewFile(const std::string& path, std::string_view bytes, std::string& error) = 0;
  // Moves from over to, replacing a file that is there.
  virtual bool moveReplacing(const std::string& from, const std::string& to, std::string& error) = 0;
  // True when nothing is left at path (also when nothing was there).
  virtual bool removeFile(const std::string& path, std::string& error) = 0;

  // Copies from over to (replacing to). Returns false and fills error on failure.
  virtual bool copyFile(const std::string& from, const std::string& to, std::string& error) = 0;

  // present: a file or folder is there; missing: nothing is there; unknown: the test itself
  // failed (access denied, malformed path) and says nothing either way.
  virtual PathState pathState(const std::string& path) = 0;

  // The last-write time in the platform's own units, or nothing when it cannot be read.
  virtual std::optional<std::int64_t> lastWriteTime(const std::string& path) = 0;

  // Creates the folder and every missing parent. Returns false and fills error on failure.
  virtual bool createDirectories(const std::string& path, std::string& error) = 0;
};

// The temporary file replaceFile writes before it takes path's place.
std::string temporaryPathOf(const std::string& path);

// A temporary file beside path that a save interrupted by the end of the process left behind is
// never read; it is removed at the next start, when the file itself is read.
void removeLeftoverTemporary(const std::string& path);

// The file system in force; never null.
FileSystem& fileSystem();
// Installs fs (not owned) as the file system in force; null restores the standard one.
void setFileSystem(FileSystem* fs);

// Message boxes the core needs, owned by the host window on Windows.
class UserPrompts {
 public:
  virtual ~UserPrompts() = default;
  // A warning with an OK button only.
  virtual void warning(const std::string& title, const std::string& text) = 0;
  // A warning with Yes and No; yesIsDefault picks the default button. True for Yes.
  virtual bool askYesNo(const std::string& title, const std::string& text, bool yesIsDefault) = 0;
};

// The prompts in force; never null (the default one answers No and shows nothing).
UserPrompts& userPrompts();
void setUserPrompts(UserPrompts* prompts);

}  // namespace quorvel
