/*
 * Derives a document's shown name from its path by cutting behind the last '/' or '\', and tells a
 * title from a path by the lack of a backslash.
 */
#include "sync/names.h"

namespace quorvel {
namespace {

constexpr std::string_view separators = "\\/";

bool isSeparator(char c) { return c == '\\' || c == '/'; }
bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

// A '/' does not count here: "a/b" is untitled, though the two name functions below split it.
bool isUntitledPath(std::string_view path) { return path.find('\\') == std::string_view::npos; }

std::string nameAfterLastSeparator(std::string_view path) {
  const std::size_t last = path.find_last_of(separators);
  return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

std::string fileNameOfPath(std::string_view path) {
  std::size_t start = 0;
  if (path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':') {
    start = 2;
  } else if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
    const std::size_t afterHost = path.find_first_of(separators, 2);
    if (afterHost == std::string_view::npos) return {};
    start = afterHost;
  }
  const std::size_t last = path.find_last_of(separators);
  if (last != std::string_view::npos && last >= start) return std::string(path.substr(last + 1));
  // No separator in the text: "C:a.txt" gives "a.txt", and "a.txt" comes back whole.
  return std::string(path.substr(start));
}

}  // namespace quorvel
