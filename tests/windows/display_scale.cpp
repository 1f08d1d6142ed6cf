/*
 * Runs a test case at a wanted DPI and checks that a dialog's controls are laid out whole. When
 * the process draws at another DPI, runsAtDpi writes the wanted one and starts the program again
 * with just the running case, whose exit code becomes the result here. An environment variable
 * marks that child, so it never starts a further one. The layout check compares rectangles in the
 * dialog's client coordinates.
 */
#include "display_scale.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdlib>
#include <optional>

#include "dialog_sizing.h"
#include "display_dpi.h"

namespace quorvel::test {
namespace {

constexpr const wchar_t* childMark = L"QUORVEL_DPI_CHILD";
// In milliseconds: four minutes.
constexpr DWORD childTimeout = 240'000;

// Gives the full name, such as DisplayScale/DisplayScaleTest.TheRenameDialogIsWhole/At144Dpi, so
// the filter picks one parameter's case.
std::wstring runningCaseName() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string(info->test_suite_name()) + "." + info->name();
  return std::wstring(name.begin(), name.end());
}

// Runs this program with only the running case; its exit code, or nothing when it did not end.
std::optional<DWORD> runCaseInChild() {
  wchar_t program[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::wstring commandLine = L"\"" + std::wstring(program) + L"\" --gtest_filter=" + runningCaseName();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  // The child inherits a copy of this environment. The mark is removed right after the start, or
  // the next case at another DPI would take this process for a child and fail.
  SetEnvironmentVariableW(childMark, L"1");
  const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &process);
  SetEnvironmentVariableW(childMark, nullptr);
  if (!started) return std::nullopt;
  std::optional<DWORD> code;
  if (WaitForSingleObject(process.hProcess, childTimeout) == WAIT_OBJECT_0) {
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    code = exitCode;
  } else {
    TerminateProcess(process.hProcess, 1);
    // Termination is asynchronous; waiting ensures the child is gone before the caller goes on.
    // The code stays empty.
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

}  // namespace

int screenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

bool runsAtDpi(int dpi) {
  if (screenDpi() == dpi) return true;
  // With no buffer the call returns the size needed, 2 for "1", and 0 when the variable is not
  // set.
  if (GetEnvironmentVariableW(childMark, nullptr, 0) != 0) {
    ADD_FAILURE() << "started for " << dpi << " DPI, the process draws at " << screenDpi();
    return false;
  }
  // The block ends the life of scale, and with it the changed setting, before the result is
  // judged.
  std::optional<DWORD> code;
  {
    const standin::LogPixelsWritten scale(dpi);
    if (!scale.written()) {
      ADD_FAILURE() << "LogPixels could not be written";
      return false;
    }
    code = runCaseInChild();
  }
  if (!code) {
    ADD_FAILURE() << "the case at " << dpi << " DPI did not start or did not end";
  } else {
    EXPECT_EQ(*code, 0u) << "the case failed at " << dpi << " DPI (its output is above)";
  }
  return false;
}

namespace {
// An up-down set beside its buddy covers the buddy's right border, as the common controls place it.
bool upDownOf(HWND upDown, HWND buddy) {
  wchar_t className[32] = {};
  GetClassNameW(upDown, className, 32);
  return lstrcmpiW(className, UPDOWN_CLASSW) == 0 &&
         reinterpret_cast<HWND>(SendMessageW(upDown, UDM_GETBUDDY, 0, 0)) == buddy;
}

}  // namespace

void pauseForShot() {
  const char* pause = std::getenv("QUORVEL_SHOT_PAUSE");
  if (pause == nullptr) return;
  // Text that is no number gives 0, so the loop ends at once.
  const ULONGLONG end = GetTickCount64() + std::strtoul(pause, nullptr, 10);
  while (GetTickCount64() < end) {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(10);
  }
}

RECT placeInParent(HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  // A RECT is converted as two points, its top left and bottom right corners.
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void expectWholeLayout(HWND dialog, const std::vector<int>& textIds) {
  RECT client{};
  GetClientRect(dialog, &client);
  std::vector<HWND> controls;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (IsWindowVisible(child)) controls.push_back(child);
  }
  // Without this, a dialog with no visible control would pass unchecked.
  ASSERT_FALSE(controls.empty());
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const RECT r = placeInParent(controls[i]);
    const int id = GetDlgCtrlID(controls[i]);
    SCOPED_TRACE("control " + std::to_string(id));
    EXPECT_GE(r.left, client.left);
    EXPECT_GE(r.top, client.top);
    EXPECT_LE(r.right, client.right);
    EXPECT_LE(r.bottom, client.bottom);
    // Starting at i + 1 compares each pair once.
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      if (upDownOf(controls[i], controls[j]) || upDownOf(controls[j], controls[i])) continue;
      const RECT other = placeInParent(controls[j]);
      RECT common{};
      // Rectangles that only touch do not intersect: one ending at x = 100 and one starting there
      // pass.
      EXPECT_FALSE(IntersectRect(&common, &r, &other))
          << "overlaps control " << GetDlgCtrlID(controls[j]) << ": (" << r.left << "," << r.top << ")-("
          << r.right << "," << r.bottom << ") and (" << other.left << "," << other.top << ")-(" << other.right
          << "," << other.bottom << ")";
    }
  }
  expectTextsFit(dialog, textIds);
}

}  // namespace quorvel::test
