// The panel font's sizes: the character height at a resolution, the row height, the steps of
// the two commands and the face name that fits.
#include "panel/font_rules.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(PanelFontRules, HeightsFollowTheSizeAndTheScreensResolution) {
  struct Case {
    int points;
    int dpi;
    int height;
  };
  const Case cases[] = {
      {10, 96, -13},   // 13.33 rounds down
      {10, 144, -20},  // exactly 20
      {9, 96, -12},    // 12 exactly
      {11, 96, -15},   // 14.67 rounds up
      {13, 120, -22},  // 21.67
      {6, 96, -8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.points) + " pt at " + std::to_string(c.dpi) + " dpi");
    EXPECT_EQ(fontHeightFor(c.points, c.dpi), c.height);
  }
  EXPECT_EQ(mulDivRounded(3, 1, 2), 2);    // halves away from zero
  EXPECT_EQ(mulDivRounded(-3, 1, 2), -2);
  EXPECT_EQ(mulDivRounded(2147483647, 2, 2), 2147483647);  // no overflow in between
  EXPECT_EQ(mulDivRounded(5, 5, 0), -1);
}

TEST(PanelFontRules, RowsAreTheTextAndFourPixelsButNeverBelowTwentyOneAtSixteenPixelIcons) {
  EXPECT_EQ(itemHeightFor(13, 16), 21);
  EXPECT_EQ(itemHeightFor(17, 16), 21);
  EXPECT_EQ(itemHeightFor(18, 16), 22);
  EXPECT_EQ(itemHeightFor(30, 16), 34);
}

// What the panel takes for each display scale: the icons drawn for it, and rows and indents
// that keep the same proportions to them as at 96 DPI.
TEST(PanelFontRules, IconsRowsAndIndentsFollowTheDisplayScale) {
  struct Case {
    int dpi;
    int imageSize;
    int textHeight;  // of the default 10-point font at that DPI, about
    int rowHeight;
    int indent;
  };
  const Case cases[] = {
      {72, 16, 13, 21, 18},   // below 96 the icons stay at their smallest
      {96, 16, 17, 21, 18},
      {120, 20, 21, 26, 22},
      {144, 24, 26, 32, 27},
      {168, 24, 30, 36, 27},  // 28 pixels are not drawn: the next smaller size
      {192, 32, 34, 42, 36},
      {240, 40, 42, 53, 45},
      {288, 48, 51, 63, 54},
      {480, 48, 85, 97, 54},  // above the largest drawn size the icons stop growing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dpi) + " dpi");
    const int size = itemImageSizeFor(c.dpi);
    EXPECT_EQ(size, c.imageSize);
    EXPECT_EQ(itemHeightFor(c.textHeight, size), c.rowHeight);
    EXPECT_EQ(itemIndentFor(size), c.indent);
  }
  EXPECT_EQ(initialItemHeightFor(16), 20);
  EXPECT_EQ(initialItemHeightFor(24), 30);
}

TEST(PanelFontRules, GrowingHasNoLimitAndShrinkingStopsAtSix) {
  EXPECT_EQ(grownFontSize(10), 11);
  EXPECT_EQ(grownFontSize(99), 100);
  EXPECT_EQ(shrunkFontSize(7), 6);
  EXPECT_EQ(shrunkFontSize(6), 6);
  EXPECT_EQ(shrunkFontSize(2), 2);  // a smaller size from the file is kept, not raised
}

TEST(PanelFontRules, AFamilyTooLongForTheFaceNameFieldGivesTheDefault) {
  EXPECT_EQ(faceNameFor(L"Consolas"), L"Consolas");
  EXPECT_EQ(faceNameFor(std::wstring(31, L'x')), std::wstring(31, L'x'));
  EXPECT_EQ(faceNameFor(std::wstring(32, L'x')), L"Segoe UI");
  EXPECT_EQ(faceNameFor(L""), L"");
}

}  // namespace
}  // namespace quorvel
