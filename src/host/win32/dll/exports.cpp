// The plugin interface the editor calls. Each export forwards to the Win32 layer.
#include <windows.h>

#include "host/win32/npp_interface.h"
#include "host/win32/command_ids.h"
#include "host/win32/shell/notifications.h"
#include "host/win32/shell/plugin.h"

using quorvel::npp::FuncItem;
using quorvel::npp::NppData;
using quorvel::npp::SCNotification;

extern "C" __declspec(dllexport) void setInfo(NppData data) { quorvel::onSetInfo(data); }

extern "C" __declspec(dllexport) const wchar_t* getName() { return quorvel::pluginName; }

extern "C" __declspec(dllexport) FuncItem* getFuncsArray(int* count) {
  return quorvel::onGetFuncsArray(count);
}

extern "C" __declspec(dllexport) void beNotified(SCNotification* notification) {
  quorvel::onNotification(notification);
}

// The plugin handles no message of the host's.
extern "C" __declspec(dllexport) LRESULT messageProc(UINT, WPARAM, LPARAM) { return TRUE; }

extern "C" __declspec(dllexport) BOOL isUnicode() { return TRUE; }

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) quorvel::onProcessAttach(module);
  // A process that ends takes its windows along; only an unload leaves the editor running.
  if (reason == DLL_PROCESS_DETACH && reserved == nullptr) quorvel::onProcessDetach();
  if (reason == DLL_PROCESS_DETACH && reserved != nullptr) quorvel::onProcessEnd();
  return TRUE;
}
