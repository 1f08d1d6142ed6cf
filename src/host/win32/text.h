// UTF-8 inside the plugin, UTF-16 at every Win32 and host call.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// UTF-16 to UTF-8 with the system conversion; an unpaired surrogate becomes U+FFFD.
std::string toUtf8(std::wstring_view text);
// UTF-8 to UTF-16 with the system conversion; invalid bytes become U+FFFD.
std::wstring toWide(std::string_view text);

}  // namespace quorvel
