// The frame every menu command of the plugin runs in.
#pragma once

namespace quorvel {

// The frame of every menu command: isBusy is set for the command's whole run (including any
// modal dialog it opens) and the Scintilla link is attached to the current view first.
void runMenuCommand(void (*command)());

}  // namespace quorvel
