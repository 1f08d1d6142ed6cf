// The arithmetic of the panel font: sizes, heights and the face name, apart from the GDI calls.
#pragma once

#include <cstddef>
#include <string>

namespace quorvel {

inline constexpr int defaultFontSize = 10;
inline constexpr int smallestFontSize = 6;  // shrinking stops here
// A face name field holds 31 characters and the terminator.
inline constexpr std::size_t faceNameCapacity = 32;
inline constexpr const wchar_t* defaultFontFamily = L"Segoe UI";

// number * numerator / denominator rounded to the nearest integer, halves away from zero, in 64
// bits, as the system's MulDiv computes it; -1 for a zero denominator.
int mulDivRounded(int number, int numerator, int denominator);

// The font's height in logical units: negative, so that it names the character height.
inline int fontHeightFor(int points, int dpi) { return -mulDivRounded(points, dpi, 72); }

// The sizes the tree's icons are drawn at, smallest first; every icon resource holds each.
inline constexpr int itemImageSizes[] = {16, 20, 24, 32, 40, 48};

// The icon size for a display: 16 pixels at 96 DPI grown with the DPI, down to the next size
// drawn (a stretched icon is blurred), never below 16 nor above 48.
int itemImageSizeFor(int dpi);

// At 16-pixel icons rows leave two pixels above and below the text and are at least 21 high, the
// icon with room around it; larger icons grow both in step.
inline int itemHeightFor(int textHeight, int imageSize) {
  const int padded = textHeight + mulDivRounded(4, imageSize, 16);
  const int smallest = imageSize + mulDivRounded(5, imageSize, 16);
  return padded < smallest ? smallest : padded;
}

// The height rows have before the panel's font is applied: 20 at 16-pixel icons.
inline int initialItemHeightFor(int imageSize) { return mulDivRounded(20, imageSize, 16); }

// The step of one folder level: the icon and an eighth of it, 18 at 16 pixels.
inline int itemIndentFor(int imageSize) { return imageSize + imageSize / 8; }

inline int grownFontSize(int size) { return size + 1; }
inline int shrunkFontSize(int size) { return size > smallestFontSize ? size - 1 : size; }

// The family as configured when it fits the face name field, else the default family (a cut
// name would name another face, or none).
std::wstring faceNameFor(const std::wstring& family);

}  // namespace quorvel
