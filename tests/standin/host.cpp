// The host window: its windows, the NPPM_* answers and the records tests read.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <stdexcept>

#include "host_internal.h"

#include <ole2.h>

#include <commctrl.h>
#include "settings_folder.h"

namespace quorvel::standin {
namespace {

// Plays the editor for a plugin under test: one host window answers the NPPM_* messages from a
// document model and scripted values, and keeps records that tests read afterwards. The window
// procedures find their object through GWLP_USERDATA, filled at WM_NCCREATE, and pass messages on
// to it once its window handle has been stored. Construction runs in a fixed order: OLE, window
// classes, windows, untitled tabs, then the focus hook and the accelerators. From then on
// pumpMessages() drives the thread's queue. The hook callback gets no context argument, so it
// reaches the host through the two globals here, which limits the process to one Host at a time.
Host* activeHost = nullptr;
HHOOK activeFocusHook = nullptr;

constexpr UINT firstHostMessage = 2024;  // NPPMSG, the start of the editor's message range
// Exclusive: the recording test uses <, so 4999 is the last message number that is recorded.
constexpr UINT lastHostMessage = 5000;
constexpr int dockWidth = 320;

Host* hostOf(HWND window) {
  return reinterpret_cast<Host*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Stores the Host pointer from the creation parameters, then still lets DefWindowProcW answer
// WM_NCCREATE, since that message must return TRUE for the creation to go on.
LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  Host* host = hostOf(window);
  // window() stays null until CreateWindowExW has returned, so the messages sent during creation
  // get default handling. The same holds again after WM_NCDESTROY has cleared the handle.
  if (host == nullptr || host->window() == nullptr) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return host->onHostMessage(message, wParam, lParam);
}

LRESULT CALLBACK viewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* view = reinterpret_cast<Host::ViewState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // The scratch window shares this class but is created with a null parameter, so it has no
  // ViewState and gets default handling throughout.
  if (view == nullptr || view->window == nullptr) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return view->host->onViewMessage(*view, message, wParam, lParam);
}

LRESULT CALLBACK dockProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  Host* host = hostOf(window);
  if (host == nullptr || host->dockContainer() == nullptr) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return host->onDockMessage(message, wParam, lParam);
}

// Counts the WM_SETFOCUS messages posted to the views when some message loop takes them.
LRESULT CALLBACK focusHook(int code, WPARAM wParam, LPARAM lParam) {
  // A message can be peeked at several times before it is taken. Counting only on PM_REMOVE counts
  // a posted WM_SETFOCUS once.
  if (code == HC_ACTION && wParam == PM_REMOVE && activeHost != nullptr) {
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    if (message->message == WM_SETFOCUS) activeHost->countFocusMessage(message->hwnd);
  }
  return CallNextHookEx(activeFocusHook, code, wParam, lParam);
}

void registerClasses() {
  // Window classes last as long as the process, so a later Host must not register them again: a
  // second RegisterClassExW with the same name fails. The flag is set only after all three
  // registrations succeeded.
  static bool registered = false;
  if (registered) return;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW host{};
  host.cbSize = sizeof(host);
  host.lpfnWndProc = hostProc;
  host.hInstance = instance;
  host.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // A system colour used as a class brush has to be passed as its index plus one, because index 0
  // would otherwise read as "no brush".
  host.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
  host.lpszClassName = hostClassName;
  WNDCLASSEXW view = host;
  view.lpfnWndProc = viewProc;
  view.hbrBackground = nullptr;
  view.lpszClassName = viewClassName;
  WNDCLASSEXW dock = host;
  dock.lpfnWndProc = dockProc;
  dock.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  dock.lpszClassName = dockClassName;
  if (!RegisterClassExW(&host) || !RegisterClassExW(&view) || !RegisterClassExW(&dock)) {
    throw std::runtime_error("cannot register the stand-in's window classes");
  }
  registered = true;
}

}  // namespace

WNDPROC hostWindowProcedure() { return hostProc; }
WNDPROC viewWindowProcedure() { return viewProc; }

// The editor's dark theme as far as a dialog's own colours go: a dark background, light text,
// and list views in the same colours. (The editor's themed buttons and scroll bars it leaves to
// the system.)
constexpr COLORREF darkBack = RGB(41, 49, 52);
constexpr COLORREF darkText = RGB(224, 226, 228);

// Answers the colour messages itself, so the dialog's own procedure does not see them while the
// subclass is installed. Everything else goes down the chain, which keeps the dialog working.
LRESULT CALLBACK darkDialogColours(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR, DWORD_PTR) {
  // The system paints with the returned brush after this procedure has ended, so one brush is made
  // on the first call and kept, not created and deleted per message.
  static HBRUSH brush = CreateSolidBrush(darkBack);
  switch (message) {
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, darkText);
      SetBkColor(dc, darkBack);
      return reinterpret_cast<LRESULT>(brush);
    }
    default:
      return DefSubclassProc(window, message, wParam, lParam);
  }
}

// Called for children at any depth. List views take their colours by message and not from the
// WM_CTLCOLOR* answers, hence the separate step. Returning TRUE keeps the enumeration going past
// other controls.
BOOL CALLBACK darkenListView(HWND child, LPARAM) {
  wchar_t className[32] = {};
  GetClassNameW(child, className, 32);
  if (std::wcscmp(className, L"SysListView32") == 0) {
    SendMessageW(child, LVM_SETBKCOLOR, 0, darkBack);
    SendMessageW(child, LVM_SETTEXTBKCOLOR, 0, darkBack);
    SendMessageW(child, LVM_SETTEXTCOLOR, 0, darkText);
  }
  return TRUE;
}

void themeDark(HWND window) {
  wchar_t className[32] = {};
  GetClassNameW(window, className, 32);
  // The plugin's own popup dialogs only: the docked panel (a child) colours its tree itself.
  if (std::wcscmp(className, L"#32770") != 0 || (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0) return;
  // The same procedure and id on the same window replace the existing entry, so a second theme
  // request for a dialog does not stack a second subclass.
  SetWindowSubclass(window, darkDialogColours, 0xDA4C, 0);
  EnumChildWindows(window, darkenListView, 0);
  InvalidateRect(window, nullptr, TRUE);
}

// Serves three messages whose answers differ. On success the plugin home path answers its length,
// the other two TRUE. With a null buffer the program folder answers TRUE, the other two the
// length. The size counts characters including the terminator: a folder of 10 characters needs a
// size of 11, and a size of 10 answers 0.
LRESULT copyFolder(UINT message, const std::wstring& folder, WPARAM size, LPARAM buffer) {
  const auto length = static_cast<LRESULT>(folder.size());
  if (buffer == 0) return message == npp::NPPM_GETNPPDIRECTORY ? TRUE : length;
  if (folder.size() >= size) return 0;  // too small: the buffer is not touched
  auto* target = reinterpret_cast<wchar_t*>(buffer);
  std::memcpy(target, folder.c_str(), (folder.size() + 1) * sizeof(wchar_t));
  return message == npp::NPPM_GETPLUGINHOMEPATH ? length : TRUE;
}

// Truncates where copyFolder refuses, and answers the full length whatever was copied.
// "english.xml" with a size of 5 puts "engl" and a terminator into the buffer and returns 11. A
// size of 0 must be caught first, since size - 1 would wrap around.
LRESULT copyNarrowText(const std::string& text, WPARAM size, LPARAM buffer) {
  auto* target = reinterpret_cast<char*>(buffer);
  if (target != nullptr && size > 0) {
    std::size_t count = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(target, text.data(), count);
    target[count] = '\0';
  }
  return static_cast<LRESULT>(text.size());
}

std::wstring defaultPluginPath() {
  wchar_t configured[MAX_PATH] = {};
  DWORD length = GetEnvironmentVariableW(L"QUORVEL_STANDIN_DLL", configured, MAX_PATH);
  // The length is 0 when the variable is unset and the required size when the buffer is too small.
  // Both cases fall back to the DLL beside the program.
  if (length > 0 && length < MAX_PATH) return configured;
  return besideProgram(L"Quorvel.dll");
}

std::wstring besideProgram(const std::wstring& fileName) {
  wchar_t program[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::wstring path(program);
  path.erase(path.find_last_of(L"\\/") + 1);
  return path + fileName;
}

bool useUnmanagedWineWindows() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  // Wine's ntdll exports this function and the Windows one does not, so on Windows the registry is
  // left alone.
  if (ntdll == nullptr || GetProcAddress(ntdll, "wine_get_version") == nullptr) return false;
  wchar_t program[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::wstring name(program);
  // The setting is stored per program, under the bare file name, so other programs under Wine keep
  // theirs.
  name.erase(0, name.find_last_of(L"\\/") + 1);
  std::wstring keyPath = L"Software\\Wine\\AppDefaults\\" + name + L"\\X11 Driver";
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0,
                      KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const wchar_t wanted[] = L"N";
  wchar_t current[8] = {};
  DWORD size = sizeof(current);
  // A value too long for the buffer makes the query fail and counts as not present, so it is
  // overwritten below.
  bool present = RegQueryValueExW(key, L"Managed", nullptr, nullptr,
                                  reinterpret_cast<BYTE*>(current), &size) == ERROR_SUCCESS &&
                 lstrcmpW(current, wanted) == 0;
  // True only when this call wrote the value. The rerun program then finds it present and gets
  // false, which stops it from running itself again without end. The size covers the terminator,
  // as REG_SZ data should.
  bool written = !present && RegSetValueExW(key, L"Managed", 0, REG_SZ,
                                            reinterpret_cast<const BYTE*>(wanted),
                                            sizeof(wanted)) == ERROR_SUCCESS;
  RegCloseKey(key);
  return written;
}

int rerunThisProgram() {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line it is given, so it gets a modifiable copy.
  std::wstring commandLine = GetCommandLineW();
  // Handles must be inheritable by the child (the TRUE here) for the standard handles in the
  // startup record to work there.
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return 1;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  // Stays 1, a failure, if the exit code cannot be read.
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

Host::Host(const SettingsFolder& folder) : folder_(folder) {
  // Checked before anything is created, so a refused second Host leaves the first one's windows
  // and globals as they were.
  if (activeHost != nullptr) throw std::logic_error("one Host at a time");
  // S_FALSE, meaning OLE was already initialised on this thread, also counts as success and also
  // needs its OleUninitialize. A real failure must not be balanced, hence the flag.
  oleInitialized_ = SUCCEEDED(OleInitialize(nullptr));
  registerClasses();
  createWindows();
  createUntitledTabs();
  activeHost = this;
  focusHook_ = SetWindowsHookExW(WH_GETMESSAGE, focusHook, nullptr, GetCurrentThreadId());
  activeFocusHook = focusHook_;
  ACCEL keys[] = {
      {FVIRTKEY, VK_F2, shortcut::f2Command},
      {FVIRTKEY | FALT, VK_UP, shortcut::altUpCommand},
      {FVIRTKEY | FALT, VK_DOWN, shortcut::altDownCommand},
      {FVIRTKEY | FCONTROL, VK_NEXT, shortcut::nextTabCommand},
      {FVIRTKEY | FCONTROL, VK_PRIOR, shortcut::previousTabCommand},
  };
  accelerators_ = CreateAcceleratorTableW(keys, static_cast<int>(std::size(keys)));
}

// The order matters: the plugin goes while the host's windows still exist, the hook is removed
// before the globals it reads are cleared, and OLE ends after the windows are gone. window_ is
// already null here if WM_CLOSE destroyed the window earlier.
Host::~Host() {
  unload();
  forgetRegistrations();  // records made without a plugin loaded
  if (window_ != nullptr) DestroyWindow(window_);
  UnhookWindowsHookEx(focusHook_);
  if (accelerators_ != nullptr) DestroyAcceleratorTable(accelerators_);
  activeFocusHook = nullptr;
  activeHost = nullptr;
  if (oleInitialized_) OleUninitialize();
}

void Host::createWindows() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  mainMenu_ = CreateMenu();
  pluginsMenu_ = CreatePopupMenu();
  // Another plugin's submenu comes first, so the plugin has to look its own up by name.
  HMENU other = CreatePopupMenu();
  AppendMenuW(other, MF_STRING, 21000, L"About Another Plugin");
  AppendMenuW(pluginsMenu_, MF_POPUP, reinterpret_cast<UINT_PTR>(other), L"Another Plugin");
  // A popup belongs to the menu it is appended to and the menu bar to its window, so destroying
  // the window frees these menus too.
  AppendMenuW(mainMenu_, MF_POPUP, reinterpret_cast<UINT_PTR>(pluginsMenu_), L"&Plugins");

  window_ = CreateWindowExW(0, hostClassName, L"Quorvel stand-in",
                            WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 1200, 800, nullptr,
                            mainMenu_, instance, this);
  if (window_ == nullptr) throw std::runtime_error("cannot create the host window");
  for (int v = 0; v < 2; ++v) {
    // The ViewState needs its host and index before the window exists, because its address goes
    // into the window's user data during creation. Its window field is set afterwards, which is
    // what switches viewProc over to onViewMessage.
    views_[v] = std::make_unique<ViewState>();
    views_[v]->host = this;
    views_[v]->index = v;
    HWND created = CreateWindowExW(WS_EX_CLIENTEDGE, viewClassName, v == 0 ? L"main" : L"second",
                                   WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, window_, nullptr, instance,
                                   views_[v].get());
    if (created == nullptr) throw std::runtime_error("cannot create a view window");
    views_[v]->window = created;
  }
  // The editor's hidden Scintilla window that files are loaded and saved through.
  scratch_ = CreateWindowExW(0, viewClassName, L"scratch", WS_CHILD, 0, 0, 1, 1, window_, nullptr,
                             instance, nullptr);
  // Comes after both views exist: showing the window can send WM_SIZE and WM_ACTIVATE, and
  // layout() dereferences both views.
  ShowWindow(window_, SW_SHOWNORMAL);
  layout();
  UpdateWindow(window_);
}

// Divides the client area among dock, main view and second view, from left to right. A client
// width of 1001 with the dock showing leaves 681: 340 for the main view and 341 for the second.
// With the second view hidden, the main view gets all 681. A hidden dock takes no room.
void Host::layout() {
  if (window_ == nullptr) return;
  RECT area;
  GetClientRect(window_, &area);
  int left = 0;
  if (dockContainer_ != nullptr && IsWindowVisible(dockContainer_)) {
    MoveWindow(dockContainer_, 0, 0, dockWidth, area.bottom, TRUE);
    left = dockWidth;
  }
  // A window narrower than the dock would give a negative width.
  int width = std::max<int>(0, area.right - left);
  // A hidden view leaves the whole width to the other.
  int mainWidth = !visible_[secondView] ? width : !visible_[mainView] ? 0 : width / 2;
  MoveWindow(views_[0]->window, left, 0, mainWidth, area.bottom, TRUE);
  MoveWindow(views_[1]->window, left + mainWidth, 0, width - mainWidth, area.bottom, TRUE);
  // SW_SHOWNA shows a view without activating it, so a layout does not move the keyboard focus.
  for (int v : {mainView, secondView}) {
    ShowWindow(views_[v]->window, visible_[v] ? SW_SHOWNA : SW_HIDE);
  }
}

void Host::refreshViews() {
  for (auto& view : views_) InvalidateRect(view->window, nullptr, TRUE);
}

LRESULT Host::onHostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Recorded before the switch, so the list keeps arrival order even when an answer triggers
  // further messages, and numbers without a case below are recorded too.
  if (message >= firstHostMessage && message < lastHostMessage) {
    hostCalls_.push_back({message, wParam, lParam});
  }
  switch (message) {
    case WM_ACTIVATE:
      // The editor's window, activated (also when a modal dialog it owns ends), gives the keyboard
      // to its current view.
      if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) {
        grabFocus();
        return 0;
      }
      return DefWindowProcW(window_, message, wParam, lParam);
    case npp::NPPM_GETCURRENTSCINTILLA:
      if (lParam != 0) *reinterpret_cast<int*>(lParam) = currentView_;
      return TRUE;
    case npp::NPPM_GETNBOPENFILES:
      // Raw tab counts: a hidden view's placeholder is counted.
      if (lParam == npp::primaryViewFiles) return static_cast<LRESULT>(tabs_[0].size());
      if (lParam == npp::secondViewFiles) return static_cast<LRESULT>(tabs_[1].size());
      if (lParam == npp::allOpenFiles) return static_cast<LRESULT>(tabs_[0].size() + tabs_[1].size());
      return 0;
    case npp::NPPM_MODELESSDIALOG:
      return onModelessDialog(wParam, reinterpret_cast<HWND>(lParam));
    case npp::NPPM_GETCURRENTDOCINDEX: {
      // Any value other than secondView means the main view, here and in the two position queries
      // below. A hidden view answers -1 here, although its placeholder still counts as an open
      // file.
      int v = lParam == secondView ? secondView : mainView;
      return visible_[v] ? activeIndex(v) : -1;
    }
    case npp::NPPM_GETMENUHANDLE:
      return reinterpret_cast<LRESULT>(wParam == 0 ? pluginsMenu_ : mainMenu_);
    case npp::NPPM_ACTIVATEDOC:
      return activateDoc(wParam, lParam) ? TRUE : FALSE;
    case npp::NPPM_DMMSHOW:
    case npp::NPPM_DMMHIDE:
    case npp::NPPM_DMMUPDATEDISPINFO:
    case npp::NPPM_DMMREGASDCKDLG:
    case npp::NPPM_DMMVIEWOTHERTAB:
      return onDocking(message, wParam, lParam);
    case npp::NPPM_SWITCHTOFILE:
    case npp::NPPM_DOOPEN: {
      std::wstring path = lParam != 0 ? reinterpret_cast<const wchar_t*>(lParam) : L"";
      // Recorded before the request is carried out, so refused and failed requests are listed as
      // well.
      pathRequests_.push_back({message, path});
      if (message == npp::NPPM_SWITCHTOFILE) {
        return switchToFile(path) ? TRUE : FALSE;
      }
      if (!openRequestsPerformed_ || path.empty()) return FALSE;
      return openFile(path) != 0;
    }
    case npp::NPPM_SETMENUITEMCHECK:
      menuChecks_.push_back({static_cast<int>(wParam), lParam != 0});
      // A lookup by command id also searches submenus, so the menu bar is enough to find an item
      // in the plugin's submenu.
      CheckMenuItem(mainMenu_, static_cast<UINT>(wParam),
                    MF_BYCOMMAND | (lParam != 0 ? MF_CHECKED : MF_UNCHECKED));
      return TRUE;
    case npp::NPPM_MENUCOMMAND:
      // wParam means nothing to the editor: the command takes the current view's document.
      menuCommands_.push_back({wParam, static_cast<int>(lParam), currentView_, currentBuffer()});
      // A handler, when set, takes precedence over the fixed answer. The record was made first, so
      // it names the document that was current before the handler ran.
      return menuCommandHandler_ ? menuCommandHandler_(wParam, static_cast<int>(lParam))
                                 : menuCommandAnswer_;
    case npp::NPPM_GETPOSFROMBUFFERID:
      // The answer packs view and index as encodePosition does: index 3 in the second view is (1
      // << 30) | 3 = 1073741827.
      return positionOf(static_cast<BufferId>(wParam), lParam == secondView ? secondView : mainView);
    case npp::NPPM_GETFULLPATHFROMBUFFERID: {
      const Document* doc = document(static_cast<BufferId>(wParam));
      if (doc == nullptr) return -1;
      // A null target asks for the length alone. The message carries no buffer size, so the caller
      // must provide room for that length plus a terminator.
      if (lParam != 0) {
        auto* target = reinterpret_cast<wchar_t*>(lParam);
        std::memcpy(target, doc->path.c_str(), (doc->path.size() + 1) * sizeof(wchar_t));
      }
      return static_cast<LRESULT>(doc->path.size());
    }
    case npp::NPPM_GETBUFFERIDFROMPOS: {
      int v = lParam == secondView ? secondView : mainView;
      // The index is compared unsigned, so a negative one becomes huge and is answered with 0 like
      // any other index past the end.
      if (static_cast<std::size_t>(wParam) >= tabs_[v].size()) return 0;
      return static_cast<LRESULT>(tabs_[v][wParam]);
    }
    case npp::NPPM_GETCURRENTBUFFERID:
      return static_cast<LRESULT>(currentBuffer());
    case npp::NPPM_GETSHORTCUTBYCMDID: {
      // The editor answers false for a command it knows but that has no key.
      auto found = shortcuts_.find(static_cast<int>(wParam));
      if (found == shortcuts_.end() || found->second._key == 0 || lParam == 0) return FALSE;
      *reinterpret_cast<npp::ShortcutKey*>(lParam) = found->second;
      return TRUE;
    }
    case npp::NPPM_GETPLUGINHOMEPATH:
      // A scripted folder replaces the settings folder's even when it is an empty string; only
      // nullopt falls back.
      return copyFolder(message, pluginHomeAnswer_.value_or(folder_.pluginHome()), wParam, lParam);
    case npp::NPPM_ISDARKMODEENABLED:
      return darkMode_ ? TRUE : FALSE;
    case npp::NPPM_DARKMODESUBCLASSANDTHEME:
      // Requests are recorded in light mode too; only the recolouring depends on dark mode.
      themeRequests_.push_back({wParam, reinterpret_cast<HWND>(lParam)});
      if (darkMode_) themeDark(reinterpret_cast<HWND>(lParam));
      return TRUE;
    case npp::NPPM_GETNATIVELANGFILENAME:
      return copyNarrowText(nativeLanguage_, wParam, lParam);
    case npp::NPPM_ADDSCNMODIFIEDFLAGS:
      scnModifiedFlags_.push_back(lParam);
      return TRUE;
    case npp::NPPM_GETPLUGINSCONFIGDIR:
      return copyFolder(message, configDirAnswer_.value_or(folder_.pluginsConfigDir()), wParam, lParam);
    case npp::NPPM_GETNPPDIRECTORY:
      return copyFolder(message, programFolderAnswer_.value_or(folder_.nppDirectory()), wParam, lParam);
    case WM_COMMAND: {
      int id = LOWORD(wParam);
      // TranslateAcceleratorW sets the high word to 1. Such commands are only recorded: none of
      // them runs a plugin command, whatever its id.
      if (HIWORD(wParam) == 1) {  // from an accelerator
        shortcutCommands_.push_back(id);
        return 0;
      }
      // The range is half-open: with 3 commands, ids 22000 to 22002 run entries 0 to 2. With a
      // count of 0 no id matches.
      if (id >= firstPluginCommandId && id < firstPluginCommandId + commandCount_) {
        runCommand(id - firstPluginCommandId);
        return 0;
      }
      return DefWindowProcW(window_, message, wParam, lParam);
    }
    case WM_SIZE:
      layout();
      return 0;
    case WM_CLOSE:
      // The plugin is told of the shutdown while the host's windows still exist.
      if (loaded()) shutdown();
      DestroyWindow(window_);
      return 0;
    case WM_NCDESTROY: {
      // The default handling still needs the handle after the member is cleared. Clearing it sends
      // later messages to DefWindowProcW in hostProc and keeps the destructor from destroying the
      // window again.
      HWND gone = window_;
      window_ = nullptr;
      dockContainer_ = nullptr;
      scratch_ = nullptr;
      for (auto& view : views_) view->window = nullptr;
      return DefWindowProcW(gone, message, wParam, lParam);
    }
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}

std::size_t Host::countHostCalls(UINT message) const {
  return static_cast<std::size_t>(std::count_if(hostCalls_.begin(), hostCalls_.end(),
                                                [&](const HostCall& c) { return c.message == message; }));
}

std::vector<unsigned int> Host::notificationCodes() const {
  std::vector<unsigned int> codes;
  for (const Notification& n : notifications_) codes.push_back(n.code);
  return codes;
}

// Leaves registrations_ and modelessDialogs_ alone, since they are live state: the message loop
// still offers messages to the registered dialogs, and the registrations hold icon copies that
// forgetRegistrations() has to destroy.
void Host::clearRecords() {
  notifications_.clear();
  modelessCalls_.clear();
  hostCalls_.clear();
  dockingCalls_.clear();
  pathRequests_.clear();
  menuChecks_.clear();
  menuCommands_.clear();
  themeRequests_.clear();
  scnModifiedFlags_.clear();
  shortcutCommands_.clear();
  for (auto& view : views_) {
    view->directCalls.clear();
    view->focusMessages = 0;
    view->keysDown.clear();
    view->typed.clear();
  }
}

// The meaning of the answer flips with the operation. Adding a new window returns its handle and
// adding a duplicate returns 0, while removing a registered window returns 0 and removing an
// unknown one returns its handle. So nonzero is success for an add and failure for a remove. Any
// other operation answers 0.
LRESULT Host::onModelessDialog(WPARAM operation, HWND window) {
  auto found = std::find(modelessDialogs_.begin(), modelessDialogs_.end(), window);
  LRESULT answer = 0;
  if (operation == npp::modelessDialogAdd) {
    if (found == modelessDialogs_.end()) {
      modelessDialogs_.push_back(window);
      answer = reinterpret_cast<LRESULT>(window);
    }
  } else if (operation == npp::modelessDialogRemove) {
    if (found != modelessDialogs_.end()) {
      modelessDialogs_.erase(found);
    } else {
      answer = reinterpret_cast<LRESULT>(window);
    }
  }
  // Whether the window is alive is noted now, because a test reading the record later could no
  // longer tell.
  modelessCalls_.push_back({operation, window, IsWindow(window) != FALSE, answer});
  return answer;
}

// Drains the queue and returns when it is empty, without waiting for more.
void Host::pumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Posted again so that an outer loop still sees the quit. The return is needed with it, or
      // this loop would keep retrieving its own WM_QUIT.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    // The editor's loop: the registered dialogs first, then its accelerators.
    // A copy, since a dialog's handling may register or remove one.
    const std::vector<HWND> dialogs = modelessDialogs_;
    bool taken = false;
    for (HWND dialog : dialogs) {
      // TRUE means the dialog has already processed the message, so it must not be translated or
      // dispatched again.
      if (IsDialogMessageW(dialog, &message)) {
        taken = true;
        break;
      }
    }
    if (taken) continue;
    // A matching key is sent to the host window as WM_COMMAND and consumed, so the view with the
    // focus does not get it. The host window may already be gone while messages are still waiting.
    if (window_ != nullptr && TranslateAcceleratorW(window_, accelerators_, &message)) continue;
    // Posts the WM_CHAR for a key press to the queue, where a later pass of this loop picks it up.
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace quorvel::standin
