#include "host/win32/fault_guard.h"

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
  long long (*call)(void* context);
  void* context;
  HWND owner;
  bool failed;
};

// Both C++ clauses live here, inside the structured frame, so that no C++ exception crosses it.
long long runInside(void* context) {
  auto& guarded = *static_cast<GuardedCall*>(context);
  try {
    return guarded.call(guarded.context);
  } catch (const std::exception& error) {
    showExceptionBox(guarded.owner, error);
  } catch (...) {
    showInternalErrorBox(guarded.owner);
  }
  guarded.failed = true;
  return 0;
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

bool runGuarded(HWND owner, long long (*call)(void* context), void* context, long long& result) {
  GuardedCall guarded{call, context, owner, false};
  long long answer = 0;
  if (quorvelRunInStructuredFrame(&runInside, &guarded, &answer) != 0) {
    showFatalErrorBox(owner);
    return false;
  }
  if (guarded.failed) return false;
  result = answer;
  return true;
}

}  // namespace quorvel
