// Pieces of the Host shared by its source files.
#pragma once

#include "host.h"

namespace quorvel::standin {

struct Host::ViewState {
  Host* host = nullptr;
  int index = 0;
  HWND window = nullptr;
  COLORREF fore = RGB(0x20, 0x20, 0x20);
  COLORREF back = RGB(0xFF, 0xFF, 0xFF);
  int status = 0;
  int codePage = 65001;  // SC_CP_UTF8
  int focusMessages = 0;
  std::vector<DirectCall> directCalls;
  std::vector<WPARAM> keysDown;  // WM_KEYDOWN and WM_SYSKEYDOWN that reached the view
  std::wstring typed;            // its WM_CHAR characters: what a user typed into the document
};

// The direct status function every view hands out; its pointer argument is the ViewState.
std::intptr_t viewDirectStatus(std::intptr_t pointer, unsigned int message, std::uintptr_t wParam,
                               std::intptr_t lParam, int* status);

// NPPM_GETPLUGINSCONFIGDIR / NPPM_GETPLUGINHOMEPATH / NPPM_GETNPPDIRECTORY: the length for no
// buffer (TRUE for the program folder, which tells none), 0 and the buffer untouched when it is
// too small, otherwise the copy and TRUE (the length for the plugin home).
LRESULT copyFolder(UINT message, const std::wstring& folder, WPARAM size, LPARAM buffer);
LRESULT copyNarrowText(const std::string& text, WPARAM size, LPARAM buffer);

// The stand-in's own window procedures, put back when a plugin that subclassed them leaves.
WNDPROC hostWindowProcedure();
WNDPROC viewWindowProcedure();

inline constexpr wchar_t hostClassName[] = L"QuorvelStandinHost";
inline constexpr wchar_t viewClassName[] = L"QuorvelStandinView";
inline constexpr wchar_t dockClassName[] = L"QuorvelStandinDock";

}  // namespace quorvel::standin
