// The Win32 side of the configuration file: the host's configuration folder, the message boxes
// owned by the host window, and the load and save that the exports call.
#pragma once

namespace quorvel {

// Step one of getFuncsArray: installs the host-owned message boxes, asks the host for its
// configuration folder (creating it when missing) and loads "Quorvel.json" from it.
void loadPluginConfiguration();

// At NPPN_SHUTDOWN, after "QuorvelTabSelected" is set: saves the configuration with its
// questions, and then the tree.
void savePluginConfiguration();

}  // namespace quorvel
