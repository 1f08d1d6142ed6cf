// Files and folders of a real-editor scenario: a private copy of the editor with the plugin
// installed, the documents it opens, and the plugin's files read back as JSON.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace quorvel::editor {

std::wstring wide(const std::string& utf8);
std::string utf8(const std::wstring& text);

// A path given in Unix form (as CMake passes it) as Wine sees it; Windows paths pass unchanged.
std::wstring windowsPath(const std::string& path);

// The editor folder to copy: QUORVEL_EDITOR_DIR, else the one CMake found beside the sources.
std::wstring editorFolder();
std::wstring pluginDll();
bool isFolder(const std::wstring& path);

bool writeFileText(const std::wstring& path, const std::string& bytes);
std::optional<std::string> readFileText(const std::wstring& path);
std::optional<nlohmann::json> readJsonFile(const std::wstring& path);

// A fresh copy of the editor with Quorvel.dll installed as a user installs it, removed again
// when the scenario ends.
class EditorCopy {
 public:
  explicit EditorCopy(const std::wstring& scenario);
  ~EditorCopy();
  EditorCopy(const EditorCopy&) = delete;
  EditorCopy& operator=(const EditorCopy&) = delete;

  bool ready() const { return ready_; }
  const std::wstring& folder() const { return folder_; }
  std::wstring program() const { return folder_ + L"\\notepad++.exe"; }
  // Documents live in their own folder beside the program, so the names stay short.
  std::wstring document(const std::wstring& name) const { return documents_ + L"\\" + name; }
  std::wstring writeDocument(const std::wstring& name, const std::string& text) const;
  std::wstring storageFile() const;
  std::wstring configFile() const;
  std::wstring sessionFile() const { return folder_ + L"\\session.xml"; }
  // What the editor's Preferences do in portable mode when the user picks a localisation.
  bool chooseLocalisation(const std::wstring& fileName) const;

 private:
  std::wstring folder_;
  std::wstring documents_;
  bool ready_ = false;
};

}  // namespace quorvel::editor
