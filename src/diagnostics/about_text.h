// The portable pieces of the about dialog's version text: the processor architecture's mark and
// the build time line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// " (ARM64)" for an ARM64 or 32-bit ARM machine (IMAGE_FILE_MACHINE_ARM64 0xAA64, ARMNT 0x01C4),
// " (x64)" for any other.
std::string architectureFromMachine(std::uint16_t nativeMachine);
// The same from the processor architecture of the system information: 12 (ARM64) and 5 (ARM)
// give " (ARM64)".
std::string architectureFromProcessor(std::uint16_t processorArchitecture);

// The English build time line and month names, which a language without its own stand for.
inline constexpr std::string_view englishBuildTimePattern = "Build time: {0} {1} {2} at {3} UTC.";
inline constexpr std::string_view englishMonthNames = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec";

// The build time line for a file header's time stamp, taken as whole seconds since 1970-01-01
// 00:00:00 UTC: in pattern, {0} is the four-digit year, {1} the month's name from monthNames
// (twelve names parted by spaces; any other count gives the English ones), {2} the two-digit
// day and {3} the time as hh:mm:ss. The user's locale plays no part. With the English pattern:
// "Build time: 2026 Jan 26 at 09:21:27 UTC.".
std::string buildTimeText(std::uint32_t timeStamp,
                          std::string_view pattern = englishBuildTimePattern,
                          std::string_view monthNames = englishMonthNames);

// pattern with each "{n}" replaced by values[n]; a brace that starts no such placeholder, or one
// past the values, stays as written, so that a translator's slip shows rather than fails.
std::string fillPlaceholders(std::string_view pattern, const std::vector<std::string>& values);

}  // namespace quorvel
