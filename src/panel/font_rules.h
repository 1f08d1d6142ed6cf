// The arithmetic of the panel font: sizes, heights and the face name, apart from the GDI calls.
#pragma once

#include <cstddef>
#include <string>

namespace quorvel {

inline constexpr int defaultFontSize = 10;
inline constexpr int smallestFontSize = 6;  // shrinking stops here
inline constexpr int smallestItemHeight = 21;
// A face name field holds 31 characters and the terminator.
inline constexpr std::size_t faceNameCapacity = 32;
inline constexpr const wchar_t* defaultFontFamily = L"Segoe UI";

// number * numerator / denominator rounded to the nearest integer, halves away from zero, in 64
// bits, as the system's MulDiv computes it; -1 for a zero denominator.
int mulDivRounded(int number, int numerator, int denominator);

// The font's height in logical units: negative, so that it names the character height.
inline int fontHeightFor(int points, int dpi) { return -mulDivRounded(points, dpi, 72); }

// Rows leave two pixels above and below the text, and never get smaller than the icons need.
inline int itemHeightFor(int textHeight) {
  return textHeight + 4 < smallestItemHeight ? smallestItemHeight : textHeight + 4;
}

inline int grownFontSize(int size) { return size + 1; }
inline int shrunkFontSize(int size) { return size > smallestFontSize ? size - 1 : size; }

// The family as configured when it fits the face name field, else the default family (a cut
// name would name another face, or none).
std::wstring faceNameFor(const std::wstring& family);

}  // namespace quorvel
