// The small text conversions that the readers of the storage file and of the editor's session
// file share: one hex digit, and one code point written as UTF-8.
#pragma once

#include <cstdint>
#include <string>

namespace quorvel {

// The value of a hex digit (either case), or -1 for any other character.
int hexDigitValue(char c);

// Appends the code point (up to U+10FFFF) as UTF-8. A surrogate on its own is no character and
// its bytes would not be UTF-8: it is written as the replacement character U+FFFD.
void appendUtf8(std::string& out, std::uint32_t codePoint);

}  // namespace quorvel
