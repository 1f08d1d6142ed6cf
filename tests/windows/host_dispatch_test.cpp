// Which notifications the plugin acts on, told apart by the questions it then asks the editor.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/win32/commands.h"
#include "host/win32/host_context.h"
#include "host/win32/npp_interface.h"
#include "host/win32/plugin.h"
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
TEST_F(DispatchTest, FileClosedOnlyCountsWhileTheSessionRuns) {
  const struct {
    const char* name;
    bool ready;
    bool beforeShutdown;
    bool cancelShutdown;
    bool handled;
  } cases[] = {
      {"before NPPN_READY", false, false, false, false},
      {"after NPPN_READY", true, false, false, true},
      {"after NPPN_BEFORESHUTDOWN", true, true, false, false},
      {"after NPPN_CANCELSHUTDOWN", true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    loadPlugin(c.ready);
    const auto buffer = host().openFile(settings().createDocument(L"a.txt"), mainView);
    if (c.beforeShutdown) host().beforeShutdown();
    if (c.cancelShutdown) host().cancelShutdown();
    host().clearRecords();
    host().close(buffer, mainView);
    ASSERT_EQ(host().notificationCodes().front(), npp::NPPN_FILECLOSED);
    EXPECT_EQ(host().countHostCalls(npp::NPPM_GETPOSFROMBUFFERID), c.handled ? 1u : 0u);
    ASSERT_TRUE(host().unload());
  }
}

// Host notifications count from the host window only, Scintilla ones from the two views only;
// NPPN_GLOBALMODIFIED is known by its code, its source field being a buffer.
TEST_F(DispatchTest, NotificationsFromOtherWindowsAreIgnored) {
  loadPlugin();
  const auto buffer = host().openFile(settings().createDocument(L"a.txt"), mainView);
  HWND stranger = host().dockContainer();
  HWND host_ = host().window();
  HWND view0 = host().view(mainView);
  HWND view1 = host().view(secondView);
  const struct {
    const char* name;
    void* source;
    unsigned int code;
    std::uintptr_t idFrom;
    std::size_t hostQuestions;  // NPPM_GETCURRENTSCINTILLA + NPPM_GETCURRENTDOCINDEX
    std::size_t mainProbes;
    std::size_t secondProbes;
  } cases[] = {
      {"activation from the host", host_, npp::NPPN_BUFFERACTIVATED, buffer, 1, 1, 0},
      {"activation from a view", view0, npp::NPPN_BUFFERACTIVATED, buffer, 0, 0, 0},
      {"activation from another window", stranger, npp::NPPN_BUFFERACTIVATED, buffer, 0, 0, 0},
      {"activation from nowhere", nullptr, npp::NPPN_BUFFERACTIVATED, buffer, 0, 0, 0},
      {"update from the second view", view1, npp::SCN_UPDATEUI, 0, 0, 0, 1},
      {"update from the host", host_, npp::SCN_UPDATEUI, 0, 0, 0, 0},
      {"update from another window", stranger, npp::SCN_UPDATEUI, 0, 0, 0, 0},
      {"save point from the main view", view0, npp::SCN_SAVEPOINTLEFT, 0, 0, 1, 0},
      {"unknown code from the host", host_, 1999, buffer, 0, 0, 0},
      {"global modification of the shown buffer", reinterpret_cast<void*>(buffer),
       npp::NPPN_GLOBALMODIFIED, 0, 2, 1, 0},
      {"global modification of another buffer", reinterpret_cast<void*>(buffer + 1),
       npp::NPPN_GLOBALMODIFIED, 0, 2, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host().clearRecords();
    host().notifyFrom(c.source, c.code, c.idFrom);
    EXPECT_EQ(host().countHostCalls(npp::NPPM_GETCURRENTSCINTILLA) +
                  host().countHostCalls(npp::NPPM_GETCURRENTDOCINDEX),
              c.hostQuestions);
    EXPECT_EQ(probes(mainView), c.mainProbes);
    EXPECT_EQ(probes(secondView), c.secondProbes);
    if (c.hostQuestions == 0) {
      EXPECT_TRUE(host().hostCalls().empty());
    }
  }
}

// An activation between NPPN_FILEBEFOREOPEN and NPPN_FILEOPENED is not handled; NPPN_FILEOPENED
// then is, and later activations are again.
TEST_F(DispatchTest, ActivationWhileAFileOpensIsIgnored) {
  loadPlugin();
  for (const bool activationInside : {true, false}) {
    SCOPED_TRACE(activationInside);
    host().clearRecords();
    host().openFile(settings().createDocument(activationInside ? L"a.txt" : L"b.txt"), mainView,
                    activationInside);
    const auto codes = host().notificationCodes();
    ASSERT_EQ(codes.size(), 3u);
    EXPECT_EQ(codes[1], activationInside ? npp::NPPN_BUFFERACTIVATED : npp::NPPN_FILEOPENED);
    // NPPN_FILEOPENED asks for the current view once; a handled activation asks again.
    EXPECT_EQ(host().countHostCalls(npp::NPPM_GETCURRENTSCINTILLA), activationInside ? 1u : 2u);
    EXPECT_EQ(probes(mainView), activationInside ? 0u : 1u);
  }
}

// The test program's own host bridge, pointed at the stand-in's windows, so that a command can
// make the editor notify while it runs.
class BusyGuardTest : public standin::StandinTest {
 public:
  void SetUp() override {
    StandinTest::SetUp();
    onProcessAttach(GetModuleHandleW(nullptr));
    vData.pluginReady = false;
    onSetInfo(npp::NppData{host().window(), host().view(mainView), host().view(secondView)});
    shuttingDown = false;  // as after NPPN_READY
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

  standin::Host& editor() { return host(); }

  static BusyGuardTest* current;
  standin::BufferId buffer = 0;
  std::size_t questionsDuringCommand = 0;
  bool busyDuringCommand = false;
};

BusyGuardTest* BusyGuardTest::current = nullptr;

TEST_F(BusyGuardTest, NotificationSentWhileACommandRunsIsDropped) {
  runMenuCommand([] {
    BusyGuardTest& test = *current;
    test.busyDuringCommand = isBusy;
    const std::size_t before = test.editor().countHostCalls(npp::NPPM_GETCURRENTSCINTILLA);
    test.activate();
    test.questionsDuringCommand =
        test.editor().countHostCalls(npp::NPPM_GETCURRENTSCINTILLA) - before;
  });
  EXPECT_TRUE(busyDuringCommand);
  EXPECT_EQ(questionsDuringCommand, 0u);
  EXPECT_FALSE(isBusy);

  host().clearRecords();
  activate();
  EXPECT_EQ(host().countHostCalls(npp::NPPM_GETCURRENTSCINTILLA), 1u);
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
