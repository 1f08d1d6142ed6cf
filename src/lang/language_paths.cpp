/*
 * Works out language and shortcut file locations by text operations alone, without touching the
 * disk. Both kinds of slash are accepted as separators in given paths, while separators added here
 * are backslashes.
 */
#include "lang/language_paths.h"

#include "resources/resource_ids.h"

namespace quorvel {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Length of the root: a drive ("C:") or a network host ("\\server"), then the separators of the
// root folder.
std::size_t rootLength(const std::string& path) {
  // Gives 3 for "C:\a" and 9 for "\\server\share"; a relative path gives 0.
  std::size_t i = 0;
  if (path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':') {
    i = 2;
  } else if (path.size() >= 3 && isSeparator(path[0]) && isSeparator(path[1]) &&
             !isSeparator(path[2])) {
    i = 2;
    while (i < path.size() && !isSeparator(path[i])) ++i;
  }
  while (i < path.size() && isSeparator(path[i])) ++i;
  return i;
}

// Changes only A to Z, so the result does not depend on the locale and the bytes of multi-byte
// UTF-8 characters stay intact.
std::string asciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

LanguageFiles languageFiles(const std::string& nativeName, const std::string& hostProgramFolder) {
  const std::string name = nativeName.empty() ? std::string("english.xml") : nativeName;
  const std::size_t separator = name.find_last_of("/\\");
  if (separator == std::string::npos) {
    // An unknown program folder names no file, rather than one below the current drive's root.
    if (hostProgramFolder.empty()) return {std::string(), name};
    // "german.xml" with the folder "C:\host" gives "C:\host\localization\german.xml".
    return {hostProgramFolder + "\\localization\\" + name, name};
  }
  return {name, name.substr(separator + 1)};
}

std::string pluginLanguagePath(const std::string& pluginHome, const std::string& fileName) {
  return pluginHome + "\\Quorvel\\localization\\" + fileName;
}

int builtInLanguageResource(const std::string& fileName) {
  return asciiLower(fileName) == "turkish.xml" ? IDR_LANGUAGE_TURKISH : IDR_LANGUAGE_ENGLISH;
}

// For "C:\a\b" the root length is 3; the first loop moves end from 6 to 5, the second to 4,
// leaving "C:\a". A trailing separator counts as ending the path's last element, so "C:\a\" also
// gives "C:\a".
std::string parentPath(const std::string& path) {
  const std::size_t root = rootLength(path);
  std::size_t end = path.size();
  if (end <= root) return path;
  while (end > root && !isSeparator(path[end - 1])) --end;
  while (end > root && isSeparator(path[end - 1])) --end;
  return path.substr(0, end);
}

std::string userShortcutsPath(const std::string& pluginConfigFolder) {
  std::string folder = parentPath(parentPath(pluginConfigFolder));
  // A root such as "C:\" already ends in a separator and must not get a second one. An empty
  // folder stays empty, which leaves the bare file name.
  if (!folder.empty() && !isSeparator(folder.back())) folder += '\\';
  return folder + "shortcuts.xml";
}

}  // namespace quorvel
