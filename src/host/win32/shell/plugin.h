// What the six exports and DllMain do; exports.cpp only forwards here, so the Windows tests can
// drive the same code without loading the DLL.
#pragma once

#include <windows.h>

#include "host/win32/npp_interface.h"

namespace quorvel {

// DllMain, process attach: keeps the module, resets the flags, sends the log to the debugger.
void onProcessAttach(HINSTANCE module);
// FreeLibrary: nothing of ours may stay where the editor will call it, and a tree change still
// waiting for the save timer is written.
void onProcessDetach();
// The process ends with the DLL loaded: only the waiting tree change is written (the windows go
// with the process).
void onProcessEnd();

// setInfo: the host's windows and the direct function of the main view.
void onSetInfo(const npp::NppData& data);

// getFuncsArray: loads the configuration and the texts, labels the command table and hands it
// over with its length.
npp::FuncItem* onGetFuncsArray(int* count);

}  // namespace quorvel
