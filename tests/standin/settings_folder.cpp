/*
 * Builds a private folder tree under the system's temporary folder, with places for settings,
 * plugin files, language files and sample documents, and removes it again on destruction. The
 * constructor creates the fixed folders, and the specific writers all pass through writeFile,
 * which resolves the path, creates missing parents and returns the full path. Relative paths count
 * from the root of the tree, for reading as well as writing. Failed writes throw, while reads and
 * existence checks report failure through their result. The object must outlive whatever uses its
 * files.
 */
#include "settings_folder.h"

#include <windows.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace quorvel::standin {
namespace {

namespace fs = std::filesystem;

// The process id keeps parallel runs apart and the counter keeps folders within one run apart.
std::wstring uniqueRoot() {
  static std::atomic<int> counter{0};
  wchar_t temp[MAX_PATH + 1] = {};
  DWORD length = GetTempPathW(MAX_PATH + 1, temp);
  std::wstring base(temp, length);
  // GetTempPathW ends its result with a backslash, which would be doubled when the name is
  // appended.
  if (!base.empty() && base.back() == L'\\') base.pop_back();
  for (;;) {
    std::wstring candidate = base + L"\\quorvel-standin-" + std::to_wstring(GetCurrentProcessId()) +
                             L"-" + std::to_wstring(counter++);
    std::error_code error;
    // create_directory returns false without an error if the folder already exists, perhaps left
    // by an earlier process with the same id. The loop then tries the next number; only a real
    // error ends it.
    if (fs::create_directory(candidate, error)) return candidate;
    if (error) throw std::runtime_error("cannot create the stand-in's settings folder");
  }
}

void makeFolder(const std::wstring& path) {
  std::error_code error;
  fs::create_directories(path, error);
  if (error) throw std::runtime_error("cannot create a stand-in folder");
}

}  // namespace

// The paths build on one another and members initialise in declaration order, so the class must
// declare root_ first and each base before what extends it.
SettingsFolder::SettingsFolder()
    : root_(uniqueRoot()),
      nppDirectory_(root_ + L"\\npp"),
      pluginHome_(nppDirectory_ + L"\\plugins"),
      settingsDirectory_(root_ + L"\\settings"),
      pluginsConfigDir_(settingsDirectory_ + L"\\plugins\\Config") {
  makeFolder(nppDirectory_ + L"\\localization");
  makeFolder(pluginHome_ + L"\\Quorvel\\localization");
  makeFolder(pluginsConfigDir_);
  makeFolder(root_ + L"\\docs");
}

SettingsFolder::~SettingsFolder() {
  std::error_code error;
  fs::remove_all(root_, error);  // a file the plugin still holds open must not end the run
}

std::wstring SettingsFolder::absolute(const std::wstring& path) const {
  // A colon in second place or two leading backslashes count as absolute. "C:\a.txt" stays as it
  // is, while "docs\a.txt" and even "\a.txt" are placed under the root.
  bool isAbsolute = path.size() >= 2 && (path[1] == L':' || (path[0] == L'\\' && path[1] == L'\\'));
  return isAbsolute ? path : root_ + L"\\" + path;
}

std::wstring SettingsFolder::writeFile(const std::wstring& path, std::string_view bytes) const {
  std::wstring target = absolute(path);
  fs::path parent = fs::path(target).parent_path();
  if (!parent.empty()) makeFolder(parent.wstring());
  // Binary mode keeps line endings exactly as given, and an existing file is replaced.
  std::ofstream out(fs::path(target), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write a stand-in file");
  return target;
}

std::wstring SettingsFolder::writeSessionFile(std::string_view bytes) const {
  return writeFile(sessionFile(), bytes);
}

std::wstring SettingsFolder::writeShortcutsFile(std::string_view bytes) const {
  return writeFile(shortcutsFile(), bytes);
}

std::wstring SettingsFolder::writeConfigFile(std::string_view bytes) const {
  return writeFile(configFile(), bytes);
}

std::wstring SettingsFolder::writeStorageFile(std::string_view bytes) const {
  return writeFile(storageFile(), bytes);
}

std::wstring SettingsFolder::writePluginLanguageFile(const std::wstring& name,
                                                     std::string_view bytes) const {
  return writeFile(pluginHome_ + L"\\Quorvel\\localization\\" + name, bytes);
}

std::wstring SettingsFolder::writeHostLanguageFile(const std::wstring& name,
                                                   std::string_view bytes) const {
  return writeFile(nppDirectory_ + L"\\localization\\" + name, bytes);
}

// Subfolders are created as needed: "src\main.cpp" ends up as docs\src\main.cpp under the root.
std::wstring SettingsFolder::createDocument(const std::wstring& relativePath,
                                            std::string_view bytes) const {
  return writeFile(root_ + L"\\docs\\" + relativePath, bytes);
}

// Makes a nested folder whose path is longer than MAX_PATH. It returns an empty string as soon as
// the system refuses a level, which includes a base that already exists, so callers must check for
// that.
std::wstring SettingsFolder::makeLongFolder(const std::wstring& base) const {
  std::wstring folder = root_ + L"\\" + base;
  if (!CreateDirectoryW(folder.c_str(), nullptr)) return {};
  // Stops once the path exceeds 300 characters (260 + 40). Each level adds 28 while its number has
  // one digit.
  for (int level = 0; folder.size() <= MAX_PATH + 40; ++level) {
    folder += L"\\a-rather-long-folder-name-" + std::to_wstring(level);
    if (!CreateDirectoryW(folder.c_str(), nullptr)) return {};
  }
  return folder;
}

std::string SettingsFolder::readFile(const std::wstring& path) const {
  std::ifstream in(fs::path(absolute(path)), std::ios::binary);
  // A file that cannot be opened reads as empty, so use exists to tell a missing file from an
  // empty one.
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool SettingsFolder::exists(const std::wstring& path) const {
  std::error_code error;
  return fs::exists(fs::path(absolute(path)), error);
}

}  // namespace quorvel::standin
