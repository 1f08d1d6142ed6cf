// Which notifications the plugin acts on, told apart by the questions it then asks the editor.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/win32/command_ids.h"
#include "host/win32/shell/commands.h"
#include "host/win32/shell/notifications.h"
#include "host/win32/host_context.h"
#include "host/win32/npp_interface.h"
#include "host/win32/shell/plugin.h"
#include "model/tree.h"
#include "standin.h"

namespace quorvel {
namespace {

using standin::mainView;
using standin::secondView;

std::size_t countDirect(const std::vector<standin::DirectCall>& calls, unsigned int message) {
  std::size_t n = 0;
  for (const auto& call : calls) n += call.message == message ? 1 : 0;
  return n;
}

class DispatchTest : public standin::StandinTest {
 protected:
  std::size_t probes(int view) { return countDirect(host().directCalls(view), npp::SCI_SETSTATUS); }
};

// A closed document is handled (the plugin asks where the buffer still lives) only between
// NPPN_READY and NPPN_BEFORESHUTDOWN, and again after NPPN_CANCELSHUTDOWN.
struct SessionState {
  const char* name;
  bool ready;
  bool beforeShutdown;
  bool cancelShutdown;
  bool handled;
};

class FileClosedTest : public standin::StandinTest,
                       public testing::WithParamInterface<SessionState> {};

TEST_P(FileClosedTest, OnlyCountsWhileTheSessionRuns) {
  const SessionState& state = GetParam();
  loadPlugin(state.ready);
  // A background tab: its close sends FILEBEFORECLOSE and FILECLOSED and no activation.
  const auto buffer = host().openFile(settings().createDocument(L"a.txt"), mainView);
  host().openFile(settings().createDocument(L"b.txt"), mainView);
  if (state.beforeShutdown) host().beforeShutdown();
  if (state.cancelShutdown) host().cancelShutdown();
  host().clearRecords();
  host().close(buffer, mainView);
  ASSERT_EQ(host().notificationCodes(),
            (std::vector<unsigned int>{standin::editor::fileBeforeClose, npp::NPPN_FILECLOSED}));
  EXPECT_EQ(host().countHostCalls(npp::NPPM_GETPOSFROMBUFFERID), state.handled ? 1u : 0u);
}

const SessionState sessionStates[] = {
    {"BeforeReady", false, false, false, false},
    {"AfterReady", true, false, false, true},
    {"AfterBeforeShutdown", true, true, false, false},
    {"AfterCancelShutdown", true, true, true, true},
};

std::string stateName(const testing::TestParamInfo<SessionState>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Session, FileClosedTest, testing::ValuesIn(sessionStates), stateName);

// Host notifications count from the host window only, Scintilla ones from the two views only;
// NPPN_GLOBALMODIFIED is known by its code, its source field being a buffer.
TEST_F(DispatchTest, NotificationsFromOtherWindowsAreIgnored) {
  loadPlugin();
  const auto buffer = host().openFile(settings().createDocument(L"a.txt"), mainView);
  HWND stranger = host().dockContainer();
  HWND host_ = host().window();
  HWND view0 = host().view(mainView);
  HWND view1 = host().view(secondView);
  constexpr int none = -1;
  const struct {
    const char* name;
    void* source;
    unsigned int code;
    std::uintptr_t idFrom;
    bool handled;
    UINT firstHostCall;  // the dispatch's own first question, 0 when it asks none
    int probedView;      // the view the link is attached to, none when not attached
  } cases[] = {
      {"activation from the host", host_, npp::NPPN_BUFFERACTIVATED, buffer, true,
       npp::NPPM_GETCURRENTSCINTILLA, mainView},
      {"activation from a view", view0, npp::NPPN_BUFFERACTIVATED, buffer, false, 0, none},
      {"activation from another window", stranger, npp::NPPN_BUFFERACTIVATED, buffer, false, 0, none},
      {"activation from nowhere", nullptr, npp::NPPN_BUFFERACTIVATED, buffer, false, 0, none},
      {"update from the second view", view1, npp::SCN_UPDATEUI, 0, true, 0, secondView},
      {"update from the host", host_, npp::SCN_UPDATEUI, 0, false, 0, none},
      {"update from another window", stranger, npp::SCN_UPDATEUI, 0, false, 0, none},
      {"save point left in the main view", view0, npp::SCN_SAVEPOINTLEFT, 0, true, 0, mainView},
      {"save point reached in the second view", view1, npp::SCN_SAVEPOINTREACHED, 0, true, 0,
       secondView},
      {"modification in the main view", view0, npp::SCN_MODIFIED, 0, true, 0, mainView},
      {"zoom in the second view", view1, npp::SCN_ZOOM, 0, true, 0, secondView},
      {"unknown code from a view", view0, 2999, 0, false, 0, none},
      {"unknown code from the host", host_, 1999, buffer, false, 0, none},
      {"global modification of the shown buffer", reinterpret_cast<void*>(buffer),
       npp::NPPN_GLOBALMODIFIED, 0, true, npp::NPPM_GETCURRENTDOCINDEX, mainView},
      {"global modification of another buffer", reinterpret_cast<void*>(buffer + 1),
       npp::NPPN_GLOBALMODIFIED, 0, true, npp::NPPM_GETCURRENTDOCINDEX, none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host().clearRecords();
    host().notifyFrom(c.source, c.code, c.idFrom);
    if (!c.handled) {
      EXPECT_TRUE(host().hostCalls().empty());
      EXPECT_TRUE(host().directCalls(mainView).empty());
      EXPECT_TRUE(host().directCalls(secondView).empty());
      continue;
    }
    if (c.firstHostCall != 0) {
      ASSERT_FALSE(host().hostCalls().empty());
      EXPECT_EQ(host().hostCalls().front().message, c.firstHostCall);
    }
    for (const int view : {mainView, secondView}) {
      const auto& calls = host().directCalls(view);
      if (view == c.probedView) {
        ASSERT_FALSE(calls.empty()) << "view " << view;
        EXPECT_EQ(calls.front().message, npp::SCI_SETSTATUS) << "view " << view;
      } else {
        EXPECT_EQ(countDirect(calls, npp::SCI_SETSTATUS), 0u) << "view " << view;
      }
    }
  }
}

// A change of the host's theme re-themes the panel once it exists; a change of its language
// reads the language files again.
TEST_F(DispatchTest, ThemeAndLanguageChangesReachThePanelAndTheTexts) {
  loadPlugin();
  host().clearRecords();
  host().changeDarkMode(true);
  EXPECT_TRUE(host().themeRequests().empty()) << "no panel yet";

  host().runCommand(0);
  host().clearRecords();
  host().changeDarkMode(false);
  ASSERT_EQ(host().themeRequests().size(), 1u);
  EXPECT_EQ(host().themeRequests()[0].flags, static_cast<WPARAM>(npp::darkModeThemeOnChange));
  EXPECT_EQ(host().themeRequests()[0].window, host().panel());

  log().clear();
  host().changeNativeLanguage("turkish.xml");
  EXPECT_TRUE(log().contains(standin::LogCapture::logLine("Native Lang file name: [turkish.xml]")));
}

// An activation between NPPN_FILEBEFOREOPEN and NPPN_FILEOPENED (the editor sends one when the
// file takes the place of the lone clean untitled tab) is not handled; the activation after
// NPPN_FILEOPENED is, whichever way the file came in.
TEST_F(DispatchTest, ActivationWhileAFileOpensIsIgnored) {
  loadPlugin();
  for (const bool replacesUntitled : {true, false}) {
    SCOPED_TRACE(replacesUntitled);
    host().clearRecords();
    host().openFile(settings().createDocument(replacesUntitled ? L"a.txt" : L"b.txt"), mainView);
    std::vector<unsigned int> hostCodes;
    for (const auto& n : host().notifications()) {
      if (n.hwndFrom == host().window() && n.code != standin::editor::fileBeforeLoad) {
        hostCodes.push_back(n.code);
      }
    }
    const std::vector<unsigned int> replacing{npp::NPPN_FILEBEFOREOPEN, npp::NPPN_BUFFERACTIVATED,
                                              npp::NPPN_FILEOPENED, npp::NPPN_BUFFERACTIVATED};
    const std::vector<unsigned int> appending{npp::NPPN_FILEBEFOREOPEN, npp::NPPN_FILEOPENED,
                                              npp::NPPN_BUFFERACTIVATED};
    ASSERT_EQ(hostCodes, replacesUntitled ? replacing : appending);
    // Only the activation after NPPN_FILEOPENED attaches the link.
    EXPECT_EQ(probes(mainView), 1u);
  }
}

// The test program's own host bridge, pointed at the stand-in's windows, so that a command can
// make the editor notify while it runs (as a host message sent from a command can).
class BusyGuardTest : public standin::StandinTest {
 public:
  void SetUp() override {
    StandinTest::SetUp();
    onSetInfo(npp::NppData{host().window(), host().view(mainView), host().view(secondView)});
    // The flags as NPPN_READY leaves them.
    isBusy = false;
    fileOpening = false;
    shuttingDown = false;
    vData.pluginReady = false;
    buffer = host().addDocument(settings().createDocument(L"a.txt"), mainView);
    current = this;
  }
  void TearDown() override {
    current = nullptr;
    StandinTest::TearDown();
  }

  void activate() {
    const npp::SCNotification notification{host().window(), buffer, npp::NPPN_BUFFERACTIVATED};
    onNotification(&notification);
  }

  // Handled activations attach the link, which probes the main view.
  std::size_t probes() { return countDirect(host().directCalls(mainView), npp::SCI_SETSTATUS); }

  static BusyGuardTest* current;
  standin::BufferId buffer = 0;
  std::size_t probesDuringCommand = 0;
  bool busyDuringCommand = false;
};

BusyGuardTest* BusyGuardTest::current = nullptr;

TEST_F(BusyGuardTest, NotificationSentWhileACommandRunsIsDropped) {
  runMenuCommand([] {
    BusyGuardTest& test = *current;
    test.busyDuringCommand = isBusy;
    const std::size_t before = test.probes();
    test.activate();
    test.probesDuringCommand = test.probes() - before;
  });
  EXPECT_TRUE(busyDuringCommand);
  EXPECT_EQ(probesDuringCommand, 0u);
  EXPECT_FALSE(isBusy);

  host().clearRecords();
  activate();
  EXPECT_EQ(probes(), 1u);  // handled now
  EXPECT_FALSE(isBusy);
}

TEST_F(BusyGuardTest, GuardIsDownAgainWhenTheCommandThrows) {
  dialogs().answerMessageBox(IDOK);
  runMenuCommand([] { throw Scintilla::Failure(3); });
  EXPECT_FALSE(isBusy);
  ASSERT_EQ(dialogs().messageBoxes().size(), 1u);
  EXPECT_EQ(dialogs().messageBoxes()[0].text, L"Scintilla error; status code 3");
  EXPECT_EQ(dialogs().messageBoxes()[0].owner, host().window());
}

}  // namespace
}  // namespace quorvel
