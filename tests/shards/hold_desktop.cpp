// quorvel_hold_desktop.exe: keeps a shard's Wine desktop open for the whole test run.
//
// Wine starts the desktop process (explorer.exe /desktop) with the first program that makes a
// window and ends it about a second after the last such program exits. A test program inherits
// nothing from that process but its output pipe is held by it, so every case paid for a desktop
// being started and waited a second for it to go. This program makes one hidden window, which
// ties it to the desktop, and waits until the shard's Wine server ends it.
//
// The desktop must be up before the first test program runs: a program that starts it itself
// leaves the desktop holding its output pipe, and CTest, which reads that pipe to its end (as it
// does when it lists a program's cases), would wait for the whole run. Given a file's path, the
// program creates that file once its window, and with it the desktop, exists.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR readyFile, int) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = L"QuorvelHoldDesktop";
  if (!RegisterClassW(&windowClass)) return 1;
  // A top-level window that is never shown: it takes neither the focus nor the foreground.
  HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, windowClass.lpszClassName, L"", WS_POPUP, 0, 0, 1,
                                1, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  if (readyFile != nullptr && *readyFile != L'\0') {
    HANDLE ready = CreateFileW(readyFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (ready == INVALID_HANDLE_VALUE) return 1;
    CloseHandle(ready);
  }
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
