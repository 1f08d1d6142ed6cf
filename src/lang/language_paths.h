// Where the language texts come from: the host's language file, the plugin's own file of the
// same name, the built-in document to fall back on, and the user's shortcuts file. Paths are
// Windows paths in UTF-8; these rules are plain text work so they can be tested anywhere.
#pragma once

#include <string>

namespace quorvel {

struct LanguageFiles {
  std::string hostLanguagePath;  // the host's language file
  std::string fileName;          // the name the plugin's own file must have
};

// nativeName as the host reports it (empty means "english.xml"); a name with a folder in it is
// the host's file itself, otherwise the file lives in the host's "localization" folder. An empty
// hostProgramFolder (the host named none) gives an empty hostLanguagePath for a bare name.
LanguageFiles languageFiles(const std::string& nativeName, const std::string& hostProgramFolder);

// The plugin's own language file for fileName below the plugin home folder.
std::string pluginLanguagePath(const std::string& pluginHome, const std::string& fileName);

// The built-in document for a host language without a plugin file of its own: Turkish for
// "turkish.xml" in any letter case, English for everything else.
int builtInLanguageResource(const std::string& fileName);

// A path without its last element and the separators before it; a root stays a root.
std::string parentPath(const std::string& path);

// "shortcuts.xml" two folders above the host's plugin configuration folder.
std::string userShortcutsPath(const std::string& pluginConfigFolder);

}  // namespace quorvel
