// The fault guard of our procedures: a test dialog, a subclassed control and a window of our own
// class are registered through the same templates as the plugin's, and their message handler
// fails in each way it can.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>

#include "host/win32/fault_guard.h"
#include "host/win32/host_context.h"
#include "standin.h"

// The outer frame, compiled apart with structured-exception support (host/win32/seh).
extern "C" int quorvelRunInStructuredFrame(long long (*body)(void* context), void* context,
                                           long long* result);

namespace quorvel {
namespace {

enum class Fault { standardError, scintillaFailure, otherValue, accessViolation };
enum class Kind { dialog, subclass, window };

// The message that fails: one whose default handling answers the window text's length, so the
// test sees that a failed message still gets the answer the system would have given.
constexpr UINT faultMessage = WM_GETTEXTLENGTH;
constexpr UINT pingMessage = WM_APP + 2;
constexpr const wchar_t* windowTitle = L"guarded";
constexpr LRESULT titleLength = 7;

Fault currentFault = Fault::standardError;
int handlerRuns = 0;
int pings = 0;

// Only the test's own fault message fails, not the ones the system sends.
constexpr WPARAM faultMark = 0x5EED;

// The body every kind of procedure shares: true when it answered the message itself.
bool faultyBody(UINT message, WPARAM wParam) {
  if (message == pingMessage) {
    ++pings;
    return true;
  }
  if (message != faultMessage || wParam != faultMark) return false;
  ++handlerRuns;  // a change made before the fault, which nothing undoes
  switch (currentFault) {
    case Fault::standardError:
      throw std::out_of_range("vector::_M_range_check: __n (which is 3) >= this->size() (which is 3)");
    case Fault::scintillaFailure:
      throw Scintilla::Failure(2);
    case Fault::otherValue:
      throw 42;
    case Fault::accessViolation:
      *static_cast<volatile int*>(nullptr) = 1;
      break;
  }
  return true;
}

INT_PTR CALLBACK faultyDialogProc(HWND, UINT message, WPARAM wParam, LPARAM) {
  return faultyBody(message, wParam) ? TRUE : FALSE;
}

LRESULT CALLBACK faultySubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR, DWORD_PTR) {
  if (faultyBody(message, wParam)) return 1;
  return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK faultyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (faultyBody(message, wParam)) return 1;
  return DefWindowProcW(window, message, wParam, lParam);
}

// A modeless dialog made from an in-memory template, like the panel's: style, extended style,
// no controls, position and size, then no menu, the default class and an empty title.
HWND createGuardedTestDialog() {
  alignas(DWORD) WORD resource[16] = {};
  const DWORD style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
  resource[0] = LOWORD(style);
  resource[1] = HIWORD(style);
  resource[7] = 200;  // cx
  resource[8] = 120;  // cy
  HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                           reinterpret_cast<const DLGTEMPLATE*>(resource), nullptr,
                                           &guardedDialogProc<faultyDialogProc>, 0);
  if (dialog != nullptr) SetWindowTextW(dialog, windowTitle);
  return dialog;
}

HWND createGuardedTestSubclass() {
  HWND window = CreateWindowExW(0, L"STATIC", windowTitle, WS_POPUP | WS_VISIBLE, 0, 0, 100, 50,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (window != nullptr && !addGuardedSubclass<faultySubclassProc>(window, 1)) {
    DestroyWindow(window);
    return nullptr;
  }
  return window;
}

HWND createGuardedTestWindow() {
  static const ATOM windowClass = [] {
    WNDCLASSEXW description{};
    description.cbSize = sizeof description;
    description.lpfnWndProc = &guardedWindowProc<faultyWindowProc>;
    description.hInstance = GetModuleHandleW(nullptr);
    description.lpszClassName = L"QuorvelGuardedTestWindow";
    return RegisterClassExW(&description);
  }();
  if (windowClass == 0) return nullptr;
  return CreateWindowExW(0, L"QuorvelGuardedTestWindow", windowTitle, WS_POPUP | WS_VISIBLE, 0, 0,
                         100, 50, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

HWND createGuarded(Kind kind) {
  switch (kind) {
    case Kind::dialog: return createGuardedTestDialog();
    case Kind::subclass: return createGuardedTestSubclass();
    case Kind::window: return createGuardedTestWindow();
  }
  return nullptr;
}

struct Expected {
  Fault fault;
  const wchar_t* text;
  const wchar_t* caption;
};

const Expected expectations[] = {
    {Fault::standardError,
     L"vector::_M_range_check: __n (which is 3) >= this->size() (which is 3)",
     L"Quorvel \u2013 Error"},
    {Fault::scintillaFailure, L"Scintilla error; status code 2", L"Quorvel \u2013 Error"},
    {Fault::otherValue, L"Quorvel encountered an internal error.", L"Quorvel \u2013 Error"},
    {Fault::accessViolation,
     L"Quorvel hit a fatal error (access violation) and was disabled.\n\nPlease restart Notepad++.",
     L"Quorvel \u2013 Fatal Error"},
};

using Case = std::tuple<Kind, Expected>;

class FaultGuardTest : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    handlerRuns = 0;
    pings = 0;
    window_ = createGuarded(std::get<0>(GetParam()));
    ASSERT_NE(window_, nullptr);
    // Installed after the window exists, so that only the boxes go to the script.
    script_.emplace();
  }
  void TearDown() override {
    script_.reset();
    DestroyWindow(window_);
  }

  HWND window_ = nullptr;
  std::optional<standin::DialogScript> script_;
};

TEST_P(FaultGuardTest, ShowsItsBoxGivesTheDefaultAnswerAndLeavesTheWindowWorking) {
  const Expected& expected = std::get<1>(GetParam());
  currentFault = expected.fault;
  script_->answerMessageBox(IDOK);

  EXPECT_EQ(SendMessageW(window_, faultMessage, faultMark, 0), titleLength);

  EXPECT_EQ(handlerRuns, 1);
  ASSERT_EQ(script_->messageBoxes().size(), 1u);
  const standin::MessageBoxRecord& box = script_->messageBoxes()[0];
  EXPECT_EQ(box.text, expected.text);
  EXPECT_EQ(box.caption, expected.caption);
  EXPECT_EQ(box.icon, static_cast<UINT>(MB_ICONERROR));
  EXPECT_EQ(box.buttons, static_cast<UINT>(MB_OK));
  EXPECT_EQ(box.owner, window_);

  // The window stays open and its procedure keeps answering, the same fault included.
  EXPECT_TRUE(IsWindow(window_));
  SendMessageW(window_, pingMessage, 0, 0);
  EXPECT_EQ(pings, 1);
  script_->answerMessageBox(IDOK);
  EXPECT_EQ(SendMessageW(window_, faultMessage, faultMark, 0), titleLength);
  EXPECT_EQ(script_->messageBoxes().size(), 2u);
  EXPECT_EQ(script_->unscripted(), 0);
  EXPECT_TRUE(IsWindowVisible(window_));
}

std::string caseName(const testing::TestParamInfo<Case>& info) {
  static const char* const kinds[] = {"Dialog", "Subclass", "Window"};
  static const char* const faults[] = {"StandardError", "ScintillaFailure", "OtherValue",
                                       "AccessViolation"};
  return std::string(kinds[static_cast<int>(std::get<0>(info.param))]) +
         faults[static_cast<int>(std::get<1>(info.param).fault)];
}

INSTANTIATE_TEST_SUITE_P(EachKindAndFault, FaultGuardTest,
                         testing::Combine(testing::Values(Kind::dialog, Kind::subclass, Kind::window),
                                          testing::ValuesIn(expectations)),
                         caseName);

TEST(FaultGuard, PassesTheProcedureAnswerThroughWhenNothingFails) {
  HWND dialog = createGuardedTestDialog();
  ASSERT_NE(dialog, nullptr);
  pings = 0;
  EXPECT_EQ(guardedDialogProc<faultyDialogProc>(dialog, pingMessage, 0, 0), TRUE);
  EXPECT_EQ(guardedDialogProc<faultyDialogProc>(dialog, WM_NULL, 0, 0), FALSE);
  EXPECT_EQ(pings, 1);
  DestroyWindow(dialog);
  HWND window = createGuardedTestWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(SendMessageW(window, pingMessage, 0, 0), 1);
  EXPECT_EQ(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0), titleLength);
  DestroyWindow(window);
}

// The frame on its own: a body that returns hands its result through, a real access violation
// is caught and reported, and the result is left alone.
TEST(StructuredFrame, PassesAResultThroughAndCatchesAnAccessViolation) {
  long long result = 0;
  EXPECT_EQ(quorvelRunInStructuredFrame([](void* context) -> long long {
              return *static_cast<long long*>(context) + 1;
            }, &result, &result), 0);
  EXPECT_EQ(result, 1);

  result = 7;
  EXPECT_EQ(quorvelRunInStructuredFrame([](void*) -> long long {
              return *static_cast<volatile int*>(nullptr);
            }, nullptr, &result), 1);
  EXPECT_EQ(result, 7);
}

}  // namespace
}  // namespace quorvel
