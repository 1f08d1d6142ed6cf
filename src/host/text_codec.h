// The small text conversions that the readers and writers share: one hex digit, one code point
// written as UTF-8, and LF line ends made CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

// The value of a hex digit (either case), or -1 for any other character.
int hexDigitValue(char c);

// Appends the code point (up to U+10FFFF) as UTF-8. A surrogate on its own is no character and
// its bytes would not be UTF-8: it is written as the replacement character U+FFFD.
void appendUtf8(std::string& out, std::uint32_t codePoint);

// The text with every LF preceded by CR (a text that has CR LF already gets a second CR).
std::string withCrLf(std::string_view text);

}  // namespace quorvel
