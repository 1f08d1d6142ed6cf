// Sends the plugin's diagnostic lines to the debugger output.
#pragma once

namespace quorvel {

// Makes OutputDebugStringA the sink of writeDebugOutput (and so of debugLog).
void installDebuggerOutput();

}  // namespace quorvel
