// Keeps faults of the plugin's own code from reaching the editor. A C++ exception or a
// structured exception (an access violation) that escaped a procedure of ours would unwind
// through the system's frames into the editor, so every dialog, subclass and window procedure
// of ours reaches the system only through the templates below: each runs the procedure inside a
// C++ handler and an outer structured-exception frame. The entry points the host calls stop C++
// exceptions at their edge (runAtHostEdge).
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <exception>

namespace quorvel {

using DialogProcedure = INT_PTR(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);
using WindowProcedure = LRESULT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);
using SubclassProcedure = LRESULT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

// The three boxes, owned by owner.
void showExceptionBox(HWND owner, const std::exception& error);
void showInternalErrorBox(HWND owner);
void showFatalErrorBox(HWND owner);

// Runs call(context) for one message. True with its result when it returned; false when it
// failed: a thrown exception ended in the error box, a structured exception in the fatal box,
// both owned by owner. Nothing the call changed before it failed is undone.
bool runGuarded(HWND owner, long long (*call)(void* context), void* context, long long& result);

namespace guard {
struct Message {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  UINT_PTR id;
  DWORD_PTR data;
};
}  // namespace guard

// The dialog procedure the system calls for Inner. A failed message answers FALSE, so that the
// dialog manager does its own handling of it.
template <DialogProcedure Inner>
INT_PTR CALLBACK guardedDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  guard::Message call{window, message, wParam, lParam, 0, 0};
  long long result = FALSE;
  const bool returned = runGuarded(window, [](void* context) -> long long {
    const auto& m = *static_cast<const guard::Message*>(context);
    return Inner(m.window, m.message, m.wParam, m.lParam);
  }, &call, result);
  return returned ? static_cast<INT_PTR>(result) : FALSE;
}

// The subclass procedure the system calls for Inner. A failed message goes on to the control's
// own procedure, so that a message such as WM_PAINT is still answered as the control needs.
template <SubclassProcedure Inner>
LRESULT CALLBACK guardedSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR id, DWORD_PTR data) {
  guard::Message call{window, message, wParam, lParam, id, data};
  long long result = 0;
  if (runGuarded(window, [](void* context) -> long long {
        const auto& m = *static_cast<const guard::Message*>(context);
        return Inner(m.window, m.message, m.wParam, m.lParam, m.id, m.data);
      }, &call, result)) {
    return static_cast<LRESULT>(result);
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

namespace guard {
// Runs the window procedure Inner for one message under the guard; false when it failed.
template <WindowProcedure Inner>
bool runWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer) {
  Message call{window, message, wParam, lParam, 0, 0};
  long long result = 0;
  if (!runGuarded(window, [](void* context) -> long long {
        const auto& m = *static_cast<const Message*>(context);
        return Inner(m.window, m.message, m.wParam, m.lParam);
      }, &call, result)) {
    return false;
  }
  answer = static_cast<LRESULT>(result);
  return true;
}
}  // namespace guard

// The window procedure the system calls for Inner; a failed message gets the default handling.
template <WindowProcedure Inner>
LRESULT CALLBACK guardedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT answer = 0;
  if (guard::runWindowProc<Inner>(window, message, wParam, lParam, answer)) return answer;
  return DefWindowProcW(window, message, wParam, lParam);
}

// A procedure of ours put in front of a window's own one (the editor's main window, which other
// plugins may subclass too): a failed message goes on to the procedure behind it, which
// Previous answers.
template <WindowProcedure Inner, WNDPROC (*Previous)()>
LRESULT CALLBACK guardedFrontProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT answer = 0;
  if (guard::runWindowProc<Inner>(window, message, wParam, lParam, answer)) return answer;
  return CallWindowProcW(Previous(), window, message, wParam, lParam);
}

// The ways a procedure of ours is registered; none is registered otherwise.
template <DialogProcedure Inner>
HWND createGuardedDialog(HINSTANCE module, int templateId, HWND owner, LPARAM param = 0) {
  return CreateDialogParamW(module, MAKEINTRESOURCEW(templateId), owner, &guardedDialogProc<Inner>,
                            param);
}

template <DialogProcedure Inner>
INT_PTR runGuardedModalDialog(HINSTANCE module, int templateId, HWND owner, LPARAM param = 0) {
  return DialogBoxParamW(module, MAKEINTRESOURCEW(templateId), owner, &guardedDialogProc<Inner>,
                         param);
}

// Puts Inner in front of the window's procedure; answers the procedure that was there.
template <WindowProcedure Inner, WNDPROC (*Previous)()>
WNDPROC putGuardedProcInFront(HWND window) {
  return reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&guardedFrontProc<Inner, Previous>)));
}

template <WindowProcedure Inner, WNDPROC (*Previous)()>
bool guardedProcIsInFront(HWND window) {
  return GetWindowLongPtrW(window, GWLP_WNDPROC) ==
         reinterpret_cast<LONG_PTR>(&guardedFrontProc<Inner, Previous>);
}

// Gives the window back the procedure that was behind ours.
inline void restoreWindowProc(HWND window, WNDPROC previous) {
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
}

template <SubclassProcedure Inner>
bool addGuardedSubclass(HWND window, UINT_PTR id, DWORD_PTR data = 0) {
  return SetWindowSubclass(window, &guardedSubclassProc<Inner>, id, data) != FALSE;
}

template <SubclassProcedure Inner>
bool removeGuardedSubclass(HWND window, UINT_PTR id) {
  return RemoveWindowSubclass(window, &guardedSubclassProc<Inner>, id) != FALSE;
}

// The host calls the plugin from code built by another compiler, which cannot unwind a C++
// exception of ours; one that reached it would end the editor. Every entry point therefore runs
// its body here, and an exception ends in the same boxes as in the panel, owned by owner.
template <typename Body>
void runAtHostEdge(HWND owner, Body&& body) noexcept {
  try {
    body();
  } catch (const std::exception& error) {
    showExceptionBox(owner, error);
  } catch (...) {
    showInternalErrorBox(owner);
  }
}

}  // namespace quorvel
