/*
 * Builds two kinds of text from raw numbers: an architecture mark from a machine code and a build
 * time line from a time stamp. For the time line, buildTimeText splits the month names, turns
 * whole days into a date and the rest into a clock time, and hands four strings to
 * fillPlaceholders. Nothing is kept between calls.
 */
#include "diagnostics/about_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

namespace quorvel {
namespace {

constexpr const char* englishMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct CivilDate {
  std::int64_t year;
  unsigned month;  // 1..12
  unsigned day;    // 1..31
};

// Days since 1970-01-01 to the proleptic Gregorian date; done by hand because the C library's
// gmtime is not thread-safe and its month names follow the locale.
CivilDate civilFromDays(std::int64_t days) {
  // Counts from 0000-03-01 instead, so that a leap day falls at the end of its year. Day 20479
  // becomes 739947: era 5, day of era 9462, year of era 25.
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  const unsigned yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months run from March as 0 to February as 11. Day of year 331 gives shifted month 10, day 26,
  // month 1, and the year goes up by one to 2026.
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

// The two functions take different numberings: 12 means ARM64 here but would give " (x64)" in
// architectureFromMachine.
std::string architectureFromProcessor(std::uint16_t processorArchitecture) {
  return processorArchitecture == 12 || processorArchitecture == 5 ? " (ARM64)" : " (x64)";
}

std::string fillPlaceholders(std::string_view pattern, const std::vector<std::string>& values) {
  std::string result;
  std::size_t i = 0;
  while (i < pattern.size()) {
    const std::size_t close = pattern.find('}', i);
    if (pattern[i] == '{' && close != std::string_view::npos && close > i + 1) {
      const std::string_view digits = pattern.substr(i + 1, close - i - 1);
      std::size_t index = 0;
      bool number = digits.size() <= 2;
      for (char c : digits) {
        if (c < '0' || c > '9') number = false;
        // A character that is no digit makes index meaningless, but number is then false and index
        // goes unused.
        index = index * 10 + static_cast<std::size_t>(c - '0');
      }
      if (number && index < values.size()) {
        result += values[index];
        // Goes on after the brace in pattern, so braces inside an inserted value are not expanded.
        i = close + 1;
        continue;
      }
    }
    // Only one character is copied, so "{{0}" gives "{" and then the first value.
    result += pattern[i];
    ++i;
  }
  return result;
}

std::string buildTimeText(std::uint32_t timeStamp, std::string_view pattern,
                          std::string_view monthNames) {
  std::vector<std::string> months;
  for (std::size_t i = 0; i < monthNames.size();) {
    const std::size_t end = std::min(monthNames.find(' ', i), monthNames.size());
    // Skips the empty pieces that doubled, leading or trailing spaces leave.
    if (end > i) months.emplace_back(monthNames.substr(i, end - i));
    i = end + 1;
  }
  // Guarantees twelve entries, so that month - 1 below is a valid index.
  if (months.size() != 12) months.assign(std::begin(englishMonths), std::end(englishMonths));
  const std::int64_t seconds = timeStamp;
  const CivilDate date = civilFromDays(seconds / 86400);
  const std::int64_t inDay = seconds % 86400;
  return fillPlaceholders(pattern, {fmt::format("{:04}", date.year), months[date.month - 1],
                                    fmt::format("{:02}", date.day),
                                    fmt::format("{:02}:{:02}:{:02}", inDay / 3600, inDay / 60 % 60,
                                                inDay % 60)});
}

}  // namespace quorvel
