// A throw-away copy of the editor's folders for one test: program folder, plugin home, the
// settings folder with plugins\Config and the session file. Removed again on destruction.
#pragma once

#include <string>
#include <string_view>

namespace quorvel::standin {

class SettingsFolder {
 public:
  // Creates <temp>\quorvel-standin-<pid>-<n>\ with
  //   npp\                     the editor's program folder   (NPPM_GETNPPDIRECTORY)
  //   npp\localization\        the editor's language files
  //   npp\plugins\             the plugin home folder        (NPPM_GETPLUGINHOMEPATH)
  //   npp\plugins\Quorvel\localization  the plugin's own language files
  //   settings\                the editor's settings folder: session.xml, shortcuts.xml
  //   settings\plugins\Config\ the plugins' configuration folder (NPPM_GETPLUGINSCONFIGDIR)
  //   docs\                    where documents made by createDocument live
  SettingsFolder();
  ~SettingsFolder();
  SettingsFolder(const SettingsFolder&) = delete;
  SettingsFolder& operator=(const SettingsFolder&) = delete;

  const std::wstring& root() const { return root_; }
  const std::wstring& nppDirectory() const { return nppDirectory_; }
  const std::wstring& pluginHome() const { return pluginHome_; }
  const std::wstring& settingsDirectory() const { return settingsDirectory_; }
  const std::wstring& pluginsConfigDir() const { return pluginsConfigDir_; }
  std::wstring sessionFile() const { return settingsDirectory_ + L"\\session.xml"; }
  std::wstring shortcutsFile() const { return settingsDirectory_ + L"\\shortcuts.xml"; }
  // The plugin's own folder of the configuration folder and its storage file.
  std::wstring storageFile() const { return pluginsConfigDir_ + L"\\Quorvel\\Coffers-storage.json"; }
  std::wstring configFile() const { return pluginsConfigDir_ + L"\\Quorvel.json"; }

  // Writes bytes as they are; a relative path is taken below root(). Missing folders are made.
  // Returns the absolute path.
  std::wstring writeFile(const std::wstring& path, std::string_view bytes) const;
  std::wstring writeSessionFile(std::string_view bytes) const;
  std::wstring writeShortcutsFile(std::string_view bytes) const;
  std::wstring writeConfigFile(std::string_view bytes) const;
  std::wstring writeStorageFile(std::string_view bytes) const;
  // npp\plugins\Quorvel\localization\<name>
  std::wstring writePluginLanguageFile(const std::wstring& name, std::string_view bytes) const;
  // npp\localization\<name>
  std::wstring writeHostLanguageFile(const std::wstring& name, std::string_view bytes) const;
  // docs\<relativePath>: a real file for a document the test opens.
  std::wstring createDocument(const std::wstring& relativePath, std::string_view bytes = "") const;

  // <root>\<base>\ and levels below it until the path is longer than MAX_PATH; "" when a
  // level could not be made.
  std::wstring makeLongFolder(const std::wstring& base) const;

  // Reads a whole file ("" when missing); a relative path is taken below root().
  std::string readFile(const std::wstring& path) const;
  bool exists(const std::wstring& path) const;

 private:
  std::wstring absolute(const std::wstring& path) const;

  std::wstring root_;
  std::wstring nppDirectory_;
  std::wstring pluginHome_;
  std::wstring settingsDirectory_;
  std::wstring pluginsConfigDir_;
};

}  // namespace quorvel::standin
