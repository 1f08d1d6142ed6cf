/*
 * Checks the hex digit, UTF-8 and line end conversions against fixed tables of inputs and expected
 * results. Each test stands alone and shares no state, and the inputs cluster at the limits where
 * a result changes.
 */
#include "host/text_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel {
namespace {

TEST(TextCodec, HexDigitsOfBothCasesAndNothingElse) {
  const std::string digits = "0123456789abcdefABCDEF";
  const int values[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 10, 11, 12, 13, 14, 15};
  for (std::size_t i = 0; i < digits.size(); ++i) EXPECT_EQ(hexDigitValue(digits[i]), values[i]) << digits[i];
  // Mostly the direct neighbours of the accepted ranges, such as '/' before '0' and ':' after '9'.
  // The explicit length 9 keeps the final NUL in the string.
  for (const char c : std::string("gG/:@`x \0", 9)) EXPECT_EQ(hexDigitValue(c), -1) << int(c);
}

TEST(TextCodec, CodePointsBecomeTheirUtf8Bytes) {
  struct Case {
    std::uint32_t codePoint;
    const char* bytes;
  };
  const Case cases[] = {
      {0x41, "A"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0xE9, "\xC3\xA9"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0x20AC, "\xE2\x82\xAC"},
      {0xD7FF, "\xED\x9F\xBF"},
      {0xD800, "\xEF\xBF\xBD"},  // a lone surrogate: the replacement character
      {0xDFFF, "\xEF\xBF\xBD"},
      {0xE000, "\xEE\x80\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    // The leading "x" shows that the bytes are appended and earlier text survives.
    std::string out = "x";
    appendUtf8(out, c.codePoint);
    EXPECT_EQ(out, std::string("x") + c.bytes) << std::hex << c.codePoint;
  }
  // Tested apart from the table, whose C strings would end at the zero byte.
  std::string nul;
  appendUtf8(nul, 0);
  EXPECT_EQ(nul, std::string(1, '\0'));
}

TEST(TextCodec, LineFeedsGetACarriageReturnBeforeThem) {
  EXPECT_EQ(withCrLf(""), "");
  EXPECT_EQ(withCrLf("no line end"), "no line end");
  EXPECT_EQ(withCrLf("a\nb\n"), "a\r\nb\r\n");
  EXPECT_EQ(withCrLf("\n\n"), "\r\n\r\n");
  EXPECT_EQ(withCrLf("lone\rcarriage return"), "lone\rcarriage return");
}

}  // namespace
}  // namespace quorvel
