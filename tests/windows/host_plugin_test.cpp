// Quorvel.dll as the editor loads and drives it: the load sequence, the Plugins menu and the
// frame every command runs in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/win32/npp_interface.h"
#include "standin.h"

namespace quorvel {
namespace {

using standin::firstPluginCommandId;
using standin::mainView;
using standin::secondView;

class PluginLoadTest : public standin::StandinTest {};

// Hands a notification to the plugin from the next message loop that runs on this thread.
class NotifyLater {
 public:
  NotifyLater(standin::Host& host, unsigned int code, std::uintptr_t idFrom)
      : host_(host), code_(code), idFrom_(idFrom) {
    window_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    previous_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&procedure)));
    PostMessageW(window_, WM_APP, 0, 0);
  }
  ~NotifyLater() { DestroyWindow(window_); }
  NotifyLater(const NotifyLater&) = delete;
  NotifyLater& operator=(const NotifyLater&) = delete;

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<NotifyLater*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_APP) {
      self->host_.notify(self->code_, self->idFrom_);
      return 0;
    }
    return CallWindowProcW(self->previous_, window, message, wParam, lParam);
  }

  standin::Host& host_;
  unsigned int code_;
  std::uintptr_t idFrom_;
  HWND window_ = nullptr;
  WNDPROC previous_ = nullptr;
};

std::size_t countDirect(const std::vector<standin::DirectCall>& calls, unsigned int message) {
  std::size_t n = 0;
  for (const auto& call : calls) n += call.message == message ? 1 : 0;
  return n;
}

TEST_F(PluginLoadTest, LoadsAndBuildsThePluginsSubmenuOfSixCommands) {
  loadPlugin();

  EXPECT_EQ(host().pluginName(), L"Quorvel");
  EXPECT_EQ(host().isUnicode(), TRUE);
  EXPECT_EQ(host().messageProc(WM_USER, 0, 0), TRUE);
  ASSERT_EQ(host().commandCount(), 6);

  const wchar_t* labels[] = {L"Show Quorvel Panel",
                             L"Settings...",
                             L"Override ShortCuts",
                             L"Increase Plugin Font Size: 10 px",
                             L"Decrease Plugin Font Size: 10 px",
                             L"Help/About..."};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const npp::FuncItem& item = host().commands()[i];
    EXPECT_EQ(host().menuItemText(i), labels[i]);
    EXPECT_STREQ(item._itemName, labels[i]);
    EXPECT_NE(item._pFunc, nullptr);
    EXPECT_EQ(item._pShKey, nullptr);
    EXPECT_FALSE(item._init2Check);
    EXPECT_FALSE(host().menuItemChecked(i));
    // The host's ids are written back into the plugin's own table.
    EXPECT_EQ(item._cmdID, firstPluginCommandId + i);
    EXPECT_EQ(host().commandId(i), firstPluginCommandId + i);
  }

  // NPPN_READY: modification events for inserted and deleted text, and the link attached.
  EXPECT_EQ(host().scnModifiedFlags(), std::vector<LPARAM>{3});
  EXPECT_GE(countDirect(host().directCalls(mainView), npp::SCI_SETSTATUS), 1u);
}

// DllMain points the DLL's log at the debugger: the panel's first showing is logged there and
// not on the standard error stream.
TEST_F(PluginLoadTest, LogLinesOfTheDllGoToTheDebugger) {
  loadPlugin();
  host().runCommand(0);
  EXPECT_EQ(log().count(standin::LogCapture::logLine("Tree Panel Created")), 1u);
  EXPECT_EQ(streams().standardError().find("Tree Panel Created"), std::string::npos);
}

TEST_F(PluginLoadTest, ConfiguredOverrideAndFontSizeShowInTheMenu) {
  settings().writeConfigFile(
      R"({"*ConfigurationFor*": "Quorvel", "overrideShortcuts": true, "fontSize": 12})");
  loadPlugin();
  EXPECT_TRUE(host().commands()[2]._init2Check);
  EXPECT_TRUE(host().menuItemChecked(2));
  EXPECT_EQ(host().menuItemText(3), L"Increase Plugin Font Size: 12 px");
  EXPECT_EQ(host().menuItemText(4), L"Decrease Plugin Font Size: 12 px");
}

class PanelTabAtReadyTest : public standin::StandinTest,
                            public testing::WithParamInterface<bool> {};

TEST_P(PanelTabAtReadyTest, ReadyBringsThePanelTabForwardWhenItWasShowingAtShutdown) {
  const bool wasShowing = GetParam();
  settings().writeConfigFile(std::string(R"({"*ConfigurationFor*": "Quorvel", "QuorvelTabSelected": )") +
                             (wasShowing ? "true}" : "false}"));
  loadPlugin();
  std::vector<std::wstring> tabRequests;
  for (const auto& call : host().dockingCalls()) {
    if (call.message == npp::NPPM_DMMVIEWOTHERTAB) tabRequests.push_back(call.name);
  }
  EXPECT_EQ(tabRequests,
            wasShowing ? std::vector<std::wstring>{L"Quorvel"} : std::vector<std::wstring>{});
}

INSTANTIATE_TEST_SUITE_P(ShownOrNot, PanelTabAtReadyTest, testing::Bool());

TEST_F(PluginLoadTest, ShutdownRecordsThatThePanelWasNotShowing) {
  settings().writeConfigFile(R"({"*ConfigurationFor*": "Quorvel", "QuorvelTabSelected": true})");
  loadPlugin();
  host().shutdown();
  const std::string saved = settings().readFile(settings().configFile());
  EXPECT_NE(saved.find("\"QuorvelTabSelected\": false"), std::string::npos) << saved;
}

// Every command first asks which view is current and attaches the link to it.
TEST_F(PluginLoadTest, EveryCommandAttachesTheCurrentViewFirst) {
  allowUnscriptedDialogs();  // the settings and about dialogs are closed without an answer
  loadPlugin();
  for (const int view : {mainView, secondView}) {
    // The editor opens into the current view; b reaches the second view by a move.
    const auto buffer =
        host().openFile(settings().createDocument(view == mainView ? L"a.txt" : L"b.txt"));
    if (view == secondView) {
      ASSERT_TRUE(host().moveToOtherView(buffer, mainView));
    }
    ASSERT_EQ(host().currentView(), view);
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(testing::Message() << "view " << view << " command " << i);
      host().clearRecords();
      host().runCommand(i);
      ASSERT_FALSE(host().hostCalls().empty());
      EXPECT_EQ(host().hostCalls().front().message, npp::NPPM_GETCURRENTSCINTILLA);
      ASSERT_FALSE(host().directCalls(view).empty());
      EXPECT_EQ(host().directCalls(view).front().message, npp::SCI_SETSTATUS);
      EXPECT_EQ(countDirect(host().directCalls(1 - view), npp::SCI_SETSTATUS), 0u);
    }
  }
}

// A status an earlier failing call left in the view (the editor's own calls leave theirs too)
// is overwritten by each command's probe, so it fails neither the command nor a notification.
TEST_F(PluginLoadTest, StaleStatusInTheViewFailsNeitherACommandNorANotification) {
  loadPlugin();
  const auto a = host().openFile(settings().createDocument(L"a.txt"), mainView);
  const auto b = host().openFile(settings().createDocument(L"b.txt"), mainView);
  for (const int stale : {1, 2, 3, 1001}) {
    SCOPED_TRACE(stale);
    host().leaveViewStatus(mainView, stale);
    host().runCommand(3);  // the font step: a command that opens no window of its own
    EXPECT_EQ(host().viewStatus(mainView), 0);
    host().leaveViewStatus(mainView, stale);
    // Each activation changes the tab, so the editor reports every one of them.
    host().activate(host().currentBuffer() == a ? b : a, mainView);
    EXPECT_EQ(host().viewStatus(mainView), 0);
  }
  EXPECT_TRUE(dialogs().messageBoxes().empty());
}

// The one Scintilla failure a probe can meet: a view that hands out no direct function (SCI_SETSTATUS
// itself never fails). The command ends in an error box owned by the editor instead of
// unwinding into the editor's own code, and the guard is down again afterwards.
TEST_F(PluginLoadTest, LinkWithoutDirectFunctionEndsTheCommandInAnErrorBox) {
  host().setDirectFunctionHandedOut(false);
  dialogs().answerMessageBox(IDOK);
  loadPlugin();  // NPPN_READY attaches the current view: the first box
  const auto buffer = host().openFile(settings().createDocument(L"a.txt"), mainView);
  dialogs().clear();
  dialogs().answerMessageBox(IDOK);
  dialogs().answerMessageBox(IDOK);
  host().runCommand(1);

  ASSERT_EQ(dialogs().messageBoxes().size(), 1u);
  const standin::MessageBoxRecord& box = dialogs().messageBoxes()[0];
  EXPECT_EQ(box.text, L"Scintilla error; status code 1");
  EXPECT_EQ(box.caption, L"Quorvel \u2013 Error");
  EXPECT_EQ(box.icon, static_cast<UINT>(MB_ICONERROR));
  EXPECT_EQ(box.owner, host().window());

  // b comes to the front first, so that the activation of a below is a real one.
  dialogs().answerMessageBox(IDOK);
  dialogs().answerMessageBox(IDOK);
  host().openFile(settings().createDocument(L"b.txt"));
  dialogs().clear();
  dialogs().answerMessageBox(IDOK);
  host().clearRecords();
  host().activate(buffer, mainView);  // handled, so it meets the missing function as well
  EXPECT_EQ(dialogs().messageBoxes().size(), 1u);
  EXPECT_TRUE(host().directCalls(mainView).empty());
}

// While a command's modal window is open, the editor's notifications find isBusy set and are
// lost; once the command has returned they are handled again.
TEST_F(PluginLoadTest, NotificationDuringAModalCommandIsDropped) {
  host().setDirectFunctionHandedOut(false);  // the command's modal window: the error box
  dialogs().answerMessageBox(IDOK);
  loadPlugin();
  const auto buffer = host().openFile(settings().createDocument(L"a.txt"), mainView);
  dialogs().clear();
  dialogs().answerMessageBox(IDOK);
  dialogs().answerMessageBox(IDOK);

  // Posted before the command runs, so the modal loop of the box delivers it before the
  // script's timer answers the box.
  NotifyLater later(host(), npp::NPPN_BUFFERACTIVATED, buffer);
  host().clearRecords();
  host().runCommand(5);

  EXPECT_EQ(host().notificationCodes(), std::vector<unsigned int>{npp::NPPN_BUFFERACTIVATED});
  // The command's own box only; the activation would have met the missing function too.
  EXPECT_EQ(dialogs().messageBoxes().size(), 1u);

  host().notify(npp::NPPN_BUFFERACTIVATED, buffer);
  EXPECT_EQ(dialogs().messageBoxes().size(), 2u);
}

}  // namespace
}  // namespace quorvel
