// Keeps faults of the plugin's own code from reaching the editor: the tree panel's dialog
// procedure runs inside a C++ handler and an outer structured-exception frame, and the entry
// points the host calls stop C++ exceptions at their edge.
#pragma once

#include <windows.h>

#include <exception>

namespace quorvel {

using DialogProcedure = INT_PTR(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

// The three boxes, owned by owner.
void showExceptionBox(HWND owner, const std::exception& error);
void showInternalErrorBox(HWND owner);
void showFatalErrorBox(HWND owner);

// Runs inner for one message: a thrown exception ends in the error box, a structured exception
// (an access violation) in the fatal box; either way the answer is FALSE and nothing is undone.
INT_PTR runGuardedDialogProc(DialogProcedure inner, HWND window, UINT message, WPARAM wParam,
                             LPARAM lParam);

// The procedure registered for the tree panel's dialog.
INT_PTR CALLBACK guardedPanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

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
