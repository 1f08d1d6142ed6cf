// How a document's shown name follows from the path the editor reports for it. All texts UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// An untitled document has no file yet: the editor reports its title, which holds no backslash,
// in place of a path. Such documents are matched by name, all others by path.
bool isUntitledPath(std::string_view path);

// Everything after the last '/' or '\'; the whole text when it holds neither. The name of a
// newly opened or renamed document.
std::string nameAfterLastSeparator(std::string_view path);

// The last component of a saved file's path: after a drive ("C:") or server ("\\host")
// prefix and after the last '/' or '\'. A bare server prefix has no file name.
std::string fileNameOfPath(std::string_view path);

}  // namespace quorvel
