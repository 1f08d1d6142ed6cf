/*
 * Answers dialogs from inside the modal loops that block the thread. The CBT hook notes each
 * top-level dialog at creation and again at activation; a thread timer, dispatched by whichever
 * message loop is running, later collects those that are ready. Message boxes are read, recorded
 * and sent a button command, while other dialogs go to the next queued handler or are cancelled.
 * The hook and timer callbacks reach the script through file-level state, so answers and handlers
 * must be queued before the call that opens the window.
 */
#include "dialog_script.h"

#include <algorithm>
#include <stdexcept>

namespace quorvel::standin {
namespace {

// Hook and timer callbacks carry no user pointer, so they find the script here; null makes both do
// nothing.
DialogScript* activeScript = nullptr;
HHOOK activeHook = nullptr;
std::vector<HWND> activatedDialogs;

// Wine's message box keeps its icon in control 1088, Windows' in control 20; the text is
// control 0xFFFF in both.
constexpr int messageBoxTextId = 0xFFFF;
constexpr int messageBoxIconIds[] = {1088, 20};
// A dialog the script opened no answer for is ended after this long, so a test cannot hang.
constexpr DWORD stuckDialogMilliseconds = 5000;

bool isDialogClass(const wchar_t* className) {
  // A class may be given as an atom instead of a string; 32770 is the atom form of #32770, and
  // comparing it as text would read an invalid pointer.
  if (IS_INTRESOURCE(className)) return LOWORD(reinterpret_cast<ULONG_PTR>(className)) == 32770;
  return lstrcmpW(className, L"#32770") == 0;
}

LRESULT CALLBACK cbtHook(int code, WPARAM wParam, LPARAM lParam) {
  if (activeScript != nullptr && code == HCBT_CREATEWND) {
    const CREATESTRUCTW* create = reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
    if ((create->style & WS_CHILD) == 0 && isDialogClass(create->lpszClass)) {
      // At this point the dialog has no controls yet, so only its handle is kept for the timer.
      activeScript->onDialogCreated(reinterpret_cast<HWND>(wParam));
    }
  } else if (activeScript != nullptr && code == HCBT_ACTIVATE && wParam != 0) {
    // The dialog has run WM_INITDIALOG; the timer deals with it from inside its modal loop, so
    // a handler may open further modal windows.
    activatedDialogs.push_back(reinterpret_cast<HWND>(wParam));
  }
  return CallNextHookEx(activeHook, code, wParam, lParam);
}

void CALLBACK onTimer(HWND, UINT, UINT_PTR, DWORD) {
  if (activeScript != nullptr) activeScript->serviceDialogs();
}

// A message box is a dialog whose procedure is the system's own, in user32, on Windows and
// under Wine alike; the plugin's dialogs have procedures in the plugin.
bool isMessageBox(HWND dialog) {
  auto procedure = reinterpret_cast<LPCWSTR>(GetWindowLongPtrW(dialog, DWLP_DLGPROC));
  HMODULE owner = nullptr;
  // The procedure's address identifies its module. The reference count is left alone, so no
  // FreeLibrary is due, and a failed lookup leaves owner null, which counts as not a message box.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                         GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     procedure, &owner);
  return owner != nullptr && owner == GetModuleHandleW(L"user32.dll");
}

bool hasButton(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  // Tests the button's own style bit, which does not depend on whether the dialog itself is shown
  // yet.
  return button != nullptr && (GetWindowLongW(button, GWL_STYLE) & WS_VISIBLE) != 0;
}

// Recognizes the icon by handle: LoadIconW with a null module returns the shared system icon, so
// equal handles mean the same icon. Gives 0 when no known icon is found.
UINT iconOf(HWND dialog) {
  struct Known {
    LPCWSTR resource;
    UINT style;
  };
  const Known known[] = {{IDI_HAND, MB_ICONERROR},
                         {IDI_QUESTION, MB_ICONQUESTION},
                         {IDI_EXCLAMATION, MB_ICONWARNING},
                         {IDI_ASTERISK, MB_ICONINFORMATION}};
  for (int id : messageBoxIconIds) {
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr) continue;
    auto icon = reinterpret_cast<HICON>(SendMessageW(control, STM_GETICON, 0, 0));
    if (icon == nullptr) continue;
    for (const Known& k : known) {
      if (LoadIconW(nullptr, k.resource) == icon) return k.style;
    }
  }
  return 0;
}

// Derives the MB_ type from the buttons present, testing larger sets before the pairs they
// contain. A box with Yes, No and Cancel stops at the third test as MB_YESNOCANCEL; whatever
// matches no set is reported as MB_OK.
UINT buttonsOf(HWND dialog) {
  auto has = [&](int id) { return hasButton(dialog, id); };
  if (has(IDABORT) && has(IDRETRY) && has(IDIGNORE)) return MB_ABORTRETRYIGNORE;
  if (has(IDTRYAGAIN) && has(IDCONTINUE)) return MB_CANCELTRYCONTINUE;
  if (has(IDYES) && has(IDNO)) return has(IDCANCEL) ? MB_YESNOCANCEL : MB_YESNO;
  if (has(IDRETRY) && has(IDCANCEL)) return MB_RETRYCANCEL;
  if (has(IDOK) && has(IDCANCEL)) return MB_OKCANCEL;
  return MB_OK;
}

}  // namespace

DialogScript::DialogScript() {
  // Thrown before anything is assigned, so the script already active keeps its hook and state.
  if (activeScript != nullptr) throw std::logic_error("one DialogScript at a time");
  activeScript = this;
  activatedDialogs.clear();
  hook_ = SetWindowsHookExW(WH_CBT, cbtHook, nullptr, GetCurrentThreadId());
  activeHook = hook_;
  timer_ = SetTimer(nullptr, 0, 10, onTimer);
}

DialogScript::~DialogScript() {
  KillTimer(nullptr, timer_);
  UnhookWindowsHookEx(hook_);
  activeHook = nullptr;
  activeScript = nullptr;
  activatedDialogs.clear();
}

void DialogScript::answerMessageBox(int button) { answers_.push_back(button); }

void DialogScript::handleDialog(DialogHandler handler) { handlers_.push_back(std::move(handler)); }

// Counts boxes closed by the default answer too, and a stuck dialog's extra record, even if a
// handler had taken that dialog.
int DialogScript::unscripted() const {
  auto boxes = std::count_if(boxes_.begin(), boxes_.end(), [](auto& b) { return !b.scripted; });
  auto others = std::count_if(dialogs_.begin(), dialogs_.end(), [](auto& d) { return !d.scripted; });
  return static_cast<int>(boxes + others);
}

// Drops queued answers and records only; dialogs still open stay tracked, and the default answer
// stays set.
void DialogScript::clear() {
  answers_.clear();
  handlers_.clear();
  boxes_.clear();
  dialogs_.clear();
}

void DialogScript::onDialogCreated(HWND dialog) { pending_.push_back(dialog); }

void DialogScript::serviceDialogs() {
  if (busy_) return;  // a handler's own nested modal loop must not take the next dialog early
  busy_ = true;
  std::vector<HWND> ready;
  // Destroyed windows are dropped, unready ones wait for a later tick, and ready ones leave
  // pending_ before being handled, since a handler's nested loop can re-enter this method and
  // change the list.
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                [&](HWND dialog) {
                                  if (!IsWindow(dialog)) return true;
                                  bool activated = std::find(activatedDialogs.begin(),
                                                             activatedDialogs.end(),
                                                             dialog) != activatedDialogs.end();
                                  if (!activated && !IsWindowVisible(dialog)) return false;
                                  ready.push_back(dialog);
                                  return true;
                                }),
                 pending_.end());
  for (HWND dialog : ready) handle(dialog);

  DWORD now = GetTickCount();
  for (auto& [dialog, since] : driven_) {
    // Unsigned subtraction survives the tick counter's wrap: since 0xFFFFFF00 and now 0x100 give
    // 512 ms.
    if (IsWindow(dialog) && dialog != nullptr && now - since > stuckDialogMilliseconds) {
      dialogs_.push_back({windowText(dialog), GetWindow(dialog, GW_OWNER), IDABORT, false});
      EndDialog(dialog, IDABORT);
      // EndDialog only marks the dialog to close, so its window still exists here. The null handle
      // makes the erase below drop the entry, so it is not ended and recorded again on the next
      // tick.
      dialog = nullptr;
    }
  }
  driven_.erase(std::remove_if(driven_.begin(), driven_.end(),
                               [](auto& entry) { return !IsWindow(entry.first); }),
                driven_.end());
  busy_ = false;
}

void DialogScript::handle(HWND dialog) {
  // Window handles can be reused, so a stale entry could make a later dialog look activated too
  // early.
  activatedDialogs.erase(std::remove(activatedDialogs.begin(), activatedDialogs.end(), dialog),
                         activatedDialogs.end());
  if (isMessageBox(dialog)) {
    answerBox(dialog);
  } else {
    driveDialog(dialog);
  }
}

void DialogScript::answerBox(HWND dialog) {
  MessageBoxRecord record;
  record.text = controlText(dialog, messageBoxTextId);
  record.caption = windowText(dialog);
  record.icon = iconOf(dialog);
  record.buttons = buttonsOf(dialog);
  record.owner = GetWindow(dialog, GW_OWNER);
  // A queued answer wins, then the default, then the first button present: a Yes/No box without
  // Cancel gets IDNO.
  if (!answers_.empty()) {
    record.answer = answers_.front();
    answers_.pop_front();
    record.scripted = true;
  } else if (defaultAnswer_) {
    record.answer = *defaultAnswer_;
  } else {
    record.answer = IDOK;
    for (int id : {IDCANCEL, IDNO, IDOK}) {
      if (hasButton(dialog, id)) {
        record.answer = id;
        break;
      }
    }
  }
  boxes_.push_back(record);
  // Posted, so the box's own loop handles the press after this timer callback returns; everything
  // had to be read from the box before.
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(record.answer, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, record.answer)));
}

void DialogScript::driveDialog(HWND dialog) {
  DialogRecord record;
  record.caption = windowText(dialog);
  record.owner = GetWindow(dialog, GW_OWNER);
  std::optional<INT_PTR> result = IDCANCEL;
  if (!handlers_.empty()) {
    DialogHandler handler = std::move(handlers_.front());
    handlers_.pop_front();
    record.scripted = true;
    // An index, not a reference: dialogs opened while the handler runs append to dialogs_ and may
    // reallocate it. Recording first also keeps the outer dialog ahead of nested ones.
    std::size_t index = dialogs_.size();
    dialogs_.push_back(record);
    busy_ = false;  // the handler may open a message box that needs answering
    result = handler(dialog);
    busy_ = true;
    // If the handler already closed the window, nothing is ended and the recorded result stays 0.
    // With nullopt and the window still there, the dialog is watched by the timeout in
    // serviceDialogs.
    if (result && IsWindow(dialog)) {
      dialogs_[index].result = *result;
      EndDialog(dialog, *result);
    } else if (IsWindow(dialog)) {
      driven_.emplace_back(dialog, GetTickCount());
    }
    return;
  }
  record.result = *result;
  dialogs_.push_back(record);
  EndDialog(dialog, *result);
}

std::wstring windowText(HWND window) {
  int length = GetWindowTextLengthW(window);
  // One extra character for the terminator: "Save" needs 5, and the resize to the copied count
  // brings it back to 4.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  int copied = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

std::wstring controlText(HWND dialog, int controlId) {
  HWND control = GetDlgItem(dialog, controlId);
  return control != nullptr ? windowText(control) : std::wstring();
}

void setControlText(HWND dialog, int controlId, const std::wstring& text) {
  SetDlgItemTextW(dialog, controlId, text.c_str());
}

// Sent, not posted: it returns only after the dialog has processed the click, including any modal
// window the click opens, so answers for those must be queued beforehand.
void clickButton(HWND dialog, int controlId) {
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(controlId, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, controlId)));
}

}  // namespace quorvel::standin
