// The corruption report dialog as the user meets it: opened over the host window with a report,
// its texts, the two links that hide and show the trees, the ways to close it and the two send
// actions, whose links are recorded here instead of being handed to the system.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstring>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/placement.h"
#include "diagnostics/report.h"
#include "diagnostics/report_settings.h"
#include "diagnostics/win32/compressor.h"
#include "diagnostics/win32/corruption_dialog.h"
#include "host/win32/host_context.h"
#include "host/win32/npp_interface.h"
#include "host/win32/text.h"
#include "lang/win32/languages_win.h"
#include "report_test_support.h"
#include "resource_ids.h"
#include "settings/config.h"
#include "dialog_script.h"

namespace quorvel {
namespace {

using nlohmann::json;
using reporttest::base64Decode;
using reporttest::percentDecode;

std::vector<std::wstring> openedLinks;
void recordLink(const std::wstring& link) { openedLinks.push_back(link); }

struct ThemeRequest {
  WPARAM flags;
  LPARAM window;
};
std::vector<ThemeRequest> themeRequests;

LRESULT CALLBACK hostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == npp::NPPM_DARKMODESUBCLASSANDTHEME) {
    themeRequests.push_back({wParam, lParam});
    return TRUE;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND createHostWindow() {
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
  ShowWindow(window, SW_SHOWNORMAL);
  return window;
}

VFile document(std::int32_t order, const std::string& path, const std::string& backup = "") {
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
Coffer userTree(std::int32_t lastOrder) {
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

json storedFile(std::int32_t order) {
  const std::string placeholder = "xxx " + std::to_string(order);
  return json{{"backupFilePath", placeholder}, {"isActive", false}, {"isEdited", false},
              {"isReadOnly", false}, {"name", placeholder}, {"order", order},
              {"path", placeholder}, {"session", order}, {"view", 0}};
}

// The anonymised, sorted "before" tree as a receiver decodes it.
json expectedBeforeDocument() {
  return json{{"fileList", json::array({storedFile(0), storedFile(3)})},
              {"folderList",
               json::array({json{{"fileList", json::array({storedFile(2)})},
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
  static BOOL WINAPI compress(void*, const void* data, SIZE_T size, void* buffer,
                              SIZE_T bufferSize, SIZE_T* written) {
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

std::wstring textOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

std::wstring itemText(HWND dialog, int id) { return textOf(GetDlgItem(dialog, id)); }

bool isShown(HWND dialog, int id) {
  return (GetWindowLongW(GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0;
}

RECT outerRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

void notifyFrom(HWND dialog, int id, int code) {
  NMHDR header{};
  header.hwndFrom = GetDlgItem(dialog, id);
  header.idFrom = static_cast<UINT_PTR>(id);
  header.code = static_cast<UINT>(code);
  SendMessageW(dialog, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&header));
}

// The lines of a report text, each checked to be followed by an empty line.
std::optional<std::vector<std::string>> reportLines(const std::string& text) {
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

std::string afterPrefix(const std::string& line, const std::string& prefix) {
  return line.compare(0, prefix.size(), prefix) == 0 ? line.substr(prefix.size()) : "<missing " + prefix + ">";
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

TEST_F(ReportDialogTest, OpensCentredOnTheHostWithTheEnglishTextsAndTheHostsTheme) {
  // A placement stored by an earlier opening never decides where the dialog appears.
  corruptionDialogPlacement().rect = Rect{0, 0, 100, 100};
  corruptionDialogPlacement().known = true;

  std::wstring caption, warning, beforeLink, afterLink, github, email, close;
  bool bothBoxesShown = false;
  RECT dialogRect{}, hostClient{};
  HWND opened = nullptr;
  const INT_PTR result = openReport([&](HWND dialog) -> std::optional<INT_PTR> {
    opened = dialog;
    caption = textOf(dialog);
    warning = itemText(dialog, IDC_CORRUPTION_WARNING);
    beforeLink = itemText(dialog, IDC_CORRUPTION_BEFORE_LINK);
    afterLink = itemText(dialog, IDC_CORRUPTION_AFTER_LINK);
    github = itemText(dialog, IDC_CORRUPTION_SEND_GITHUB);
    email = itemText(dialog, IDC_CORRUPTION_SEND_EMAIL);
    close = itemText(dialog, IDC_CORRUPTION_CLOSE);
    bothBoxesShown = isShown(dialog, IDC_CORRUPTION_BEFORE_EDIT) &&
                     isShown(dialog, IDC_CORRUPTION_AFTER_EDIT);
    dialogRect = outerRect(dialog);
    GetClientRect(host_, &hostClient);
    MapWindowPoints(host_, nullptr, reinterpret_cast<POINT*>(&hostClient), 2);
    return 1;
  });

  EXPECT_EQ(result, 1);
  EXPECT_EQ(caption, L"CORRUPT TREE !!!");
  EXPECT_EQ(warning.rfind(L"Something went wrong while updating the folder tree. You can send a "
                          L"quick report to help fix this issue.\n",
                          0),
            0u)
      << toUtf8(warning);
  EXPECT_NE(warning.find(L"\n\t\t\t  \nYou can either create a GitHub issue"), std::wstring::npos);
  EXPECT_EQ(beforeLink, L"<a>Before Tree</a>");
  EXPECT_EQ(afterLink, L"<a>After Tree</a>");
  EXPECT_EQ(github, L"GitHub Issue");
  EXPECT_EQ(email, L"Send Email");
  EXPECT_EQ(close, L"Close");
  EXPECT_TRUE(bothBoxesShown);

  const long dialogCentreX = (dialogRect.left + dialogRect.right) / 2;
  const long dialogCentreY = (dialogRect.top + dialogRect.bottom) / 2;
  EXPECT_NEAR(dialogCentreX, (hostClient.left + hostClient.right) / 2, 1);
  EXPECT_NEAR(dialogCentreY, (hostClient.top + hostClient.bottom) / 2, 1);

  ASSERT_EQ(themeRequests.size(), 1u);
  EXPECT_EQ(themeRequests[0].flags, npp::darkModeThemeAtCreation);
  EXPECT_EQ(themeRequests[0].window, reinterpret_cast<LPARAM>(opened));
}

TEST_F(ReportDialogTest, TreeBoxesShowOnlyPlaceholdersOneMemberPerLine) {
  std::wstring before, after;
  openReport([&](HWND dialog) -> std::optional<INT_PTR> {
    before = itemText(dialog, IDC_CORRUPTION_BEFORE_EDIT);
    after = itemText(dialog, IDC_CORRUPTION_AFTER_EDIT);
    return 1;
  });

  for (const std::wstring* box : {&before, &after}) {
    const std::string text = toUtf8(*box);
    SCOPED_TRACE(text);
    for (const char* secret : {"Private", "alice", "salary", "todo", "notes", "C:", "2024"}) {
      EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    }
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.find("\n "), std::string::npos) << "no line is indented";
    EXPECT_NE(text.find("\n\"name\": \"xxx 1\""), std::string::npos);
    const json parsed = json::parse(text, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded());
    std::string why;
    EXPECT_TRUE(reporttest::onlyPlaceholders(parsed, why)) << why;
  }
  EXPECT_EQ(json::parse(toUtf8(before)), expectedBeforeDocument());
  EXPECT_NE(before, after);
}

TEST_F(ReportDialogTest, EachLinkHidesAndShowsItsOwnBox) {
  struct Step {
    const char* what;
    std::function<void(HWND)> act;
    bool beforeShown;
    bool afterShown;
  };
  auto clickLink = [](int id) {
    return [id](HWND dialog) {
      HWND link = GetDlgItem(dialog, id);
      SendMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 6));
      SendMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(8, 6));
    };
  };
  auto enterOnLink = [](int id) {
    return [id](HWND dialog) {
      HWND link = GetDlgItem(dialog, id);
      SetFocus(link);
      SendMessageW(link, WM_KEYDOWN, VK_RETURN, 0);
    };
  };
  auto notify = [](int id, int code) { return [=](HWND dialog) { notifyFrom(dialog, id, code); }; };
  const std::vector<Step> steps = {
      {"click on Before Tree", clickLink(IDC_CORRUPTION_BEFORE_LINK), false, true},
      {"second click on Before Tree", clickLink(IDC_CORRUPTION_BEFORE_LINK), true, true},
      {"Enter on Before Tree", enterOnLink(IDC_CORRUPTION_BEFORE_LINK), false, true},
      {"NM_CLICK from After Tree", notify(IDC_CORRUPTION_AFTER_LINK, NM_CLICK), false, false},
      {"NM_RETURN from After Tree", notify(IDC_CORRUPTION_AFTER_LINK, NM_RETURN), false, true},
      {"NM_CLICK from Before Tree", notify(IDC_CORRUPTION_BEFORE_LINK, NM_CLICK), true, true},
      {"another notification from a link", notify(IDC_CORRUPTION_BEFORE_LINK, NM_DBLCLK), true, true},
      {"NM_CLICK from another control", notify(IDC_CORRUPTION_WARNING, NM_CLICK), true, true},
  };

  std::vector<std::pair<bool, bool>> seen;
  openReport([&](HWND dialog) -> std::optional<INT_PTR> {
    for (const Step& step : steps) {
      step.act(dialog);
      seen.emplace_back(isShown(dialog, IDC_CORRUPTION_BEFORE_EDIT),
                        isShown(dialog, IDC_CORRUPTION_AFTER_EDIT));
    }
    return 1;
  });

  ASSERT_EQ(seen.size(), steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(seen[i].first, steps[i].beforeShown) << steps[i].what;
    EXPECT_EQ(seen[i].second, steps[i].afterShown) << steps[i].what;
  }
}

TEST_F(ReportDialogTest, CloseEscAndTheCloseBoxEndWithOneAndStoreThePlacement) {
  struct Way {
    const char* what;
    std::function<void(HWND)> end;
  };
  const std::vector<Way> ways = {
      {"Close button", [](HWND dialog) { standin::clickButton(dialog, IDC_CORRUPTION_CLOSE); }},
      {"Esc key",
       [](HWND dialog) {
         HWND focus = GetFocus();
         PostMessageW(focus != nullptr ? focus : dialog, WM_KEYDOWN, VK_ESCAPE, 0);
       }},
      {"close box", [](HWND dialog) { PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };

  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    pluginConfig().document = nullptr;
    corruptionDialogPlacement().known = false;
    SIZE size{};
    const INT_PTR result = openReport([&](HWND dialog) -> std::optional<INT_PTR> {
      // Where the user left it, in the host's client coordinates.
      POINT origin{40, 30};
      ClientToScreen(host_, &origin);
      const RECT r = outerRect(dialog);
      size = {r.right - r.left, r.bottom - r.top};
      SetWindowPos(dialog, nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      way.end(dialog);
      return std::nullopt;
    });

    EXPECT_EQ(result, 1);
    const json stored = json::array({40, 30, 40 + size.cx, 30 + size.cy});
    ASSERT_TRUE(pluginConfig().document.is_object()) << pluginConfig().document.dump();
    EXPECT_EQ(pluginConfig().document["Corruption dialog placement"], stored);
    EXPECT_EQ(corruptionDialogPlacement().rect, (Rect{40, 30, 40 + size.cx, 30 + size.cy}));
    EXPECT_TRUE(corruptionDialogPlacement().known);
    EXPECT_TRUE(openedLinks.empty());
  }
}

class SendReportTest : public ReportDialogTest {
 protected:
  void SetUp() override {
    ReportDialogTest::SetUp();
    setReportCompressor(&compressor_);
  }

  // Presses the button and gives the dialog result; the button itself must end the dialog.
  INT_PTR press(int button) {
    return openReport([button](HWND dialog) -> std::optional<INT_PTR> {
      standin::clickButton(dialog, button);
      return std::nullopt;
    });
  }

  InjectedCompressor compressor_{FakeCabinet::api()};
};

// The report as its receiver reads it: the version, both orders and both trees, each tree
// unwrapped from the fake compression and parsed.
void expectReport(const std::string& report) {
  const auto lines = reportLines(report);
  ASSERT_TRUE(lines.has_value()) << report;
  ASSERT_EQ(lines->size(), 5u) << report;
  EXPECT_EQ((*lines)[0], "Version: 1.0.0.0");
  EXPECT_EQ((*lines)[1], "Old Order: 3");
  EXPECT_EQ((*lines)[2], "New Order: 5");
  for (int i : {3, 4}) {
    const std::string root = afterPrefix((*lines)[i], i == 3 ? "Old Root: " : "New Root: ");
    const auto bytes = base64Decode(root);
    ASSERT_TRUE(bytes.has_value()) << root;
    ASSERT_GE(bytes->size(), 7u);
    EXPECT_EQ(bytes->substr(0, 6), "MSZIP<");
    EXPECT_EQ(bytes->back(), '>');
    const std::string compact = bytes->substr(6, bytes->size() - 7);
    const json tree = json::parse(compact, nullptr, false);
    ASSERT_FALSE(tree.is_discarded()) << compact;
    EXPECT_EQ(compact, tree.dump()) << "compact JSON, nothing between the tokens";
    std::string why;
    EXPECT_TRUE(reporttest::onlyPlaceholders(tree, why)) << why;
    if (i == 3) {
      EXPECT_EQ(tree, expectedBeforeDocument());
    }
  }
}

TEST_F(SendReportTest, GitHubIssueOpensTheNewIssueLinkEndsWithZeroAndStoresNothing) {
  EXPECT_EQ(press(IDC_CORRUPTION_SEND_GITHUB), 0);

  EXPECT_TRUE(pluginConfig().document.is_null());
  EXPECT_FALSE(corruptionDialogPlacement().known);
  ASSERT_EQ(openedLinks.size(), 1u);
  const std::wstring prefix = std::wstring(reportRepositoryAddress.begin(), reportRepositoryAddress.end()) +
                              L"/issues/new?title=Tree%20Corruption%20Report&body=";
  const std::wstring& link = openedLinks[0];
  ASSERT_EQ(link.compare(0, prefix.size(), prefix), 0) << toUtf8(link);
  const auto body = percentDecode(link.substr(prefix.size()));
  ASSERT_TRUE(body.has_value()) << "only unreserved characters and escapes: " << toUtf8(link);

  const std::string head =
      "### Description\r\nThe tree structure appears corrupted.\r\n\r\n### Compressed Data\r\n```\r\n";
  const std::string tail = "\r\n```";
  ASSERT_GT(body->size(), head.size() + tail.size());
  EXPECT_EQ(body->substr(0, head.size()), head);
  EXPECT_EQ(body->substr(body->size() - tail.size()), tail);
  expectReport(body->substr(head.size(), body->size() - head.size() - tail.size()));
  EXPECT_EQ(FakeCabinet::closed, FakeCabinet::created);
}

TEST_F(SendReportTest, SendEmailOpensTheMailLinkEndsWithZeroAndStoresNothing) {
  EXPECT_EQ(press(IDC_CORRUPTION_SEND_EMAIL), 0);

  EXPECT_TRUE(pluginConfig().document.is_null());
  EXPECT_FALSE(corruptionDialogPlacement().known);
  ASSERT_EQ(openedLinks.size(), 1u);
  const std::wstring prefix = L"mailto:" +
                              std::wstring(reportEmailAddress.begin(), reportEmailAddress.end()) +
                              L"?subject=Tree%20Corruption%20Report&body=";
  const std::wstring& link = openedLinks[0];
  ASSERT_EQ(link.compare(0, prefix.size(), prefix), 0) << toUtf8(link);
  const auto body = percentDecode(link.substr(prefix.size()));
  ASSERT_TRUE(body.has_value()) << "only unreserved characters and escapes: " << toUtf8(link);
  expectReport(*body);
  EXPECT_EQ(FakeCabinet::closed, FakeCabinet::created);
}

TEST_F(SendReportTest, ACompressionErrorIsShownOverTheDialogWhichStaysOpen) {
  struct Case {
    bool createSucceeds;
    int button;
    const wchar_t* message;
  };
  const Case cases[] = {
      {false, IDC_CORRUPTION_SEND_GITHUB, L"Failed to create compressor"},
      {false, IDC_CORRUPTION_SEND_EMAIL, L"Failed to create compressor"},
      {true, IDC_CORRUPTION_SEND_GITHUB, L"Compression failed"},
      {true, IDC_CORRUPTION_SEND_EMAIL, L"Compression failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.message) + (c.button == IDC_CORRUPTION_SEND_GITHUB ? " / issue" : " / mail"));
    FakeCabinet::reset();
    FakeCabinet::createSucceeds = c.createSucceeds;
    FakeCabinet::compressSucceeds = false;
    dialogs_.clear();
    dialogs_.answerMessageBox(IDOK);
    HWND opened = nullptr;
    bool stillOpen = false;
    const INT_PTR result = openReport([&](HWND dialog) -> std::optional<INT_PTR> {
      opened = dialog;
      fprintf(stderr, "before: window %d visible %d\n", IsWindow(dialog), IsWindowVisible(dialog));
      standin::clickButton(dialog, c.button);
      fprintf(stderr, "after: window %d visible %d\n", IsWindow(dialog), IsWindowVisible(dialog));
      stillOpen = IsWindowVisible(dialog) != FALSE;
      standin::clickButton(dialog, IDC_CORRUPTION_CLOSE);
      return std::nullopt;
    });

    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, 1) << "closed afterwards as usual";
    EXPECT_TRUE(openedLinks.empty());
    ASSERT_EQ(dialogs_.messageBoxes().size(), 1u);
    const standin::MessageBoxRecord& box = dialogs_.messageBoxes()[0];
    EXPECT_EQ(box.text, c.message);
    EXPECT_EQ(box.caption, L"CORRUPT TREE !!!");
    EXPECT_EQ(box.icon, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(box.buttons, static_cast<UINT>(MB_OK));
    EXPECT_EQ(box.owner, opened);
    EXPECT_EQ(FakeCabinet::closed, FakeCabinet::created);
  }
}

// Wine's Cabinet.dll has no Compression API, so there the report carries the plain JSON.
TEST_F(ReportDialogTest, WithoutTheCompressionApiTheLinkCarriesThePlainJson) {
  HMODULE cabinet = LoadLibraryW(L"Cabinet.dll");
  const bool hasApi = cabinet != nullptr && GetProcAddress(cabinet, "CreateCompressor") != nullptr &&
                      GetProcAddress(cabinet, "Compress") != nullptr &&
                      GetProcAddress(cabinet, "CloseCompressor") != nullptr;
  if (cabinet != nullptr) FreeLibrary(cabinet);
  if (hasApi) GTEST_SKIP() << "this system's Cabinet.dll compresses";

  const INT_PTR result = openReport([](HWND dialog) -> std::optional<INT_PTR> {
    standin::clickButton(dialog, IDC_CORRUPTION_SEND_EMAIL);
    return std::nullopt;
  });

  EXPECT_EQ(result, 0);
  ASSERT_EQ(openedLinks.size(), 1u);
  const std::wstring& link = openedLinks[0];
  const auto body = percentDecode(link.substr(link.find(L"&body=") + 6));
  ASSERT_TRUE(body.has_value());
  const auto lines = reportLines(*body);
  ASSERT_TRUE(lines.has_value() && lines->size() == 5u) << *body;
  const auto oldRoot = base64Decode(afterPrefix((*lines)[3], "Old Root: "));
  ASSERT_TRUE(oldRoot.has_value());
  EXPECT_EQ(*oldRoot, expectedBeforeDocument().dump());
}

TEST_F(ReportDialogTest, ResizingWidensOnlyTheTreeBoxesAndTheHeightIsFixed) {
  constexpr int grow = 100;
  const int ids[] = {IDC_CORRUPTION_WARNING,    IDC_CORRUPTION_BEFORE_LINK, IDC_CORRUPTION_BEFORE_EDIT,
                     IDC_CORRUPTION_AFTER_LINK, IDC_CORRUPTION_AFTER_EDIT,  IDC_CORRUPTION_SEND_GITHUB,
                     IDC_CORRUPTION_SEND_EMAIL, IDC_CORRUPTION_CLOSE};
  std::vector<RECT> before, after;
  SIZE initial{};
  MINMAXINFO limits{};
  openReport([&](HWND dialog) -> std::optional<INT_PTR> {
    const RECT r = outerRect(dialog);
    initial = {r.right - r.left, r.bottom - r.top};
    for (int id : ids) before.push_back(outerRect(GetDlgItem(dialog, id)));
    SetWindowPos(dialog, nullptr, 0, 0, initial.cx + grow, initial.cy, SWP_NOMOVE | SWP_NOZORDER);
    for (int id : ids) after.push_back(outerRect(GetDlgItem(dialog, id)));
    limits.ptMaxTrackSize = {5000, 5000};
    SendMessageW(dialog, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    return 1;
  });

  ASSERT_EQ(after.size(), std::size(ids));
  for (std::size_t i = 0; i < std::size(ids); ++i) {
    SCOPED_TRACE(ids[i]);
    const bool stretches = ids[i] == IDC_CORRUPTION_BEFORE_EDIT || ids[i] == IDC_CORRUPTION_AFTER_EDIT;
    EXPECT_EQ(after[i].left, before[i].left);
    EXPECT_EQ(after[i].top, before[i].top);
    EXPECT_EQ(after[i].bottom, before[i].bottom);
    EXPECT_EQ(after[i].right, before[i].right + (stretches ? grow : 0));
  }
  EXPECT_EQ(limits.ptMinTrackSize.x, initial.cx);
  EXPECT_EQ(limits.ptMinTrackSize.y, initial.cy);
  EXPECT_EQ(limits.ptMaxTrackSize.y, initial.cy);
  EXPECT_EQ(limits.ptMaxTrackSize.x, 5000) << "the width may grow";
}

}  // namespace
}  // namespace quorvel
