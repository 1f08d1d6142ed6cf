#include "settings/win32/tab_override.h"

#include <windows.h>

#include "host/log.h"
#include "host/win32/command_ids.h"
#include "host/win32/fault_guard.h"
#include "host/win32/host_context.h"
#include "settings/config.h"

namespace quorvel {
namespace {

// The procedure ours replaced; null while ours is not in the editor's window.
WNDPROC previousHostProc = nullptr;
// Switched off while another procedure sits in front of ours: ours cannot leave the chain
// without cutting that one off, so it stays and passes everything on.
bool passingThrough = false;
// The panel's walk to the next or previous document.
void (*stepDocument)(bool backward) = nullptr;

WNDPROC procedureBehind() { return previousHostProc; }

LRESULT CALLBACK overrideWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && !passingThrough) {
    // The high word (menu, accelerator, control) does not matter: the editor's own handling
    // of the two commands must not run while the override is on.
    const unsigned command = LOWORD(wParam);
    if (command == npp::IDM_VIEW_TAB_NEXT || command == npp::IDM_VIEW_TAB_PREV) {
      if (stepDocument != nullptr) stepDocument(command == npp::IDM_VIEW_TAB_PREV);
      return 0;
    }
  }
  return CallWindowProcW(previousHostProc, window, message, wParam, lParam);
}

bool oursIsInFront(HWND host) { return guardedProcIsInFront<overrideWndProc, procedureBehind>(host); }

void install(HWND host) {
  passingThrough = false;
  if (previousHostProc != nullptr || host == nullptr) return;  // still in the chain
  previousHostProc = putGuardedProcInFront<overrideWndProc, procedureBehind>(host);
}

void uninstall(HWND host) {
  if (previousHostProc == nullptr) return;
  if (oursIsInFront(host)) {
    restoreWindowProc(host, previousHostProc);
    previousHostProc = nullptr;
    passingThrough = false;
    return;
  }
  passingThrough = true;
  debugLog("Tab navigation override passes everything on: another window procedure came after it");
}

}  // namespace

void toggleOverride() {
  const bool wasOn = shortcutOverride;
  shortcutOverride = !wasOn;
  if (wasOn) {
    uninstall(hostContext.host);
  } else {
    install(hostContext.host);
  }
  sendToHost(npp::NPPM_SETMENUITEMCHECK, static_cast<WPARAM>(commandTable[overrideCommand]._cmdID),
             shortcutOverride ? 1 : 0);
}

void walkTabsWith(void (*step)(bool backward)) { stepDocument = step; }

void removeOverrideAtUnload() {
  if (previousHostProc == nullptr || hostContext.host == nullptr || !IsWindow(hostContext.host)) return;
  if (oursIsInFront(hostContext.host)) {
    restoreWindowProc(hostContext.host, previousHostProc);
    previousHostProc = nullptr;
  } else {
    debugLog("Tab navigation override cannot leave the editor's window: another procedure came after it");
  }
}

}  // namespace quorvel
