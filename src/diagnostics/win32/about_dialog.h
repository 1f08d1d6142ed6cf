// The about dialog (resource 102): the description, the version text, the project's page and
// the command link that opens the change log, the licence and the read-me in the editor.
#pragma once

#include <windows.h>

#include <string>

namespace quorvel {

// Menu entry 5: runs the dialog modally over the editor's window; after the command link, opens
// the three files once the dialog has gone.
void showAboutDialog();

// How the processor architecture is asked for; each function may be missing. The system's
// are looked up in kernel32.dll; tests hand in their own.
struct ArchitectureQuery {
  using Wow64Process2 = BOOL(WINAPI*)(HANDLE process, USHORT* processMachine, USHORT* nativeMachine);
  using SystemInfo = void(WINAPI*)(LPSYSTEM_INFO info);
  Wow64Process2 isWow64Process2 = nullptr;
  SystemInfo getNativeSystemInfo = nullptr;
  SystemInfo getSystemInfo = nullptr;
};
ArchitectureQuery systemArchitectureQuery();

// The first line of the dialog's version text: versionLabel ("Version: " in the plugin's
// language), the module's version, the architecture, ".\n".
std::wstring aboutVersionLine(HMODULE module, const ArchitectureQuery& query,
                              const std::wstring& versionLabel);
// The rest: the build time from the module header's stamp, a blank line and the author line.
std::wstring aboutBuildLines(HMODULE module);

}  // namespace quorvel
