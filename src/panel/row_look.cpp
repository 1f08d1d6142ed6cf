/*
 * Picks the colours of rows and the find box from the editor's own, and shapes label and tip
 * texts. A background with a brightness below 128 counts as dark, and there the hot, found and
 * nothing-found marks are mixed into it instead of being fixed colours. A row's states are ranked:
 * selected, then found, then hot.
 */
#include "panel/row_look.h"

namespace quorvel {
namespace {

// The light theme's row colours; the dark ones are mixed from the editor's background so that
// the editor's light text stays readable on them.
constexpr Colour selectedBackground = rgb(152, 178, 227);
constexpr Colour selectedText = rgb(255, 255, 255);
constexpr Colour hotBackground = rgb(200, 220, 255);
constexpr Colour darkSelectedBackground = rgb(38, 79, 139);
// Shares count in 256ths, so 64 lays a quarter of the selection colour over the background.
constexpr int hotShareOnDark = 64;
// A match of the find box: amber, like the marks of a search in a document.
constexpr Colour foundBackground = rgb(255, 226, 130);
constexpr Colour darkFoundOver = rgb(230, 170, 20);
constexpr int foundShareOnDark = 96;
constexpr Colour nothingFoundBackground = rgb(255, 214, 214);
constexpr Colour darkNothingFoundOver = rgb(220, 40, 40);
constexpr int nothingFoundShareOnDark = 80;

bool isDark(const EditorColours& editor) { return brightness(editor.background) < 128; }

constexpr char16_t ellipsis = u'\u2026';

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

}  // namespace

// The weights add up to 1000, so the result stays on the scale of the channels.
int brightness(Colour colour) {
  return (redOf(colour) * 299 + greenOf(colour) * 587 + blueOf(colour) * 114) / 1000;
}

// share runs from 0, all base, to 256, all over: channels 40 and 200 with share 64 give (40 * 192
// + 200 * 64) / 256 = 80.
Colour mix(Colour base, Colour over, int share) {
  auto channel = [share](int a, int b) { return (a * (256 - share) + b * share) / 256; };
  return rgb(channel(redOf(base), redOf(over)), channel(greenOf(base), greenOf(over)),
             channel(blueOf(base), blueOf(over)));
}

RowColours rowColours(const EditorColours& editor, bool selected, bool hot) {
  const bool dark = brightness(editor.background) < 128;
  if (selected) return {selectedText, dark ? darkSelectedBackground : selectedBackground};
  if (hot) {
    return {editor.text,
            dark ? mix(editor.background, selectedBackground, hotShareOnDark) : hotBackground};
  }
  return {editor.text, editor.background};
}

RowColours rowColours(const EditorColours& editor, bool selected, bool hot, bool found) {
  if (found && !selected) {
    return {editor.text, isDark(editor) ? mix(editor.background, darkFoundOver, foundShareOnDark)
                                        : foundBackground};
  }
  return rowColours(editor, selected, hot);
}

RowColours findBoxColours(const EditorColours& editor, bool matchesNothing) {
  if (!matchesNothing) return {editor.text, editor.background};
  return {editor.text, isDark(editor) ? mix(editor.background, darkNothingFoundOver, nothingFoundShareOnDark)
                                      : nothingFoundBackground};
}

std::u16string cutItemLabel(std::u16string label) {
  if (label.size() <= itemLabelLimit) return label;
  std::size_t kept = itemLabelLimit - 1;  // room for the ellipsis
  // Cutting inside a surrogate pair would leave half a character, so its high half goes too and
  // the label ends one unit short of the limit.
  if (isHighSurrogate(label[kept - 1])) --kept;
  label.resize(kept);
  label += ellipsis;
  return label;
}

std::string entryTipText(bool folder, const std::string& name, const std::string& path,
                         bool labelShownWhole) {
  // A document without a path falls back to its name; a folder gets a tip only when its label was
  // cut.
  if (!folder) return path.empty() ? name : path;
  return labelShownWhole ? std::string() : name;
}

}  // namespace quorvel
