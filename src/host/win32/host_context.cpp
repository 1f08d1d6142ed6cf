/*
 * Holds the editor state that the plugin's code shares and two ways to reach the editor: window
 * messages through sendToHost and direct Scintilla calls through the link. The link needs its
 * function set first, then attach for a view, then call, which works on the view last attached.
 */
#include "host/win32/host_context.h"

#include <fmt/format.h>

#include <cstring>

#include "host/log.h"

namespace quorvel {

HostContext hostContext;

bool isBusy = false;
// True until NPPN_READY clears it, so buffer activations and closes before then are ignored.
bool shuttingDown = true;
bool hostReady = false;
bool fileOpening = false;
bool syncSelecting = false;
int currentView = 0;

namespace {

constexpr int firstErrorStatus = 1;
constexpr int firstWarningStatus = 1000;
constexpr int noFunctionStatus = 1;

// A status of 999 throws, while 1000 and above counts as a warning and passes.
bool isErrorStatus(int status) { return status >= firstErrorStatus && status < firstWarningStatus; }

void logNoFolder(UINT message) { debugLog("The editor named no folder for message {}", message); }

}  // namespace

namespace Scintilla {

Failure::Failure(int status) : status_(status) {}

// The text is rebuilt into one static buffer, so the pointer handed out outlives the call.
const char* Failure::what() const noexcept {
  constexpr std::string_view lead = "Scintilla error; status code ";
  constexpr std::size_t digitRoom = 7;
  static char text[lead.size() + digitRoom + 1];

  char digits[digitRoom + 1] = {};
  const auto written = fmt::format_to_n(digits, digitRoom, "{}", status_);
  // The size is that of the whole number even when it was cut: 999 is shown, but -1234567 needs
  // eight characters and becomes "unknown", which just fits.
  const std::string_view shown = written.size <= digitRoom
                                     ? std::string_view(digits, written.size)
                                     : std::string_view("unknown");
  std::memcpy(text, lead.data(), lead.size());
  std::memcpy(text + lead.size(), shown.data(), shown.size());
  text[lead.size() + shown.size()] = '\0';
  return text;
}

}  // namespace Scintilla

void ScintillaLink::attach(HWND view) {
  // Replaced before any check, so a failed attach still leaves the link on the new view.
  pointer_ = static_cast<std::intptr_t>(SendMessageW(view, npp::SCI_GETDIRECTPOINTER, 0, 0));
  if (function_ == nullptr) throw Scintilla::Failure(noFunctionStatus);
  int status = 0;
  // Clears an error the view still holds, which a later call would otherwise report as its own.
  function_(pointer_, npp::SCI_SETSTATUS, 0, 0, &status);
  lastStatus_ = status;
  if (isErrorStatus(status)) throw Scintilla::Failure(status);
}

std::intptr_t ScintillaLink::call(unsigned int message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (function_ == nullptr) throw Scintilla::Failure(noFunctionStatus);
  int status = 0;
  const std::intptr_t result = function_(pointer_, message, wParam, lParam, &status);
  // Stored before the throw, so lastStatus also tells of failures and warnings.
  lastStatus_ = status;
  if (isErrorStatus(status)) throw Scintilla::Failure(status);
  return result;
}

LRESULT sendToHost(UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessageW(hostContext.host, message, wParam, lParam);
}

std::optional<std::wstring> hostFolder(UINT message) {
  const LRESULT length = sendToHost(message, 0, 0);
  if (length > 0) {
    // One more for the terminator: a length of 40 gives a buffer of 41.
    std::wstring folder(static_cast<std::size_t>(length) + 1, L'\0');
    // 0 also when the folder grew between the two questions: the buffer is then untouched.
    if (sendToHost(message, folder.size(), reinterpret_cast<LPARAM>(folder.data())) != 0) {
      folder.resize(wcsnlen(folder.c_str(), folder.size()));
      if (!folder.empty()) return folder;
    }
  }
  logNoFolder(message);
  return std::nullopt;
}

std::optional<std::wstring> hostProgramFolder() {
  // The longest path the system's wide functions take, with its terminator.
  constexpr std::size_t longestPath = 32768;
  std::wstring folder(longestPath, L'\0');
  if (sendToHost(npp::NPPM_GETNPPDIRECTORY, folder.size(), reinterpret_cast<LPARAM>(folder.data())) != FALSE) {
    folder.resize(wcsnlen(folder.c_str(), folder.size()));
    if (!folder.empty()) return folder;
  }
  logNoFolder(npp::NPPM_GETNPPDIRECTORY);
  return std::nullopt;
}

int currentScintillaView() {
  int which = 0;
  sendToHost(npp::NPPM_GETCURRENTSCINTILLA, 0, reinterpret_cast<LPARAM>(&which));
  // An answer of 0, or none at all, means the main view; any other value counts as the second.
  return which == 0 ? 0 : 1;
}

HWND viewWindow(int view) { return view == 0 ? hostContext.mainView : hostContext.secondView; }

}  // namespace quorvel
