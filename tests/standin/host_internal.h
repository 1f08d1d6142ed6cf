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
};

// The direct status function every view hands out; its pointer argument is the ViewState.
std::intptr_t viewDirectStatus(std::intptr_t pointer, unsigned int message, std::uintptr_t wParam,
                               std::intptr_t lParam, int* status);

// Copies text into a caller's buffer of size units (terminator included) and answers the
// text's length, as the host does for its path queries.
LRESULT copyText(const std::wstring& text, WPARAM size, LPARAM buffer);
// NPPM_GETPLUGINSCONFIGDIR / NPPM_GETPLUGINHOMEPATH: the length for no buffer, 0 and the buffer
// untouched when it is too small, otherwise the copy and TRUE (CONFIGDIR) or the length.
LRESULT copyFolder(UINT message, const std::wstring& folder, WPARAM size, LPARAM buffer);
LRESULT copyNarrowText(const std::string& text, WPARAM size, LPARAM buffer);

// The stand-in's own window procedures, put back when a plugin that subclassed them leaves.
WNDPROC hostWindowProcedure();
WNDPROC viewWindowProcedure();

inline constexpr wchar_t hostClassName[] = L"QuorvelStandinHost";
inline constexpr wchar_t viewClassName[] = L"QuorvelStandinView";
inline constexpr wchar_t dockClassName[] = L"QuorvelStandinDock";

}  // namespace quorvel::standin
