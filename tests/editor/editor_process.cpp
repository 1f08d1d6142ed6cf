/*
 * Starts a copy of the editor as a separate process and drives it from outside with window
 * messages. RunningEditor::start launches the program and polls until its main window is visible
 * and answers; the process handles and window_ set there serve the other methods, so it has to
 * come first. Queries and commands go through send, which waits for the reply. Where a message
 * carries a pointer, a RemoteBlock supplies memory inside the editor, since an address of the
 * test's own process means nothing there. Dialogs and editing windows are found by enumerating
 * windows and filtering by process, class and title.
 */
#include "editor_process.h"

#include <thread>

#include "host/win32/npp_interface.h"

namespace quorvel::editor {

// The condition is tested before the clock, so it runs at least once even with a zero timeout, and
// once more after the last sleep. A slow condition can overrun the timeout, as it is not
// interrupted.
bool waitFor(const std::function<bool()>& done, Milliseconds timeout, Milliseconds step) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (true) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(step);
  }
}

// The process handle is borrowed, not owned, and must stay open until the destructor has freed the
// block. A failed allocation leaves base_ null, so callers test ok() before using the block.
RemoteBlock::RemoteBlock(HANDLE process, std::size_t size)
    : process_(process),
      base_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {}

RemoteBlock::~RemoteBlock() {
  // MEM_RELEASE requires a size of 0 and frees the whole reservation.
  if (base_ != nullptr) VirtualFreeEx(process_, base_, 0, MEM_RELEASE);
}

LPARAM RemoteBlock::address(std::size_t offset) const {
  return reinterpret_cast<LPARAM>(static_cast<char*>(base_) + offset);
}

bool RemoteBlock::write(const void* bytes, std::size_t size, std::size_t offset) const {
  SIZE_T done = 0;
  return WriteProcessMemory(process_, static_cast<char*>(base_) + offset, bytes, size, &done) &&
         done == size;
}

bool RemoteBlock::read(void* bytes, std::size_t size, std::size_t offset) const {
  SIZE_T done = 0;
  return ReadProcessMemory(process_, static_cast<char*>(base_) + offset, bytes, size, &done) &&
         done == size;
}

bool runningUnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  // Wine's own ntdll exports this function and the one of Windows does not.
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Has Wine keep this program's windows out of the X11 window manager's hands. The setting is
// stored per program name and has to be in place before the program starts. If the key cannot be
// opened, the start goes on without it.
void useUnmanagedWineWindowsFor(const std::wstring& programName) {
  if (!runningUnderWine()) return;
  const std::wstring keyPath = L"Software\\Wine\\AppDefaults\\" + programName + L"\\X11 Driver";
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                      &key, nullptr) != ERROR_SUCCESS) {
    return;
  }
  const wchar_t value[] = L"N";
  // The size is in bytes and counts the terminator that REG_SZ data should carry: two characters
  // of 2 bytes, so 4.
  RegSetValueExW(key, L"Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof(value));
  RegCloseKey(key);
}

namespace {

// Criteria and result of one enumeration, handed to collectWindow through its LPARAM. With
// anyTitle set, title is ignored.
struct WindowSearch {
  DWORD processId;
  std::wstring className;
  std::wstring title;
  bool anyTitle;
  std::vector<HWND> found;
};

std::wstring classOf(HWND window) {
  wchar_t name[128] = {};
  GetClassNameW(window, name, 128);
  return name;
}

std::wstring titleOf(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return text;
}

BOOL CALLBACK collectWindow(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<WindowSearch*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // Returning TRUE continues the enumeration, so non-matching windows are skipped and matching
  // ones all collected. Hidden windows never match, which means start() cannot find the main
  // window before it is shown.
  if (owner != search.processId || !IsWindowVisible(window)) return TRUE;
  if (classOf(window) != search.className) return TRUE;
  if (!search.anyTitle && titleOf(window) != search.title) return TRUE;
  search.found.push_back(window);
  return TRUE;
}

std::wstring quoted(const std::wstring& argument) {
  // An empty argument is quoted as well, or it would vanish from the command line. "-multiInst"
  // passes unchanged, while a path with a space gets quotes.
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
  return L"\"" + argument + L"\"";
}

}  // namespace

// Returns an empty string on success and otherwise a message for the test's failure output.
std::wstring RunningEditor::start(const EditorCopy& copy, const std::vector<std::wstring>& arguments,
                                  Milliseconds timeout) {
  useUnmanagedWineWindowsFor(L"notepad++.exe");
  std::wstring commandLine = quoted(copy.program());
  for (const std::wstring& argument : arguments) commandLine += L" " + quoted(argument);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // CreateProcessW may write into the command line, hence the mutable data() of a local string.
  if (!CreateProcessW(copy.program().c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                      nullptr, copy.folder().c_str(), &startup, &process_)) {
    return L"CreateProcessW failed for " + copy.program() + L" with error " +
           std::to_wstring(GetLastError());
  }
  const bool up = waitFor(
      [&] {
        // An ended process also stops the wait, so a crash at start-up does not use up the whole
        // timeout. The check after the wait tells this case from success.
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0) return true;
        if (window_ == nullptr) {
          WindowSearch search{process_.dwProcessId, L"Notepad++", L"", true, {}};
          EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&search));
          if (search.found.empty()) return false;
          window_ = search.found.front();
        }
        // The Plugins menu exists once every plugin is loaded, but the window can answer while
        // the editor still restores its session (a sent message is handled whenever the editor's
        // thread reads its queue), and a document opened then loses the activation to the
        // session's. The window is shown only after the session is in.
        DWORD_PTR menu = 0;
        // A nonzero return only says that the editor replied within a second; the menu handle
        // itself arrives in menu and is tested separately.
        return SendMessageTimeoutW(window_, npp::NPPM_GETMENUHANDLE, 0, 0, SMTO_NORMAL, 1000,
                                   &menu) != 0 &&
               menu != 0 && IsWindowVisible(window_);
      },
      timeout, Milliseconds(100));
  if (WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0) {
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return L"the editor ended during start-up with exit code " + std::to_wstring(code);
  }
  if (!up) return L"the editor's main window did not answer in time";
  return L"";
}

bool RunningEditor::running() const {
  // A wait of zero milliseconds just asks for the state: WAIT_TIMEOUT means the process has not
  // ended.
  return process_.hProcess != nullptr && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

// True if the editor ended by itself or was not running, false if it had to be killed. WM_CLOSE is
// posted, so a question the editor asks on closing cannot block this call; it uses up the timeout
// instead.
bool RunningEditor::closeAndWait(Milliseconds timeout) {
  if (!running()) return true;
  PostMessageW(window_, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process_.hProcess, static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0) {
    return true;
  }
  TerminateProcess(process_.hProcess, 1);
  WaitForSingleObject(process_.hProcess, 5000);
  return false;
}

RunningEditor::~RunningEditor() {
  if (running()) {
    TerminateProcess(process_.hProcess, 1);
    // Termination is asynchronous. Waiting lets the process release its program and DLL files,
    // which could not be deleted while in use.
    WaitForSingleObject(process_.hProcess, 5000);
  }
  if (process_.hThread != nullptr) CloseHandle(process_.hThread);
  if (process_.hProcess != nullptr) CloseHandle(process_.hProcess);
}

DWORD RunningEditor::threadId() const { return GetWindowThreadProcessId(window_, nullptr); }

LRESULT RunningEditor::send(UINT message, WPARAM wParam, LPARAM lParam) const {
  // A timeout returns 0, just like a genuine zero reply, so callers cannot tell the two apart.
  DWORD_PTR result = 0;
  // Long enough for any command; short enough that a stuck editor fails the test instead of
  // hanging the run.
  if (!SendMessageTimeoutW(window_, message, wParam, lParam, SMTO_NORMAL, 20000, &result)) return 0;
  return static_cast<LRESULT>(result);
}

bool RunningEditor::post(UINT message, WPARAM wParam, LPARAM lParam) const {
  return PostMessageW(window_, message, wParam, lParam) != 0;
}

bool RunningEditor::open(const std::wstring& path) const {
  // Bytes, with the terminator: a path of 10 characters needs 22. The message is sent, not posted,
  // because the block is freed on return.
  const std::size_t bytes = (path.size() + 1) * sizeof(wchar_t);
  RemoteBlock block(process(), bytes);
  if (!block.ok() || !block.write(path.c_str(), bytes)) return false;
  return send(npp::NPPM_DOOPEN, 0, block.address()) != 0;
}

std::wstring RunningEditor::bufferPath(std::intptr_t buffer) const {
  constexpr std::size_t capacity = 2048;  // the editor copies without a size check
  RemoteBlock block(process(), capacity * sizeof(wchar_t));
  if (!block.ok()) return L"";
  const LRESULT length = send(npp::NPPM_GETFULLPATHFROMBUFFERID, static_cast<WPARAM>(buffer),
                              block.address());
  // Zero or a negative length means no path. The length excludes the terminator, so one that
  // reaches the capacity is refused too.
  if (length <= 0 || static_cast<std::size_t>(length) >= capacity) return L"";
  std::wstring path(static_cast<std::size_t>(length), L'\0');
  block.read(path.data(), path.size() * sizeof(wchar_t));
  return path;
}

std::vector<Tab> RunningEditor::tabs(int view) const {
  std::vector<Tab> result;
  const LRESULT count = send(npp::NPPM_GETNBOPENFILES, 0,
                             view == 0 ? npp::primaryViewFiles : npp::secondViewFiles);
  for (LRESULT index = 0; index < count; ++index) {
    // The position counts within the given view. Tabs without a buffer id are left out; the rest
    // keep their order.
    const auto buffer = static_cast<std::intptr_t>(
        send(npp::NPPM_GETBUFFERIDFROMPOS, static_cast<WPARAM>(index), view));
    if (buffer != 0) result.push_back({bufferPath(buffer), buffer});
  }
  return result;
}

int RunningEditor::currentView() const {
  RemoteBlock block(process(), sizeof(int));
  // Written to the block first, so that -1 comes back if the editor does not fill in a view.
  int view = -1;
  if (!block.ok() || !block.write(&view, sizeof view)) return -1;
  send(npp::NPPM_GETCURRENTSCINTILLA, 0, block.address());
  block.read(&view, sizeof view);
  return view;
}

std::wstring RunningEditor::activePath() const {
  return bufferPath(static_cast<std::intptr_t>(send(npp::NPPM_GETCURRENTBUFFERID)));
}

namespace {

BOOL CALLBACK collectScintilla(HWND window, LPARAM data) {
  if (IsWindowVisible(window) && classOf(window) == L"Scintilla") {
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
  }
  return TRUE;
}

}  // namespace

// The focused editing window wins. With the focus elsewhere and both views showing, there are two
// candidates and the result is null instead of a guess.
HWND RunningEditor::currentScintilla() const {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (GetGUIThreadInfo(threadId(), &info) && info.hwndFocus != nullptr &&
      classOf(info.hwndFocus) == L"Scintilla") {
    return info.hwndFocus;
  }
  // The focus may be in the panel; with one view showing, its editing window is the only
  // visible one.
  std::vector<HWND> visible;
  EnumChildWindows(window_, collectScintilla, reinterpret_cast<LPARAM>(&visible));
  return visible.size() == 1 ? visible.front() : nullptr;
}

// The title must match exactly, including case. Null means no such visible top-level window at
// this moment, so callers poll for dialogs.
HWND RunningEditor::findWindow(const std::wstring& className, const std::wstring& title) const {
  WindowSearch search{process_.dwProcessId, className, title, false, {}};
  EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&search));
  return search.found.empty() ? nullptr : search.found.front();
}

std::vector<std::wstring> RunningEditor::dialogTitles() const {
  // "#32770" is the system's window class for dialogs.
  WindowSearch search{process_.dwProcessId, L"#32770", L"", true, {}};
  EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&search));
  std::vector<std::wstring> titles;
  for (HWND window : search.found) titles.push_back(titleOf(window));
  return titles;
}

}  // namespace quorvel::editor
