// A host window that answers the folder and language questions of the settings and language
// code, a temporary folder tree, and a recorder that answers message boxes. Kept small and local
// to the settings and language tests, which drive those pieces without the whole plugin.
#pragma once

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/log.h"
#include "host/win32/host_context.h"
#include "host/win32/npp_interface.h"

namespace quorvel::langtest {

namespace fs = std::filesystem;

struct HostCall {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class FakeHost {
 public:
  FakeHost() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = &FakeHost::procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"QuorvelLangFakeHost";
    RegisterClassW(&windowClass);
    window = CreateWindowExW(0, L"QuorvelLangFakeHost", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200,
                             nullptr, nullptr, GetModuleHandleW(nullptr), this);
    hostContext.host = window;
    hostContext.module = GetModuleHandleW(nullptr);
  }
  ~FakeHost() {
    hostContext.host = nullptr;
    DestroyWindow(window);
  }
  FakeHost(const FakeHost&) = delete;
  FakeHost& operator=(const FakeHost&) = delete;

  HWND window = nullptr;
  std::wstring configFolder;
  std::wstring pluginHome;
  std::wstring programFolder;
  std::string nativeLanguageName;
  std::vector<HostCall> calls;

 private:
  // The editor's folder answers: the length without a buffer (TRUE for the program folder,
  // which tells none), 0 and nothing written when the buffer is too small, else TRUE or the
  // length (plugin home).
  static LRESULT copyFolder(const std::wstring& folder, WPARAM wParam, LPARAM lParam, LRESULT copied,
                            LRESULT withoutBuffer) {
    if (lParam == 0) return withoutBuffer;
    if (folder.size() >= static_cast<std::size_t>(wParam)) return 0;
    auto* buffer = reinterpret_cast<wchar_t*>(lParam);
    folder.copy(buffer, folder.size());
    buffer[folder.size()] = L'\0';
    return copied;
  }

  static LRESULT lengthOf(const std::wstring& folder) { return static_cast<LRESULT>(folder.size()); }

  LRESULT answer(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case npp::NPPM_GETPLUGINSCONFIGDIR:
        return copyFolder(configFolder, wParam, lParam, TRUE, lengthOf(configFolder));
      case npp::NPPM_GETPLUGINHOMEPATH:
        return copyFolder(pluginHome, wParam, lParam, lengthOf(pluginHome), lengthOf(pluginHome));
      case npp::NPPM_GETNPPDIRECTORY: return copyFolder(programFolder, wParam, lParam, TRUE, TRUE);
      case npp::NPPM_GETNATIVELANGFILENAME: {
        if (lParam == 0) return static_cast<LRESULT>(nativeLanguageName.size());
        const std::size_t room = static_cast<std::size_t>(wParam);
        const std::size_t length = std::min(nativeLanguageName.size(), room);
        nativeLanguageName.copy(reinterpret_cast<char*>(lParam), length);
        return static_cast<LRESULT>(length);
      }
      default: return 0;
    }
  }

  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* host = reinterpret_cast<FakeHost*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (host != nullptr && message >= WM_USER) {
      host->calls.push_back({message, wParam, lParam});
      return host->answer(message, wParam, lParam);
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }
};

// A folder below the temporary folder, removed again at the end.
class TempTree {
 public:
  explicit TempTree(const wchar_t* name) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    root = fs::path(temp) / name;
    std::error_code ignored;
    fs::remove_all(root, ignored);
    fs::create_directories(root);
  }
  ~TempTree() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  void write(const fs::path& file, const std::string& bytes) const {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << bytes;
  }
  static std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  fs::path root;
};

// What a message box showed, and how it was answered.
struct MessageBoxSeen {
  std::wstring text;
  std::wstring caption;
  HWND owner = nullptr;
  bool hasOk = false;
  bool hasYesNo = false;
  int defaultButton = 0;
  bool warningIcon = false;
};

// Answers every message box of this thread with the queued buttons (IDNO, then IDOK, when the
// queue is empty) and records what it showed.
class MessageBoxRecorder {
 public:
  MessageBoxRecorder() {
    current = this;
    hook_ = SetWindowsHookExW(WH_CBT, &MessageBoxRecorder::hook, nullptr, GetCurrentThreadId());
  }
  ~MessageBoxRecorder() {
    UnhookWindowsHookEx(hook_);
    current = nullptr;
  }
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

  std::vector<int> answers;
  std::vector<MessageBoxSeen> seen;

 private:
  static bool isMessageBox(HWND window) {
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    return std::wstring(className) == L"#32770" && GetDlgItem(window, 0xFFFF) != nullptr;
  }

  // The button Enter presses: the dialog's default id, else the one drawn as default.
  static int defaultButtonOf(HWND box) {
    const LRESULT id = SendMessageW(box, DM_GETDEFID, 0, 0);
    if (HIWORD(id) == DC_HASDEFID && GetDlgItem(box, LOWORD(id)) != nullptr) return LOWORD(id);
    for (int button : {IDOK, IDYES, IDNO}) {
      HWND control = GetDlgItem(box, button);
      if (control && (GetWindowLongW(control, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON) return button;
    }
    return 0;
  }

  static bool showsWarningIcon(HWND box) {
    const HICON warning = LoadIconW(nullptr, IDI_WARNING);
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      if (reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) == warning) return true;
    }
    return false;
  }

  void record(HWND box) {
    MessageBoxSeen entry;
    wchar_t buffer[1024] = {};
    GetDlgItemTextW(box, 0xFFFF, buffer, 1024);
    entry.text = buffer;
    GetWindowTextW(box, buffer, 1024);
    entry.caption = buffer;
    entry.owner = GetWindow(box, GW_OWNER);
    entry.hasOk = GetDlgItem(box, IDOK) != nullptr;
    entry.hasYesNo = GetDlgItem(box, IDYES) != nullptr && GetDlgItem(box, IDNO) != nullptr;
    entry.defaultButton = defaultButtonOf(box);
    entry.warningIcon = showsWarningIcon(box);
    seen.push_back(entry);
    int button = entry.hasOk ? IDOK : IDNO;
    if (!answers.empty()) {
      button = answers.front();
      answers.erase(answers.begin());
    }
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
  }

  // The box is read once its own set-up has finished, from inside its message loop.
  static void CALLBACK onTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    if (current == nullptr || current->pending_ == nullptr) return;
    HWND box = current->pending_;
    current->pending_ = nullptr;
    current->record(box);
  }

  static LRESULT CALLBACK hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && current != nullptr && current->pending_ == nullptr &&
        isMessageBox(reinterpret_cast<HWND>(wParam))) {
      current->pending_ = reinterpret_cast<HWND>(wParam);
      SetTimer(nullptr, 0, 10, &MessageBoxRecorder::onTimer);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  static inline MessageBoxRecorder* current = nullptr;
  HHOOK hook_ = nullptr;
  HWND pending_ = nullptr;
};

// Collects the plugin's debugger lines while alive.
class DebugLines {
 public:
  DebugLines() { setDebugOutputSink([this](const std::string& text) { lines.push_back(text); }); }
  ~DebugLines() { setDebugOutputSink(nullptr); }
  std::vector<std::string> lines;
};

}  // namespace quorvel::langtest
