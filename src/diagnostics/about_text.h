// The portable pieces of the about dialog's version text: the processor architecture's mark and
// the build time line.
#pragma once

#include <cstdint>
#include <string>

namespace quorvel {

// " (ARM64)" for an ARM64 or 32-bit ARM machine (IMAGE_FILE_MACHINE_ARM64 0xAA64, ARMNT 0x01C4),
// " (x64)" for any other.
std::string architectureFromMachine(std::uint16_t nativeMachine);
// The same from the processor architecture of the system information: 12 (ARM64) and 5 (ARM)
// give " (ARM64)".
std::string architectureFromProcessor(std::uint16_t processorArchitecture);

// "Build time: 2026 Jan 26 at 09:21:27 UTC." for a file header's time stamp, taken as whole
// seconds since 1970-01-01 00:00:00 UTC. English month names whatever the user's locale.
std::string buildTimeText(std::uint32_t timeStamp);

}  // namespace quorvel
