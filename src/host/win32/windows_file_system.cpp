/*
 * Carries out the plugin's file work with wide-character Win32 calls, converting each UTF-8 path
 * on the way in. Failures come back as false with a readable error text, or as an empty optional
 * or a path state where no text is asked for. A safe save takes two calls: writeNewFile flushes
 * the complete text to a separate file, then moveReplacing puts that file in the old one's place.
 * One static object holds no state and serves the whole process once installed.
 */
#include "host/win32/windows_file_system.h"

#include <windows.h>

#include <fmt/format.h>

#include "host/win32/text.h"

namespace quorvel {
namespace {

// Closes a file handle on every way out.
class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  // A copy would close the same handle a second time.
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() { close(); }
  // CreateFileW reports failure with INVALID_HANDLE_VALUE, not with null, so this is the value to
  // test.
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  void close() {
    if (valid()) CloseHandle(handle_);
    // Marks the handle as gone, so the destructor does nothing after an explicit close.
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

// The system allocates the text, hence the cast of the pointer's address and the LocalFree. When
// there is no text for the code, buffer stays null and length 0, and the answer is just "error 5"
// for code 5; otherwise the text follows after a colon, without its trailing line break.
std::string systemMessage(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text(buffer != nullptr ? buffer : L"", length);
  if (buffer != nullptr) LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
    text.pop_back();
  return fmt::format("error {}{}{}", code, text.empty() ? "" : ": ", toUtf8(text));
}

std::string lastError(const char* operation, const std::wstring& path) {
  // Taken before the conversions and the formatting, which may make system calls that overwrite
  // the thread's last error.
  const DWORD code = GetLastError();
  return fmt::format("{} [{}] {}", operation, toUtf8(path), systemMessage(code));
}

bool isMissingError(DWORD code) {
  return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

WindowsFileSystem windowsFileSystem;

}  // namespace

// An empty file gives an empty string, while a failure gives no value, so callers can tell the two
// apart. Writers are let in during the read: bytes added after the size was taken are left out,
// and a file that shrank gives what was still there.
std::optional<std::string> WindowsFileSystem::readFile(const std::string& path) {
  FileHandle file(CreateFileW(toWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return std::nullopt;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) return std::nullopt;
  std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    // ReadFile counts in a DWORD, so large files go in pieces of at most 16 MiB: 40 MiB is read as
    // 16, 16 and 8.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 24));
    DWORD read = 0;
    if (!ReadFile(file.get(), bytes.data() + done, chunk, &read, nullptr)) return std::nullopt;
    if (read == 0) break;  // the file shrank while we read it
    done += read;
  }
  bytes.resize(done);
  return bytes;
}

// CREATE_ALWAYS empties a file that already stands at path, and a failed write leaves the partial
// file behind. The path should therefore be a temporary one, not the file being saved.
bool WindowsFileSystem::writeNewFile(const std::string& path, std::string_view bytes,
                                     std::string& error) {
  const std::wstring target = toWide(path);
  FileHandle file(CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) {
    error = lastError("cannot create", target);
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 24));
    DWORD written = 0;
    // A write that succeeds with no bytes also ends the loop, which would otherwise never advance.
    if (!WriteFile(file.get(), bytes.data() + done, chunk, &written, nullptr) || written == 0) {
      error = lastError("cannot write", target);
      return false;
    }
    done += written;
  }
  // The new text must be on the disk before it takes the old file's place.
  if (!FlushFileBuffers(file.get())) {
    error = lastError("cannot flush", target);
    return false;
  }
  return true;
}

bool WindowsFileSystem::moveReplacing(const std::string& from, const std::string& to,
                                      std::string& error) {
  const std::wstring source = toWide(from);
  const std::wstring target = toWide(to);
  // A program that has the file open for a moment (a virus scanner, a backup, someone reading
  // it) makes the replace fail with a sharing or access error that is gone a moment later; a
  // file held open for longer still fails, after a tenth of a second.
  constexpr int attempts = 10;
  constexpr DWORD pauseMs = 10;
  for (int attempt = 1;; ++attempt) {
    if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return true;
    }
    const DWORD code = GetLastError();
    const bool passing =
        code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION;
    // Only the three passing errors are tried again. The tenth failure returns without a pause, so
    // there are at most nine pauses of 10 ms.
    if (!passing || attempt == attempts) {
      // lastError reads the thread's last error, so the code judged above is put back for the
      // message.
      SetLastError(code);
      error = lastError("cannot replace", target);
      return false;
    }
    Sleep(pauseMs);
  }
}

bool WindowsFileSystem::removeFile(const std::string& path, std::string& error) {
  const std::wstring target = toWide(path);
  // A file or folder that is already missing counts as removed.
  if (DeleteFileW(target.c_str()) || isMissingError(GetLastError())) return true;
  error = lastError("cannot remove", target);
  return false;
}

bool WindowsFileSystem::copyFile(const std::string& from, const std::string& to,
                                 std::string& error) {
  const std::wstring source = toWide(from);
  // FALSE lets the copy overwrite an existing target.
  if (!CopyFileW(source.c_str(), toWide(to).c_str(), FALSE)) {
    error = lastError("cannot copy", source);
    return false;
  }
  return true;
}

PathState WindowsFileSystem::pathState(const std::string& path) {
  if (GetFileAttributesW(toWide(path).c_str()) != INVALID_FILE_ATTRIBUTES) return PathState::present;
  // Any other error, such as a denied access, does not prove that the path is absent.
  return isMissingError(GetLastError()) ? PathState::missing : PathState::unknown;
}

// The two halves join into a FILETIME count of 100-nanosecond steps since 1601, not a Unix time.
std::optional<std::int64_t> WindowsFileSystem::lastWriteTime(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(toWide(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  ULARGE_INTEGER stamp{};
  stamp.LowPart = data.ftLastWriteTime.dwLowDateTime;
  stamp.HighPart = data.ftLastWriteTime.dwHighDateTime;
  return static_cast<std::int64_t>(stamp.QuadPart);
}

// Works from the deepest folder upwards and creates on the way back. For "C:\a\b" with neither
// folder present, it first calls itself for "C:\a", whose parent "C:" is a root and is skipped;
// then "C:\a" is created, and "C:\a\b" after it.
bool WindowsFileSystem::createDirectories(const std::string& path, std::string& error) {
  std::wstring folder = toWide(path);
  while (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return true;
    error = fmt::format("create_directories: {}", systemMessage(ERROR_ALREADY_EXISTS));
    return false;
  }
  const size_t separator = folder.find_last_of(L"\\/");
  if (separator != std::wstring::npos && separator > 0) {
    const std::wstring parent = folder.substr(0, separator);
    // Stop at a drive ("C:") or a server share's root, which cannot be created.
    const bool atRoot = parent.size() == 2 && parent[1] == L':';
    if (!atRoot && !createDirectories(toUtf8(parent), error)) return false;
  }
  if (!CreateDirectoryW(folder.c_str(), nullptr)) {
    const DWORD code = GetLastError();
    // The folder may have been created by someone else since the attributes were read.
    if (code == ERROR_ALREADY_EXISTS) return true;
    error = fmt::format("create_directories: {}", systemMessage(code));
    return false;
  }
  return true;
}

void installWindowsFileSystem() { setFileSystem(&windowsFileSystem); }

}  // namespace quorvel
