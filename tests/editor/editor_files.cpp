/*
 * Prepares and clears away the files of a scenario that runs the real editor, and converts the
 * text and paths involved. EditorCopy's constructor copies the folder from editorFolder() into the
 * temp folder, adds the plugin DLL and an empty documents folder, and notes in ready_ whether all
 * of it worked. Its other methods build paths on those two folders, and its destructor deletes
 * both. File contents pass as raw bytes through writeFileText and readFileText, with readJsonFile
 * parsing on top. Failed file calls show in return values or ready_, so callers have to check
 * them.
 */
#include "editor_files.h"

#include <windows.h>

#include <vector>

namespace quorvel::editor {

std::wstring wide(const std::string& text) {
  // The conversion call fails on a length of 0, so empty text is answered here.
  if (text.empty()) return {};
  // The first call only measures. As the length is given instead of -1, the count includes no
  // terminator: the three UTF-8 bytes of a euro sign give a size of 1.
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0);
  std::wstring result(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
  return result;
}

std::string utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size,
                      nullptr, nullptr);
  return result;
}

// "/opt/editor/" turns into "\opt\editor\", then "Z:\opt\editor\", and ends as "Z:\opt\editor".
// Trailing backslashes go only while more than three characters are left, so a root such as "C:\"
// keeps the one it needs.
std::wstring windowsPath(const std::string& path) {
  std::wstring result = wide(path);
  for (wchar_t& c : result) {
    if (c == L'/') c = L'\\';
  }
  // Wine maps the Unix root to drive Z:.
  if (!path.empty() && path[0] == '/') result = L"Z:" + result;
  while (result.size() > 3 && result.back() == L'\\') result.pop_back();
  return result;
}

namespace {

std::wstring environment(const wchar_t* name) {
  wchar_t value[MAX_PATH * 2] = {};
  const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH * 2);
  // The call returns 0 for an unset variable and the needed size when the buffer is too small.
  // Both give an empty string, so a value of 520 characters or more counts as unset.
  return length > 0 && length < MAX_PATH * 2 ? std::wstring(value, length) : std::wstring();
}

// Copies the tree recursively and goes on after a failure, so false means that at least one entry
// is absent or incomplete. A target folder that already exists is filled, not refused.
bool copyFolder(const std::wstring& from, const std::wstring& to) {
  if (!CreateDirectoryW(to.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((from + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  bool copied = true;
  do {
    const std::wstring name = found.cFileName;
    // In a do-while loop, continue jumps to the condition, so FindNextFileW still moves on to the
    // next entry.
    if (name == L"." || name == L"..") continue;
    const std::wstring source = from + L"\\" + name;
    const std::wstring target = to + L"\\" + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // The copy stands before "&& copied": the other way round, one earlier failure would skip
      // all the entries after it.
      copied = copyFolder(source, target) && copied;
    } else {
      // The shared folder is read-only; the copy must not be, or the editor cannot write there
      // and the scenario's folder cannot be removed.
      copied = CopyFileW(source.c_str(), target.c_str(), FALSE) && copied;
      SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return copied;
}

// Deletes depth first and ignores failures, so a folder that was never created does no harm.
void removeFolder(const std::wstring& folder) {
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        removeFolder(path);
      } else {
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path.c_str());
      }
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  // RemoveDirectoryW takes only an empty folder, so it comes after the loop and after the search
  // handle on the folder is closed.
  RemoveDirectoryW(folder.c_str());
}

}  // namespace

std::wstring editorFolder() {
  const std::wstring configured = environment(L"QUORVEL_EDITOR_DIR");
  if (!configured.empty()) return windowsPath(utf8(configured));
  return windowsPath(QUORVEL_EDITOR_DEFAULT_DIR);
}

std::wstring pluginDll() { return windowsPath(QUORVEL_PLUGIN_DLL); }

bool isFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Replaces the whole file, as CREATE_ALWAYS empties an existing one. The parent folder must exist
// already, and a short write counts as failure.
bool writeFileText(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == bytes.size();
}

std::optional<std::string> readFileText(const std::wstring& path) {
  // The tests read the plugin's files while the editor runs. Without FILE_SHARE_DELETE a read
  // that happens to overlap a save makes the plugin's atomic replace of the file fail, and the
  // test then waits in vain for the file it was checking for.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // No value means the file could not be opened; an empty file gives an empty string instead.
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  char chunk[65536];
  DWORD read = 0;
  while (ReadFile(file, chunk, sizeof chunk, &read, nullptr) && read > 0) bytes.append(chunk, read);
  CloseHandle(file);
  return bytes;
}

std::optional<nlohmann::json> readJsonFile(const std::wstring& path) {
  const auto text = readFileText(path);
  if (!text) return std::nullopt;
  // With exceptions turned off, malformed text yields a discarded value. It is reported like an
  // unreadable file, so a polling caller can simply try again.
  auto document = nlohmann::json::parse(*text, nullptr, false);
  if (document.is_discarded()) return std::nullopt;
  return document;
}

EditorCopy::EditorCopy(const std::wstring& scenario) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  // The process id and tick count keep runs of the same scenario apart. GetTempPathW ends its
  // result with a backslash, so none is added.
  folder_ = std::wstring(temp) + L"quorvel-editor-" + scenario + L"-" +
            std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount());
  documents_ = folder_ + L"-documents";
  // The chain stops at the first failure, and each parent folder is made before what goes into it.
  // CreateDirectoryW fails on an existing folder, so the source editor must come without a plugins
  // folder.
  ready_ = copyFolder(editorFolder(), folder_) &&
           CreateDirectoryW((folder_ + L"\\plugins").c_str(), nullptr) &&
           CreateDirectoryW((folder_ + L"\\plugins\\Quorvel").c_str(), nullptr) &&
           CopyFileW(pluginDll().c_str(), (folder_ + L"\\plugins\\Quorvel\\Quorvel.dll").c_str(),
                     FALSE) &&
           CreateDirectoryW(documents_.c_str(), nullptr);
}

// Runs for a half-made copy too. The documents folder lies beside the program folder, not in it,
// so it needs its own removal.
EditorCopy::~EditorCopy() {
  if (!environment(L"QUORVEL_EDITOR_KEEP").empty()) return;  // for looking at a failed run
  removeFolder(folder_);
  removeFolder(documents_);
}

std::wstring EditorCopy::writeDocument(const std::wstring& name, const std::string& text) const {
  const std::wstring path = document(name);
  return writeFileText(path, text) ? path : std::wstring();
}

// Portable mode (doLocalConf.xml) puts the plugins' settings folder into the program folder.
std::wstring EditorCopy::storageFile() const {
  return folder_ + L"\\plugins\\Config\\Quorvel\\Coffers-storage.json";
}

std::wstring EditorCopy::configFile() const { return folder_ + L"\\plugins\\Config\\Quorvel.json"; }

// Overwrites any nativeLang.xml in the copy; false also covers a file name that the localization
// folder does not have.
bool EditorCopy::chooseLocalisation(const std::wstring& fileName) const {
  return CopyFileW((folder_ + L"\\localization\\" + fileName).c_str(),
                   (folder_ + L"\\nativeLang.xml").c_str(), FALSE) &&
         SetFileAttributesW((folder_ + L"\\nativeLang.xml").c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace quorvel::editor
