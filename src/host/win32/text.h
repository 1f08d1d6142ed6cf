// UTF-8 inside the plugin, UTF-16 at every Win32 and host call.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// UTF-16 to UTF-8 with the system conversion; an unpaired surrogate becomes U+FFFD.
std::string toUtf8(std::wstring_view text);
// UTF-8 to UTF-16 with the system conversion; invalid bytes become U+FFFD.
std::wstring toWide(std::string_view text);

// Writes text into a fixed buffer of capacity units with its terminator, cut to fit; the cut
// never leaves the first half of a surrogate pair at the end. Nothing is written for capacity 0.
void copyIntoFixedBuffer(std::wstring_view text, wchar_t* buffer, std::size_t capacity);

}  // namespace quorvel
