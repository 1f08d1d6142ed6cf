// Scripted answers to the message boxes and modal dialogs that open on this thread, through a
// CBT hook: a message box is recorded and a chosen button pressed; another modal dialog is
// handed to a callback that may read and drive its controls, then ended.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::standin {

struct MessageBoxRecord {
  std::wstring text;
  std::wstring caption;
  UINT icon = 0;     // MB_ICONERROR, MB_ICONWARNING, MB_ICONINFORMATION, MB_ICONQUESTION or 0
  UINT buttons = 0;  // MB_OK, MB_OKCANCEL, MB_YESNO, MB_YESNOCANCEL, MB_RETRYCANCEL, ...
  HWND owner = nullptr;
  int answer = 0;    // the button pressed (IDOK, IDYES, ...)
  bool scripted = false;
};

struct DialogRecord {
  std::wstring caption;
  HWND owner = nullptr;
  INT_PTR result = 0;  // the value the dialog was ended with by the script, when it did
  bool scripted = false;
};

// Called with the open dialog. Return a value to end the dialog with EndDialog(value), or
// nullopt when the callback closed it itself (for example by clickButton).
using DialogHandler = std::function<std::optional<INT_PTR>(HWND dialog)>;

class DialogScript {
 public:
  DialogScript();  // installs the hook on the calling thread; one script at a time
  ~DialogScript();
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;

  // The next message box gets this button; queued answers are used in order.
  void answerMessageBox(int button);
  // A message box with no queued answer: this button (recorded as not scripted). By default
  // the box is closed with IDCANCEL, IDNO or IDOK, the first it has.
  void setDefaultMessageBoxAnswer(int button) { defaultAnswer_ = button; }
  // The next modal dialog that is not a message box goes to this handler; in order.
  void handleDialog(DialogHandler handler);

  const std::vector<MessageBoxRecord>& messageBoxes() const { return boxes_; }
  const std::vector<DialogRecord>& dialogs() const { return dialogs_; }
  int unscripted() const;  // boxes and dialogs that found no queued answer
  std::size_t pendingAnswers() const { return answers_.size() + handlers_.size(); }
  void clear();

  // Called by the hook and its timer.
  void onDialogCreated(HWND dialog);
  void serviceDialogs();

 private:
  void handle(HWND dialog);
  void answerBox(HWND dialog);
  void driveDialog(HWND dialog);

  HHOOK hook_ = nullptr;
  UINT_PTR timer_ = 0;
  std::vector<HWND> pending_;
  std::vector<std::pair<HWND, DWORD>> driven_;  // handled by a callback, not yet closed
  std::deque<int> answers_;
  std::deque<DialogHandler> handlers_;
  std::optional<int> defaultAnswer_;
  std::vector<MessageBoxRecord> boxes_;
  std::vector<DialogRecord> dialogs_;
  bool busy_ = false;
};

// Helpers for dialog handlers.
std::wstring windowText(HWND window);
std::wstring controlText(HWND dialog, int controlId);
void setControlText(HWND dialog, int controlId, const std::wstring& text);
// Sends the button's BN_CLICKED to the dialog, as a click does.
void clickButton(HWND dialog, int controlId);

}  // namespace quorvel::standin
