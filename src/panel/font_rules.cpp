/*
 * Scales sizes to a display's DPI in integers and picks the icon size and face name that fit.
 */
#include "panel/font_rules.h"

#include <cstdint>

namespace quorvel {

int mulDivRounded(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
  const bool negative = (product < 0) != (denominator < 0);
  const std::int64_t magnitude = product < 0 ? -product : product;
  const std::int64_t divisor = denominator < 0 ? -static_cast<std::int64_t>(denominator) : denominator;
  // Half the divisor turns truncation into rounding: 10 points at 96 DPI give (960 + 36) / 72 =
  // 13.
  const std::int64_t rounded = (magnitude + divisor / 2) / divisor;
  return static_cast<int>(negative ? -rounded : rounded);
}

int itemImageSizeFor(int dpi) {
  const int wanted = mulDivRounded(itemImageSizes[0], dpi, 96);
  int chosen = itemImageSizes[0];
  for (const int size : itemImageSizes) {
    // Sizes ascend, so the last one that fits wins: 168 DPI wants 28 and gets 24.
    if (size <= wanted) chosen = size;
  }
  return chosen;
}

std::wstring faceNameFor(const std::wstring& family) {
  return family.size() < faceNameCapacity ? family : std::wstring(defaultFontFamily);
}

}  // namespace quorvel
