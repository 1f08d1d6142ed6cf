// The plugin's six menu commands as the host sees them: their positions and the table the host
// fills with their ids. Any subsystem may read an id here; the callbacks are the shell's.
#pragma once

#include "host/win32/npp_interface.h"

namespace quorvel {

// The name the host shows for the plugin, and the label of its submenu in the Plugins menu.
inline constexpr const wchar_t* pluginName = L"Quorvel";

// Positions in commandTable. The panel command's position is also the docking dialog id.
enum CommandIndex : int {
  panelCommandIndex = 0,
  settingsCommand = 1,
  overrideCommand = 2,
  increaseFontCommand = 3,
  decreaseFontCommand = 4,
  aboutCommand = 5,
  commandCount = 6,
};

// Handed to the host by getFuncsArray; the host writes each entry's _cmdID when it builds the
// menu, so every later use reads the id from here.
extern npp::FuncItem commandTable[commandCount];

}  // namespace quorvel
