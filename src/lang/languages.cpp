#include "lang/languages.h"

#include "host/log.h"
#include "host/platform.h"
#include "lang/language_paths.h"

namespace quorvel {
namespace {

bool fileExists(const std::string& path) { return fileSystem().pathState(path) == PathState::present; }

// An empty folder answer means the host named none: the files that live there are left out,
// never looked for relative to the editor's working folder.
Localizer loadUserShortcuts(LanguageHost& host, const KeyNamer& keyNamer) {
  Localizer shortcuts(keyNamer);
  const std::string configFolder = host.pluginConfigFolder();
  if (configFolder.empty()) return shortcuts;
  const std::string path = userShortcutsPath(configFolder);
  if (fileExists(path)) {
    shortcuts.addFile(path);
    debugLog("Loaded user shortcuts from [{}]", path);
  }
  return shortcuts;
}

constexpr std::string_view laterKeys[] = {
    "MENU_ID_PANEL_UNDO",       "MENU_ID_PANEL_REDO",      "MENU_ID_PANEL_EXPAND_ALL",
    "MENU_ID_PANEL_COLLAPSE_ALL", "MENU_ID_FOLDER_CLOSE_ALL", "MENU_ID_FOLDER_SAVE_ALL",
    "MENU_ID_FOLDER_SORT_BY_NAME", "IDC_SETTINGS_REMEMBER_FOLDERS",
    // The dialogs' own labels and buttons, and the about dialog's lines. IDCANCEL was in the first
    // files but read by nothing, so a file written by hand may well have left it out.
    "MENU_ID_PANEL_FONT_SIZE", "IDOK", "IDCANCEL", "IDC_SETTINGS_SIZE_LABEL",
    "IDC_SETTINGS_FAMILY_LABEL", "IDC_SETTINGS_OVERRIDE_CHECK", "IDC_SETTINGS_ACTION_COLUMN",
    "IDC_SETTINGS_SHORTCUT_COLUMN", "IDC_SETTINGS_APPLY", "IDC_RENAME_OLD_NAME_LABEL",
    "IDC_RENAME_NEW_NAME_LABEL", "ID_ABOUT_BUILD_TIME", "ID_ABOUT_MONTHS", "ID_ABOUT_AUTHOR",
    "IDC_ABOUT_MORE", "IDC_ABOUT_MORE_NOTE",
    "MENU_ID_FOLDER_REOPEN_CLOSED", "REOPEN_MISSING_DOCUMENTS", "REOPEN_REFUSED_DOCUMENTS",
    // What a drop of files from the file manager tells when it opens nothing or not everything.
    "ID_FILE_DROP_FOLDER", "ID_FILE_DROP_UNOPENABLE", "ID_FILE_DROP_FAILED",
    // The editor's workspace files in and out.
    "MENU_ID_PANEL_IMPORT_WORKSPACE", "MENU_ID_EXPORT_WORKSPACE", "WORKSPACE_FILTER_FILES",
    "WORKSPACE_FILTER_ALL", "WORKSPACE_NOT_WRITTEN", "WORKSPACE_NOT_READ", "WORKSPACE_MALFORMED",
    "WORKSPACE_FAULT_NOT_XML", "WORKSPACE_FAULT_TOO_DEEP", "WORKSPACE_FAULT_NOT_WORKSPACE",
    "WORKSPACE_FAULT_NO_PROJECT", "WORKSPACE_FAULT_NAME_MISSING", "WORKSPACE_FAULT_LINE",
    "WORKSPACE_LEFT_OUT",
    // The find box above the tree: its menu entry and its cue text.
    "MENU_ID_PANEL_FIND", "IDC_FIND_BOX",
};

}  // namespace

bool takesEnglishWhenMissing(std::string_view id) {
  for (std::string_view key : laterKeys) {
    if (key == id) return true;
  }
  return false;
}

void reloadLanguages(LanguageHost& host, const KeyNamer& keyNamer, Languages& languages) {
  const std::string pluginHome = host.pluginHomeFolder();
  std::string name = host.nativeLanguageFileName();
  if (name.empty()) name = "english.xml";
  debugLog("Native Lang file name: [{}]", name);

  // A name with a folder in it is the host's file itself; only a bare name needs the host's
  // program folder.
  LanguageFiles files;
  if (name.find_last_of("/\\") == std::string::npos) {
    files = languageFiles(name, host.programFolder());
  } else {
    files = languageFiles(name, std::string());
  }

  // Without the program folder the host's file cannot be found: its command names stay empty,
  // and the plugin's own texts come from its file or the built-in document as ever.
  languages.host = files.hostLanguagePath.empty() ? Localizer(keyNamer)
                                                  : Localizer::fromFile(files.hostLanguagePath, keyNamer);
  languages.shortcuts = Localizer(keyNamer);
  languages.shortcuts = loadUserShortcuts(host, keyNamer);

  // A plugin file of the host language's name wins even when it is broken: it was put there to
  // be used, and a silent fall-back would hide the mistake.
  const std::string pluginPath =
      pluginHome.empty() ? std::string() : pluginLanguagePath(pluginHome, files.fileName);
  if (!pluginPath.empty() && fileExists(pluginPath)) {
    languages.plugin = Localizer::fromFile(pluginPath, keyNamer);
  } else {
    languages.plugin = host.builtInLanguage(builtInLanguageResource(files.fileName));
  }
}

}  // namespace quorvel
