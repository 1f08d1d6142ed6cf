// The Windows test program: GoogleTest under Wine, the plugin loaded through the stand-in.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "host.h"

int main(int argc, char** argv) {
  // A crash must end the run with a failure, not open the system's crash dialog and wait.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  if (quorvel::standin::useUnmanagedWineWindows()) return quorvel::standin::rerunThisProgram();
  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES | ICC_LINK_CLASS};
  InitCommonControlsEx(&controls);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
