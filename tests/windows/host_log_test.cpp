// The debugger output of the plugin, byte for byte as a debugger would receive it.
#include <gtest/gtest.h>

#include <string>

#include "host/log.h"
#include "host/win32/debug_output.h"
#include "standin.h"

namespace quorvel {
namespace {

TEST(DebugOutput, LinesReachTheDebuggerWithTheirExactBytes) {
  standin::LogCapture capture;
  installDebuggerOutput();

  debugLog("Opening file: [{}]", std::string("C:\\a.txt"));
  debugLog("Keyboard Shortcut: [{}]", 44095);
  debugLog("[{}]", std::string("\xC3\xA7\xE2\x80\x94"));  // UTF-8 passes unchanged
  writeDebugOutput("File not found in vData\n");

  const std::vector<std::string> expected = {
      "***** COFFER LOG ***** : Opening file: [C:\\a.txt]\n",
      "***** COFFER LOG ***** : Keyboard Shortcut: [44095]\n",
      "***** COFFER LOG ***** : [\xC3\xA7\xE2\x80\x94]\n",
      "File not found in vData\n",
  };
  EXPECT_EQ(capture.outputs(), expected);
  setDebugOutputSink({});  // the test program's own default again
}

}  // namespace
}  // namespace quorvel
