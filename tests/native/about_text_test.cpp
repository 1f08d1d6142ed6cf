// The about dialog's architecture mark and build time line.
#include "diagnostics/about_text.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// The cases pair neighbouring seconds around a change of day. 951782400 + 86399 = 951868799 is
// still Feb 29, while 4107542399 + 1 moves from Feb 28 to Mar 01. The largest 32-bit stamp must
// stay unsigned: read as signed it would be -1, a moment before 1970.
TEST(AboutText, TheBuildTimeIsTheHeadersStampInUtcWithEnglishMonths) {
  struct Case {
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

// Two separate numberings lead to the same two marks, and a number outside the ARM pairs, 0
// included, falls through to x64, so even x86 reads as x64. The leading blank belongs to the
// result.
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
