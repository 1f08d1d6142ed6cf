// The report dialog's test fixture: a host window that records the theme request, the built-in
// English texts, a user's tree with private names, a recorder instead of the system's link
// handling and a fake of the Compression API.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "diagnostics/placement.h"
#include "diagnostics/report.h"
#include "diagnostics/win32/compressor.h"
#include "diagnostics/win32/corruption_dialog.h"
#include "dialog_script.h"
#include "host/win32/host_context.h"
#include "host/win32/npp_interface.h"
#include "host/win32/text.h"
#include "lang/win32/languages_win.h"
#include "report_test_support.h"
#include "resource_ids.h"
#include "settings/config.h"

namespace quorvel::reporttest {

using nlohmann::json;

inline std::vector<std::wstring> openedLinks;
inline void recordLink(const std::wstring& link) { openedLinks.push_back(link); }

struct ThemeRequest {
  WPARAM flags;
  LPARAM window;
};
inline std::vector<ThemeRequest> themeRequests;

inline LRESULT CALLBACK hostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == npp::NPPM_DARKMODESUBCLASSANDTHEME) {
    themeRequests.push_back({wParam, lParam});
    return TRUE;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

inline HWND createHostWindow() {
  static const ATOM windowClass = [] {
    WNDCLASSW definition{};
    definition.lpfnWndProc = hostProcedure;
    definition.hInstance = GetModuleHandleW(nullptr);
    definition.lpszClassName = L"QuorvelReportTestHost";
    definition.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    return RegisterClassW(&definition);
  }();
  HWND window = CreateWindowExW(0, MAKEINTATOM(windowClass), L"host", WS_OVERLAPPEDWINDOW, 120, 90,
                                900, 760, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  return window;
}

inline VFile document(std::int32_t order, const std::string& path, const std::string& backup = "") {
  VFile file;
  file.order = order;
  file.path = path;
  file.name = path.substr(path.find_last_of('\\') + 1);
  file.backupFilePath = backup;
  file.bufferId = 0x1000 + static_cast<std::uintptr_t>(order);
  file.session = order;
  return file;
}

// A user's tree: a document at the top, a folder "Private" with a document and its backup, and
// one more document after the folder. In the "after" tree the last document took a used order.
inline Coffer userTree(std::int32_t lastOrder) {
  Coffer root;
  root.order = -1;
  root.name = "Root";
  root.path = "C:\\Users\\alice";
  root.fileList.push_back(document(lastOrder, "C:\\Users\\alice\\todo.md"));
  root.fileList.push_back(document(0, "C:\\Users\\alice\\notes.txt"));
  Coffer privateFolder;
  privateFolder.order = 1;
  privateFolder.name = "Private";
  privateFolder.path = "C:\\Users\\alice\\Private";
  privateFolder.isExpanded = true;
  privateFolder.fileList.push_back(document(2, "C:\\Users\\alice\\Private\\salary.xlsx",
                                            "C:\\Users\\alice\\backup\\salary.xlsx@2024-05-01"));
  root.folderList.push_back(privateFolder);
  return root;
}

inline json storedFile(std::int32_t order) {
  const std::string placeholder = "xxx " + std::to_string(order);
  return json{{"backupFilePath", placeholder}, {"isActive", false},   {"isEdited", false},
              {"isReadOnly", false},           {"name", placeholder}, {"order", order},
              {"path", placeholder},           {"session", order},    {"view", 0}};
}

// The anonymised, sorted "before" tree as a receiver decodes it.
inline json expectedBeforeDocument() {
  return json{{"fileList", json::array({storedFile(0), storedFile(3)})},
              {"folderList", json::array({json{{"fileList", json::array({storedFile(2)})},
                                               {"folderList", json::array()},
                                               {"isExpanded", true},
                                               {"name", "xxx 1"},
                                               {"order", 1},
                                               {"path", "xxx 1"}}})},
              {"isExpanded", false},
              {"name", "xxx -1"},
              {"order", -1},
              {"path", "xxx -1"}};
}

// Stands in for the system compressor: "MSZIP<" + input + ">", with the size query failing
// as the real one does. Counts handles so that every created one can be checked closed.
struct FakeCabinet {
  static inline bool createSucceeds = true;
  static inline bool compressSucceeds = true;
  static inline int created = 0;
  static inline int closed = 0;
  static inline int handleValue = 0;

  static void reset() {
    createSucceeds = compressSucceeds = true;
    created = closed = 0;
  }
  static std::string wrap(const void* data, SIZE_T size) {
    return "MSZIP<" + std::string(static_cast<const char*>(data), size) + ">";
  }
  static BOOL WINAPI create(DWORD algorithm, void* routines, void** handle) {
    if (!createSucceeds || algorithm != compressAlgorithmMszip || routines != nullptr) return FALSE;
    ++created;
    *handle = &handleValue;
    return TRUE;
  }
  static BOOL WINAPI compress(void*, const void* data, SIZE_T size, void* buffer, SIZE_T bufferSize,
                              SIZE_T* written) {
    const std::string output = wrap(data, size);
    *written = output.size();
    if (buffer == nullptr) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return FALSE;
    }
    if (!compressSucceeds || bufferSize < output.size()) return FALSE;
    std::memcpy(buffer, output.data(), output.size());
    return TRUE;
  }
  static BOOL WINAPI close(void*) {
    ++closed;
    return TRUE;
  }
  static CompressionApi api() { return CompressionApi{create, compress, close}; }
};

inline std::wstring textOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

inline std::wstring itemText(HWND dialog, int id) { return textOf(GetDlgItem(dialog, id)); }

inline bool isShown(HWND dialog, int id) {
  return (GetWindowLongW(GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0;
}

inline RECT outerRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

inline void notifyFrom(HWND dialog, int id, int code) {
  NMHDR header{};
  header.hwndFrom = GetDlgItem(dialog, id);
  header.idFrom = static_cast<UINT_PTR>(id);
  header.code = static_cast<UINT>(code);
  SendMessageW(dialog, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&header));
}

// The lines of a report text, each checked to be followed by an empty line.
inline std::optional<std::vector<std::string>> reportLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n\r\n", start);
    if (end == std::string::npos) return std::nullopt;
    lines.push_back(text.substr(start, end - start));
    start = end + 4;
  }
  return lines;
}

inline std::string afterPrefix(const std::string& line, const std::string& prefix) {
  return line.compare(0, prefix.size(), prefix) == 0 ? line.substr(prefix.size())
                                                     : "<missing " + prefix + ">";
}

class ReportDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = {hostContext.host, hostContext.module};
    host_ = createHostWindow();
    hostContext.host = host_;
    hostContext.module = GetModuleHandleW(nullptr);
    loadLanguages();  // the host names no language file: the built-in English texts
    pluginConfig().document = nullptr;
    corruptionDialogPlacement().rect = Rect{};
    corruptionDialogPlacement().known = false;
    openedLinks.clear();
    themeRequests.clear();
    setLinkOpener(recordLink);
    FakeCabinet::reset();
  }

  void TearDown() override {
    setLinkOpener(nullptr);
    setReportCompressor(nullptr);
    DestroyWindow(host_);
    hostContext.host = saved_.first;
    hostContext.module = saved_.second;
  }

  // Opens the dialog with the user's tree before and after a move from order 3 to order 5,
  // and hands it to script, which reads and drives it. A handler that returns nothing must
  // have ended the dialog itself.
  INT_PTR openReport(standin::DialogHandler script) {
    dialogs_.handleDialog(std::move(script));
    const INT_PTR result = openCorruptionReport(userTree(3), userTree(0), 3, 5);
    EXPECT_EQ(dialogs_.pendingAnswers(), 0u) << "the dialog never opened";
    return result;
  }

  HWND host_ = nullptr;
  std::pair<HWND, HINSTANCE> saved_;
  standin::DialogScript dialogs_;
};

}  // namespace quorvel::reporttest
