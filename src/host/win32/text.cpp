/*
 * Converts between the two encodings by measuring with a first system call and filling an exactly
 * sized string with a second.
 */
#include "host/win32/text.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace quorvel {

std::string toUtf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  // The explicit length means no terminator is expected or counted, and null characters inside the
  // text are converted like others.
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string result(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, result.data(), bytes, nullptr, nullptr);
  return result;
}

std::wstring toWide(std::string_view text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  if (units <= 0) return {};
  std::wstring result(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), length, result.data(), units);
  return result;
}

void copyIntoFixedBuffer(std::wstring_view text, wchar_t* buffer, std::size_t capacity) {
  if (buffer == nullptr || capacity == 0) return;
  std::size_t count = std::min(text.size(), capacity - 1);
  // With capacity 4 and "ab" plus a surrogate pair, count starts at 3, text[2] is the pair's first
  // half, and count drops to 2.
  if (count < text.size() && count > 0 && IS_HIGH_SURROGATE(text[count - 1])) --count;
  std::memcpy(buffer, text.data(), count * sizeof(wchar_t));
  buffer[count] = L'\0';
}

}  // namespace quorvel
