// Localised labels of the plugin's command table.
#pragma once

#include <string>

#include "host/win32/npp_interface.h"

namespace quorvel {

// Labels the entries 0, 1, 2 and 5 with their localised texts and the font entries 3 and 4 with
// the localised prefix, fontSize and " px"; every label is cut to 63 characters. overrideOn
// gives entry 2 its initial check mark. count is the table's length (6).
void labelCommandTable(npp::FuncItem* table, int count, int fontSize, bool overrideOn);

// The localised label of a font entry: "Increase Plugin Font Size: " (or the decrease text), the
// size in decimal and " px".
std::wstring fontEntryLabel(bool increase, int fontSize);

}  // namespace quorvel
