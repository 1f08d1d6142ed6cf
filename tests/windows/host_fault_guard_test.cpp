// The fault guard of the panel's dialog procedure: a test dialog stands in for the panel, its
// procedure goes through the same guard, and its message handler fails in each way it can.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "host/win32/fault_guard.h"
#include "host/win32/host_context.h"
#include "standin.h"

// The outer frame, compiled apart with structured-exception support (host/win32/seh).
extern "C" int quorvelRunInStructuredFrame(long long (*body)(void* context), void* context,
                                           long long* result);

namespace quorvel {
namespace {

enum class Fault { standardError, scintillaFailure, otherValue, accessViolation };

constexpr UINT faultMessage = WM_APP + 1;
constexpr UINT pingMessage = WM_APP + 2;

Fault currentFault = Fault::standardError;
int handlerRuns = 0;
int pings = 0;
INT_PTR lastAnswer = -1;

INT_PTR CALLBACK faultyPanelProc(HWND, UINT message, WPARAM, LPARAM) {
  if (message == pingMessage) {
    ++pings;
    return TRUE;
  }
  if (message != faultMessage) return FALSE;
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
  return TRUE;
}

INT_PTR CALLBACK testPanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const INT_PTR answer = runGuardedDialogProc(&faultyPanelProc, window, message, wParam, lParam);
  if (message == faultMessage) lastAnswer = answer;
  return answer;
}

// A modeless dialog made from an in-memory template, like the panel's: style, extended style,
// no controls, position and size, then no menu, the default class and an empty title.
HWND createTestPanel() {
  alignas(DWORD) WORD resource[16] = {};
  const DWORD style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
  resource[0] = LOWORD(style);
  resource[1] = HIWORD(style);
  resource[7] = 200;  // cx
  resource[8] = 120;  // cy
  return CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                    reinterpret_cast<const DLGTEMPLATE*>(resource), nullptr,
                                    &testPanelProc, 0);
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

class FaultGuardTest : public testing::TestWithParam<Expected> {
 protected:
  void SetUp() override {
    handlerRuns = 0;
    pings = 0;
    lastAnswer = -1;
    panel_ = createTestPanel();
    ASSERT_NE(panel_, nullptr);
    // Installed after the panel exists, so that only the boxes go to the script.
    script_.emplace();
  }
  void TearDown() override {
    script_.reset();
    DestroyWindow(panel_);
  }

  HWND panel_ = nullptr;
  std::optional<standin::DialogScript> script_;
};

TEST_P(FaultGuardTest, ShowsItsBoxAnswersFalseAndLeavesThePanelWorking) {
  const Expected& expected = GetParam();
  currentFault = expected.fault;
  script_->answerMessageBox(IDOK);

  SendMessageW(panel_, faultMessage, 0, 0);

  EXPECT_EQ(lastAnswer, FALSE);
  EXPECT_EQ(handlerRuns, 1);
  ASSERT_EQ(script_->messageBoxes().size(), 1u);
  const standin::MessageBoxRecord& box = script_->messageBoxes()[0];
  EXPECT_EQ(box.text, expected.text);
  EXPECT_EQ(box.caption, expected.caption);
  EXPECT_EQ(box.icon, static_cast<UINT>(MB_ICONERROR));
  EXPECT_EQ(box.buttons, static_cast<UINT>(MB_OK));
  EXPECT_EQ(box.owner, panel_);

  // The panel stays open and its procedure keeps answering, the same fault included.
  EXPECT_TRUE(IsWindow(panel_));
  SendMessageW(panel_, pingMessage, 0, 0);
  EXPECT_EQ(pings, 1);
  script_->answerMessageBox(IDOK);
  SendMessageW(panel_, faultMessage, 0, 0);
  EXPECT_EQ(lastAnswer, FALSE);
  EXPECT_EQ(script_->messageBoxes().size(), 2u);
  EXPECT_EQ(script_->unscripted(), 0);
  EXPECT_TRUE(IsWindowVisible(panel_));
}

std::string faultName(const testing::TestParamInfo<Expected>& info) {
  static const char* const names[] = {"StandardError", "ScintillaFailure", "OtherValue",
                                      "AccessViolation"};
  return names[static_cast<int>(info.param.fault)];
}

INSTANTIATE_TEST_SUITE_P(EachFault, FaultGuardTest, testing::ValuesIn(expectations), faultName);

TEST(FaultGuard, PassesTheProcedureAnswerThroughWhenNothingFails) {
  HWND panel = createTestPanel();
  ASSERT_NE(panel, nullptr);
  pings = 0;
  EXPECT_EQ(runGuardedDialogProc(&faultyPanelProc, panel, pingMessage, 0, 0), TRUE);
  EXPECT_EQ(runGuardedDialogProc(&faultyPanelProc, panel, WM_NULL, 0, 0), FALSE);
  EXPECT_EQ(pings, 1);
  DestroyWindow(panel);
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
