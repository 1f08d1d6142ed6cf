// How a row of the panel's tree looks, apart from the window that draws it: its colours in the
// light and the dark editor themes, and the label a node's name becomes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quorvel {

// A colour as Windows holds one (COLORREF): 0x00BBGGRR.
using Colour = std::uint32_t;
constexpr Colour rgb(int red, int green, int blue) {
  return static_cast<Colour>(red) | (static_cast<Colour>(green) << 8) |
         (static_cast<Colour>(blue) << 16);
}
constexpr int redOf(Colour colour) { return static_cast<int>(colour & 0xFF); }
constexpr int greenOf(Colour colour) { return static_cast<int>((colour >> 8) & 0xFF); }
constexpr int blueOf(Colour colour) { return static_cast<int>((colour >> 16) & 0xFF); }

// The editor's default-style colours that the panel paints its rows with.
struct EditorColours {
  Colour text = rgb(0, 0, 0);
  Colour background = rgb(255, 255, 255);
};

// The colours of one row, as the panel paints it.
struct RowColours {
  Colour text;
  Colour background;
};

// Perceived brightness, 0 (black) to 255 (white): the weights of the television luma.
int brightness(Colour colour);

// share/256 of over laid on base, channel by channel.
Colour mix(Colour base, Colour over, int share);

// selected wins over hot; an editor background darker than the middle gets colours that read
// on dark.
RowColours rowColours(const EditorColours& editor, bool selected, bool hot);
// The same with the rows of the find box's matches: selected wins over found, found over hot.
RowColours rowColours(const EditorColours& editor, bool selected, bool hot, bool found);

// The find box in the editor's colours; its background turns reddish when the text matches no
// entry.
RowColours findBoxColours(const EditorColours& editor, bool matchesNothing);

// An item label holds at most this many UTF-16 units: as many as a refresh of the item shows,
// so that a long name does not change its length when its document is edited or saved.
inline constexpr std::size_t itemLabelLimit = 255;

// The label of a name given in UTF-16: the name itself, or cut to itemLabelLimit units ending in
// an ellipsis so the user can see that the name goes on. The cut never splits a surrogate pair.
std::u16string cutItemLabel(std::u16string label);

// The tooltip of an entry: a document's full path (its name when it has none yet); a folder's
// whole name when its label does not show all of it (cut to the limit, or by the panel's
// width); else none, as the empty text.
std::string entryTipText(bool folder, const std::string& name, const std::string& path,
                         bool labelShownWhole);

}  // namespace quorvel
