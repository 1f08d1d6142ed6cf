/*
 * Hands debug text to the debugger, cut at any embedded null.
 */
#include "host/win32/debug_output.h"

#include <windows.h>

#include "host/log.h"

namespace quorvel {

void installDebuggerOutput() {
  setDebugOutputSink([](const std::string& text) { OutputDebugStringA(text.c_str()); });
}

}  // namespace quorvel
