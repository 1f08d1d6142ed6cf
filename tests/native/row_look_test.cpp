/*
 * Checks the look of a panel row through plain function calls: colour arithmetic, row colours
 * derived from the editor's own, the cut of long labels and the text of tips. The colour tests
 * build on one another. Brightness separates light editors from dark ones, and the expected hover
 * colour of a dark editor is a value that mixing yields. No test leaves state behind for another,
 * so they can run in any order.
 */
#include "panel/row_look.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace quorvel {
namespace {

// With the usual luma weights 0.299, 0.587 and 0.114, pure green gives 149.685 and must come out
// as 149: fractions are dropped, not rounded. The greys 127 and 128 must keep their exact values
// because the light and dark themes part between them.
TEST(RowLook, BrightnessWeighsTheChannelsLikeLuma) {
  struct Case {
    Colour colour;
    int brightness;
  };
  const Case cases[] = {
      {rgb(0, 0, 0), 0},       {rgb(255, 255, 255), 255}, {rgb(255, 0, 0), 76},
      {rgb(0, 255, 0), 149},   {rgb(0, 0, 255), 29},      {rgb(128, 128, 128), 128},
      {rgb(127, 127, 127), 127}, {rgb(30, 40, 50), 38},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(brightness(c.colour), c.brightness) << std::hex << c.colour;
  }
}

// The share counts in 256ths, so 0 keeps the first colour and 256 gives exactly the second.
// Fractions are dropped here too: 255 * 64 / 256 is 63.75 and becomes 63.
TEST(RowLook, MixLaysAShareOfOneColourOnTheOther) {
  EXPECT_EQ(mix(rgb(10, 20, 30), rgb(200, 100, 0), 0), rgb(10, 20, 30));
  EXPECT_EQ(mix(rgb(10, 20, 30), rgb(200, 100, 0), 256), rgb(200, 100, 0));
  EXPECT_EQ(mix(rgb(0, 0, 0), rgb(255, 255, 255), 64), rgb(63, 63, 63));
  // Each channel on its own: red, green and blue do not leak into one another.
  EXPECT_EQ(mix(rgb(0, 0, 0), rgb(255, 0, 0), 128), rgb(127, 0, 0));
  EXPECT_EQ(mix(rgb(0, 0, 0), rgb(0, 0, 255), 128), rgb(0, 0, 127));
}

TEST(RowLook, RowColoursForLightAndDarkEditors) {
  const EditorColours light{rgb(0, 0, 0), rgb(255, 255, 255)};
  const EditorColours dark{rgb(220, 220, 220), rgb(30, 30, 30)};
  const EditorColours middle{rgb(0, 0, 0), rgb(128, 128, 128)};  // the lightest "dark" is 127
  struct Case {
    const char* name;
    EditorColours editor;
    bool selected, hot;
    Colour text, background;
  };
  // The dark hover row follows from a share of 64: red is 30 + (152 - 30) / 4 = 60.5, cut to 60;
  // green is 67 and blue 79.25, cut to 79.
  const Case cases[] = {
      {"light, plain", light, false, false, rgb(0, 0, 0), rgb(255, 255, 255)},
      {"light, hot", light, false, true, rgb(0, 0, 0), rgb(200, 220, 255)},
      {"light, selected", light, true, false, rgb(255, 255, 255), rgb(152, 178, 227)},
      {"light, selected and hot", light, true, true, rgb(255, 255, 255), rgb(152, 178, 227)},
      {"dark, plain", dark, false, false, rgb(220, 220, 220), rgb(30, 30, 30)},
      // A quarter of the light selection colour over the dark background.
      {"dark, hot", dark, false, true, rgb(220, 220, 220), rgb(60, 67, 79)},
      {"dark, selected", dark, true, false, rgb(255, 255, 255), rgb(38, 79, 139)},
      {"brightness 128 counts as light", middle, false, true, rgb(0, 0, 0), rgb(200, 220, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RowColours colours = rowColours(c.editor, c.selected, c.hot);
    EXPECT_EQ(colours.text, c.text);
    EXPECT_EQ(colours.background, c.background);
  }
  // One step below the 128 case in the table, so the dark selection colour must appear.
  const EditorColours darkMiddle{rgb(255, 255, 255), rgb(127, 127, 127)};
  EXPECT_EQ(rowColours(darkMiddle, true, false).background, rgb(38, 79, 139));
}

TEST(RowLook, FoundRowsStandOutAndStayReadableInBothThemes) {
  const EditorColours light{rgb(0, 0, 0), rgb(255, 255, 255)};
  const EditorColours dark{rgb(220, 220, 220), rgb(30, 30, 30)};
  for (const EditorColours& editor : {light, dark}) {
    SCOPED_TRACE(editor.background == light.background ? "light" : "dark");
    const RowColours plain = rowColours(editor, false, false, false);
    const RowColours found = rowColours(editor, false, false, true);
    const RowColours hot = rowColours(editor, false, true, false);
    // Leaving out the fourth argument must mean the same as a row that is not found.
    EXPECT_EQ(plain.background, rowColours(editor, false, false).background);
    EXPECT_NE(found.background, plain.background);
    EXPECT_NE(found.background, hot.background);
    EXPECT_EQ(rowColours(editor, false, true, true).background, found.background) << "found wins over hot";
    EXPECT_EQ(rowColours(editor, true, true, true).background, rowColours(editor, true, false).background)
        << "the selection wins over found";
    // The editor's text stays readable on the mark: far apart in brightness.
    EXPECT_EQ(found.text, editor.text);
    // In the dark editor the text has brightness 220, so the mark may reach 120 at most; in the
    // light one the text is 0 and the mark needs at least 100.
    EXPECT_GE(std::abs(brightness(found.text) - brightness(found.background)), 100);
    const RowColours nothing = findBoxColours(editor, true);
    EXPECT_NE(nothing.background, editor.background);
    EXPECT_GE(std::abs(brightness(nothing.text) - brightness(nothing.background)), 100);
    EXPECT_EQ(findBoxColours(editor, false).background, editor.background);
  }
}

TEST(RowLook, LabelsAreCutAtTheLimitWithoutSplittingASurrogatePair) {
  const char16_t high = 0xD83D, low = 0xDE00;  // one character outside the basic plane
  struct Case {
    const char* name;
    std::u16string name16;
    std::u16string label;
  };
  const std::u16string limit(255, u'a');
  // The high half sits at index 253 and the low half at 254. Keeping 254 units would leave half a
  // character, so the cut moves back to 253 and the label ends up with 254 units, ellipsis
  // included.
  std::u16string pairAcrossTheCut(253, u'a');
  pairAcrossTheCut += high;
  pairAcrossTheCut += low;
  pairAcrossTheCut += std::u16string(40, u'b');
  // One unit earlier, the pair fills indexes 252 and 253 and fits whole before the ellipsis, which
  // takes the 255th place.
  std::u16string pairBeforeTheCut(252, u'a');
  pairBeforeTheCut += high;
  pairBeforeTheCut += low;
  pairBeforeTheCut += std::u16string(40, u'b');
  const Case cases[] = {
      {"empty", u"", u""},
      {"exactly the limit", limit, limit},
      {"one over", std::u16string(256, u'a'), std::u16string(254, u'a') + u"\u2026"},
      {"a pair across the cut goes whole", pairAcrossTheCut, std::u16string(253, u'a') + u"\u2026"},
      {"a pair before the cut stays whole", pairBeforeTheCut,
       pairBeforeTheCut.substr(0, 254) + u"\u2026"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string label = cutItemLabel(c.name16);
    EXPECT_EQ(label, c.label);
    EXPECT_LE(label.size(), itemLabelLimit);
  }
}

TEST(RowLook, TipsShowAPathOrAWholeNameThatTheLabelCuts) {
  struct Case {
    bool folder;
    const char* name;
    const char* path;
    bool labelWhole;
    const char* tip;
  };
  // A file with a path shows it whether or not its label is cut. A folder gets a tip only when its
  // label is cut, since otherwise the tip would repeat the row.
  const Case cases[] = {
      {false, "a.txt", "C:\\docs\\a.txt", true, "C:\\docs\\a.txt"},
      {false, "a.txt", "C:\\docs\\a.txt", false, "C:\\docs\\a.txt"},
      {false, "new 1", "", true, "new 1"},  // unsaved: no path yet
      {true, "Work", "", true, ""},
      {true, "A rather long folder name", "", false, "A rather long folder name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(entryTipText(c.folder, c.name, c.path, c.labelWhole), c.tip);
  }
}

}  // namespace
}  // namespace quorvel
