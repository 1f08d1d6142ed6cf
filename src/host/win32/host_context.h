// The plugin's view of its host: the editor's windows, the plugin module, the direct link into
// Scintilla, and the process-wide flags that guard notification handling.
#pragma once

#include <windows.h>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "host/win32/npp_interface.h"

namespace quorvel {

namespace Scintilla {
// A Scintilla call that reported an error status (1..999), or a link with no direct function.
class Failure : public std::exception {
 public:
  explicit Failure(int status);
  const char* what() const noexcept override;
  int status() const noexcept { return status_; }

 private:
  int status_;
};
}  // namespace Scintilla

// The direct-call channel into the Scintilla view most recently attached.
class ScintillaLink {
 public:
  void setFunction(npp::SciFnDirectStatus function) { function_ = function; }
  bool hasFunction() const { return function_ != nullptr; }
  // Takes the view's direct pointer and probes it with SCI_SETSTATUS; throws Scintilla::Failure.
  void attach(HWND view);
  // Calls the direct function; throws Scintilla::Failure on an error status.
  std::intptr_t call(unsigned int message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
  int lastStatus() const { return lastStatus_; }

 private:
  npp::SciFnDirectStatus function_ = nullptr;
  std::intptr_t pointer_ = 0;
  int lastStatus_ = 0;
};

struct HostContext {
  HWND host = nullptr;
  HWND mainView = nullptr;
  HWND secondView = nullptr;
  HINSTANCE module = nullptr;
  ScintillaLink link;
};

extern HostContext hostContext;

// Process-wide flags, touched only on the host's GUI thread.
extern bool isBusy;
extern bool shuttingDown;
extern bool fileOpening;
// Set at NPPN_READY: from then on the editor's tabs hold the documents of this run.
extern bool hostReady;
extern bool syncSelecting;
extern int currentView;

// Sets isBusy for its lifetime. The previous value comes back at the end: "cleared" for every
// call the host starts, while a command run nested inside busy work leaves the guard up.
class BusyScope {
 public:
  BusyScope() : previous_(isBusy) { isBusy = true; }
  ~BusyScope() { isBusy = previous_; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  bool previous_;
};

// Lowers isBusy for its lifetime, inside a command whose modal part is over: what the command
// then asks the editor to do (open a document, toggle its read-only state) is told back through
// the usual notifications, and the tree follows it as if the user had done it.
class NotificationsHeard {
 public:
  NotificationsHeard() : previous_(isBusy) { isBusy = false; }
  ~NotificationsHeard() { isBusy = previous_; }
  NotificationsHeard(const NotificationsHeard&) = delete;
  NotificationsHeard& operator=(const NotificationsHeard&) = delete;

 private:
  bool previous_;
};

// SendMessageW to the host window.
LRESULT sendToHost(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// A folder the host names with NPPM_GETPLUGINSCONFIGDIR or NPPM_GETPLUGINHOMEPATH, of any
// length: the length first, then a buffer that holds it. nullopt (and a log line) when the host
// names none, so no caller falls back to a path relative to the editor's working folder.
std::optional<std::wstring> hostFolder(UINT message);

// The editor's program folder (NPPM_GETNPPDIRECTORY). The message tells no length: the editor
// copies the folder when it fits the buffer and answers TRUE, and answers FALSE without touching
// the buffer when it does not, so the buffer has room for the longest path the system allows.
// nullopt (and a log line) when the editor names none.
std::optional<std::wstring> hostProgramFolder();

// 0 for the main view, 1 for the second view, from NPPM_GETCURRENTSCINTILLA.
int currentScintillaView();
// The editing window of view 0 or 1.
HWND viewWindow(int view);

}  // namespace quorvel
