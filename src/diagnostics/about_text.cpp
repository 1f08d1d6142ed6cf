/*
 * Builds text fragments from numeric codes and a 32-bit time stamp, with no shared state and no
 * locale. buildTimeText splits the stamp into whole days and the seconds left over; civilFromDays
 * turns the days into a date whose month, less one, indexes monthNames.
 */
#include "diagnostics/about_text.h"

#include <fmt/format.h>

namespace quorvel {
namespace {

constexpr const char* monthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct CivilDate {
  std::int64_t year;
  unsigned month;  // 1..12
  unsigned day;    // 1..31
};

// Days since 1970-01-01 to the proleptic Gregorian date; done by hand because the C library's
// gmtime is not thread-safe and its month names follow the locale.
CivilDate civilFromDays(std::int64_t days) {
  // Moves day 0 to 0000-03-01, so a leap day ends its year and month lengths follow one formula.
  // Day 20479 becomes 739947: era 5, dayOfEra 9462, yearOfEra 25, dayOfYear 331, shiftedMonth 10,
  // hence 26 January, counted into the next year, 2026.
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  // Taking out the leap days first keeps day 1460, a 29 February, in year 3.
  const unsigned yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
  const unsigned day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
  const unsigned month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
  const std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
  return {year, month, day};
}

}  // namespace

std::string architectureFromMachine(std::uint16_t nativeMachine) {
  return nativeMachine == 0xAA64 || nativeMachine == 0x01C4 ? " (ARM64)" : " (x64)";
}

std::string architectureFromProcessor(std::uint16_t processorArchitecture) {
  return processorArchitecture == 12 || processorArchitecture == 5 ? " (ARM64)" : " (x64)";
}

std::string buildTimeText(std::uint32_t timeStamp) {
  const std::int64_t seconds = timeStamp;
  const CivilDate date = civilFromDays(seconds / 86400);
  const std::int64_t inDay = seconds % 86400;
  return fmt::format("Build time: {:04} {} {:02} at {:02}:{:02}:{:02} UTC.", date.year,
                     monthNames[date.month - 1], date.day, inDay / 3600, inDay / 60 % 60,
                     inDay % 60);
}

}  // namespace quorvel
