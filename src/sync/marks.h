// The marks of a file item: edited, read-only, and which view the entry belongs to.
#pragma once

#include "model/tree.h"

namespace quorvel {

// Icon ids of file items (the image list's order).
namespace fileIcons {
inline constexpr int plainLight = 2;
inline constexpr int plainDark = 3;
inline constexpr int edited = 4;  // both themes
inline constexpr int readOnlyDark = 5;
inline constexpr int readOnlyLight = 6;
}  // namespace fileIcons

// Read-only wins over edited; edited (known from a backup) wins over the save point.
// leftSavePoint: the editor last reported the document away from its save point.
int fileItemIcon(bool readOnly, bool edited, bool leftSavePoint, bool dark);

// The icon of an entry's item, whenever the item is made or redrawn: the entry's own marks and
// what the editor last reported of its document's save point. Moves and folder commands make
// items anew, and a document with unsaved changes must not lose its mark by them.
int entryIcon(const VFile& entry, bool dark);

}  // namespace quorvel
