// The menu probe: a test-only plugin that answers, from inside the editor's process, the state
// of an item of the Plugins menu (see menu_probe.h). It has one command that does nothing and
// handles no notification, so the editor and the other plugins behave as they do without it.
#include <windows.h>

#include <string>

#include "host/win32/npp_interface.h"
#include "menu_probe.h"

using quorvel::npp::FuncItem;
using quorvel::npp::NppData;
using quorvel::npp::SCNotification;

namespace {

using namespace quorvel::editor;

HINSTANCE probeModule = nullptr;
HWND editorWindow = nullptr;
HWND probeWindow = nullptr;

void doNothing() {}

FuncItem commands[1] = {{L"Menu probe", &doNothing, 0, false, nullptr}};

// A menu item's text as the user reads it: without the "&" of its access key and without the
// shortcut shown after a tab.
std::wstring itemText(HMENU menu, int position) {
  wchar_t text[256] = {};
  GetMenuStringW(menu, static_cast<UINT>(position), text, 256, MF_BYPOSITION);
  std::wstring plain;
  for (const wchar_t* c = text; *c != L'\0' && *c != L'\t'; ++c) {
    if (*c == L'&' && c[1] != L'&') continue;
    if (*c == L'&') ++c;
    plain += *c;
  }
  return plain;
}

std::intptr_t answerFor(const std::wstring& wanted) {
  const auto plugins = reinterpret_cast<HMENU>(
      SendMessageW(editorWindow, quorvel::npp::NPPM_GETMENUHANDLE, 0, 0));
  if (plugins == nullptr) return menuProbeNotFound;
  const int submenus = GetMenuItemCount(plugins);
  for (int submenu = 0; submenu < submenus; ++submenu) {
    HMENU items = GetSubMenu(plugins, submenu);
    if (items == nullptr) continue;
    const int count = GetMenuItemCount(items);
    for (int position = 0; position < count; ++position) {
      if (itemText(items, position) != wanted) continue;
      MenuProbeAnswer answer;
      answer.checked =
          (GetMenuState(items, static_cast<UINT>(position), MF_BYPOSITION) & MF_CHECKED) != 0;
      answer.submenu = submenu;
      answer.position = position;
      answer.command = static_cast<int>(GetMenuItemID(items, position));
      return packMenuProbeAnswer(answer);
    }
  }
  return menuProbeNotFound;
}

LRESULT CALLBACK probeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (data == nullptr || data->dwData != menuProbeAskItem) return menuProbeNotFound;
    const std::wstring wanted(static_cast<const wchar_t*>(data->lpData),
                              data->cbData / sizeof(wchar_t));
    return answerFor(wanted);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

extern "C" __declspec(dllexport) void setInfo(NppData data) {
  editorWindow = data._nppHandle;
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &probeProc;
  windowClass.hInstance = probeModule;
  windowClass.lpszClassName = menuProbeWindowClass;
  RegisterClassW(&windowClass);
  // Made on the editor's thread, so the menus it reads are that thread's.
  probeWindow = CreateWindowExW(0, menuProbeWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                probeModule, nullptr);
}

extern "C" __declspec(dllexport) const wchar_t* getName() { return L"Menu probe"; }

extern "C" __declspec(dllexport) FuncItem* getFuncsArray(int* count) {
  *count = 1;
  return commands;
}

extern "C" __declspec(dllexport) void beNotified(SCNotification*) {}

extern "C" __declspec(dllexport) LRESULT messageProc(UINT, WPARAM, LPARAM) { return TRUE; }

extern "C" __declspec(dllexport) BOOL isUnicode() { return TRUE; }

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) probeModule = module;
  // An unload leaves the editor running: no message may reach the procedure once it is gone.
  if (reason == DLL_PROCESS_DETACH && reserved == nullptr && probeWindow != nullptr) {
    DestroyWindow(probeWindow);
  }
  return TRUE;
}
