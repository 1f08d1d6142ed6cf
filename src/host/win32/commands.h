// The plugin's six menu commands as the host sees them, and the frame every command runs in.
#pragma once

#include "host/win32/npp_interface.h"

namespace quorvel {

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

// The frame of every menu command: isBusy is set for the command's whole run (including any
// modal dialog it opens) and the Scintilla link is attached to the current view first.
void runMenuCommand(void (*command)());

}  // namespace quorvel
