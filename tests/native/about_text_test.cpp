// The about dialog's architecture mark and build time line.
#include "diagnostics/about_text.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// Passes only the stamp, so each row pins the built-in pattern and month names together with the
// calendar arithmetic. Rows come in pairs around a boundary: 951782400 + 86399 = 951868799 is
// still Feb 29, while 4107542399 + 1 moves from Feb 28 to Mar 01 in 2100.
TEST(AboutText, TheBuildTimeIsTheHeadersStampInUtcWithEnglishMonths) {
  struct Case {
    // The last three stamps in the table exceed 2147483647; held in a signed 32-bit type they
    // would turn negative and give dates before 1970.
    std::uint32_t stamp;
    const char* text;
  };
  const Case cases[] = {
      {0, "Build time: 1970 Jan 01 at 00:00:00 UTC."},
      {1769419287, "Build time: 2026 Jan 26 at 09:21:27 UTC."},
      {951782400, "Build time: 2000 Feb 29 at 00:00:00 UTC."},   // a leap day of a 400-year
      {951868799, "Build time: 2000 Feb 29 at 23:59:59 UTC."},
      {4107542399, "Build time: 2100 Feb 28 at 23:59:59 UTC."},  // 2100 is no leap year
      {4107542400, "Build time: 2100 Mar 01 at 00:00:00 UTC."},
      {1704067199, "Build time: 2023 Dec 31 at 23:59:59 UTC."},
      {4294967295, "Build time: 2106 Feb 07 at 06:28:15 UTC."},  // the largest stamp
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamp);
    EXPECT_EQ(buildTimeText(c.stamp), c.text);
  }
}

// The language's pattern orders the parts; its month names replace the English ones only when
// there are twelve of them.
TEST(AboutText, TheBuildTimeFollowsTheLanguagesPatternAndMonthNames) {
  // {0} is the year, {1} the month name, {2} the two-digit day and {3} the whole time, so this
  // pattern turns 1769419287 into day, month, year.
  const std::string turkishPattern = "Derleme zaman\xC4\xB1: {2} {1} {0}, {3} UTC.";
  const std::string turkishMonths =
      "Oca \xC5\x9E" "ub Mar Nis May Haz Tem A\xC4\x9Fu Eyl Eki Kas Ara";
  // Two rows fill months from englishMonthNames.data(), which is read up to a NUL, so that
  // constant must stay NUL-terminated.
  struct Case {
    std::uint32_t stamp;
    std::string pattern;
    std::string months;
    std::string text;
  };
  const Case cases[] = {
      {1769419287, turkishPattern, turkishMonths, "Derleme zaman\xC4\xB1: 26 Oca 2026, 09:21:27 UTC."},
      {951782400, turkishPattern, turkishMonths, "Derleme zaman\xC4\xB1: 29 \xC5\x9E" "ub 2000, 00:00:00 UTC."},
      {1704067199, turkishPattern, turkishMonths, "Derleme zaman\xC4\xB1: 31 Ara 2023, 23:59:59 UTC."},
      {1693526400, turkishPattern, turkishMonths, "Derleme zaman\xC4\xB1: 01 Eyl 2023, 00:00:00 UTC."},
      // Eleven names, or thirteen: the English ones.
      {1704067199, "{1}", "a b c d e f g h i j k", "Dec"},
      {1704067199, "{1}", "a b c d e f g h i j k l m", "Dec"},
      {1704067199, "{1}", "  a b c d e f g h i j k  l ", "l"},  // runs of spaces part names too
      {0, "{3}{3} {9} {x} {} {0", englishMonthNames.data(), "00:00:0000:00:00 {9} {x} {} {0"},
      {0, "", englishMonthNames.data(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern + " / " + c.months);
    EXPECT_EQ(buildTimeText(c.stamp, c.pattern, c.months), c.text);
  }
}

// An index is one or two digits inside braces: {00} is read as 0, but {000} stays as text. In
// {{0}} only the inner {0} is replaced, which leaves one brace on each side.
TEST(AboutText, PlaceholdersTakeTheirValuesAndAnythingElseStays) {
  struct Case {
    const char* pattern;
    const char* text;
  };
  const Case cases[] = {
      {"by {0}", "by Example Author"},
      {"Geli\xC5\x9Ftiren: {0}", "Geli\xC5\x9Ftiren: Example Author"},
      {"{1} {0} {0}", "two Example Author Example Author"},
      {"{2}", "{2}"},
      {"{{0}}", "{Example Author}"},
      {"{00}", "Example Author"},
      {"{000}", "{000}"},
      {"} { {0", "} { {0"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    // Every row gets the same two values, so {2} is the first index without a value and must come
    // out unchanged.
    EXPECT_EQ(fillPlaceholders(c.pattern, {"Example Author", "two"}), c.text);
  }
}

// The two functions take numbers from different sets, so a value of one means nothing to the
// other. Both fall back to x64, even for 0, and the leading space belongs to the result.
TEST(AboutText, ArmMachinesAreCalledArm64AndEveryOtherX64) {
  EXPECT_EQ(architectureFromMachine(0xAA64), " (ARM64)");
  EXPECT_EQ(architectureFromMachine(0x01C4), " (ARM64)");
  EXPECT_EQ(architectureFromMachine(0x8664), " (x64)");
  EXPECT_EQ(architectureFromMachine(0x014C), " (x64)");
  EXPECT_EQ(architectureFromMachine(0), " (x64)");
  EXPECT_EQ(architectureFromProcessor(12), " (ARM64)");
  EXPECT_EQ(architectureFromProcessor(5), " (ARM64)");
  EXPECT_EQ(architectureFromProcessor(9), " (x64)");   // AMD64
  EXPECT_EQ(architectureFromProcessor(0), " (x64)");   // x86
  EXPECT_EQ(architectureFromProcessor(6), " (x64)");   // IA64
}

}  // namespace
}  // namespace quorvel
