#include "host/win32/fault_guard.h"

#include "panel/win32/panel.h"

// Compiled apart with structured-exception support: runs body and answers 0, or answers 1 when a
// structured exception escaped it. No C++ exception may reach it.
extern "C" int quorvelRunInStructuredFrame(long long (*body)(void* context), void* context,
                                           long long* result);

namespace quorvel {
namespace {

// The en dash of the captions, as the narrow Windows code page spells it.
constexpr const char* errorCaptionNarrow = "Quorvel \x96 Error";
constexpr const wchar_t* errorCaption = L"Quorvel \u2013 Error";
constexpr const wchar_t* fatalErrorCaption = L"Quorvel \u2013 Fatal Error";
constexpr const wchar_t* internalErrorText = L"Quorvel encountered an internal error.";
constexpr const wchar_t* fatalErrorText =
    L"Quorvel hit a fatal error (access violation) and was disabled.\n\nPlease restart Notepad++.";

struct GuardedCall {
  DialogProcedure inner;
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Both C++ clauses live here, inside the structured frame, so that no C++ exception crosses it.
long long runInnerProcedure(void* context) {
  const GuardedCall& call = *static_cast<const GuardedCall*>(context);
  try {
    return call.inner(call.window, call.message, call.wParam, call.lParam);
  } catch (const std::exception& error) {
    showExceptionBox(call.window, error);
  } catch (...) {
    showInternalErrorBox(call.window);
  }
  return FALSE;
}

}  // namespace

void showExceptionBox(HWND owner, const std::exception& error) {
  MessageBoxA(owner, error.what(), errorCaptionNarrow, MB_ICONERROR);
}

void showInternalErrorBox(HWND owner) {
  MessageBoxW(owner, internalErrorText, errorCaption, MB_ICONERROR);
}

void showFatalErrorBox(HWND owner) {
  MessageBoxW(owner, fatalErrorText, fatalErrorCaption, MB_ICONERROR);
}

INT_PTR runGuardedDialogProc(DialogProcedure inner, HWND window, UINT message, WPARAM wParam,
                             LPARAM lParam) {
  GuardedCall call{inner, window, message, wParam, lParam};
  long long result = FALSE;
  if (quorvelRunInStructuredFrame(&runInnerProcedure, &call, &result) != 0) {
    showFatalErrorBox(window);
    return FALSE;
  }
  return static_cast<INT_PTR>(result);
}

INT_PTR CALLBACK guardedPanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return runGuardedDialogProc(&panelDialogProc, window, message, wParam, lParam);
}

}  // namespace quorvel
