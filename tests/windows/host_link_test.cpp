// The direct link into Scintilla and the error it raises, against the stand-in's two views.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "host/win32/host_context.h"
#include "host/win32/shell/plugin.h"
#include "standin.h"

namespace quorvel {
namespace {

using standin::mainView;
using standin::secondView;

TEST(ScintillaFailure, TextNamesTheStatusInSevenCharactersAtMost) {
  const struct {
    int status;
    const char* text;
  } cases[] = {
      {2, "Scintilla error; status code 2"},
      {999, "Scintilla error; status code 999"},
      {1234567, "Scintilla error; status code 1234567"},
      {-123456, "Scintilla error; status code -123456"},
      {12345678, "Scintilla error; status code unknown"},
      {-1234567, "Scintilla error; status code unknown"},
      {INT_MIN, "Scintilla error; status code unknown"},
  };
  for (const auto& c : cases) {
    const Scintilla::Failure failure(c.status);
    EXPECT_STREQ(failure.what(), c.text) << c.status;
    EXPECT_EQ(failure.status(), c.status);
  }
}

TEST(ScintillaFailure, TextOutlivesTheExceptionAndIsCaughtAsStandardError) {
  const char* text = nullptr;
  try {
    throw Scintilla::Failure(7);
  } catch (const std::exception& error) {
    text = error.what();
  }
  EXPECT_STREQ(text, "Scintilla error; status code 7");
}

// The test program's own copy of the host bridge, pointed at the stand-in's windows.
class ScintillaLinkTest : public standin::StandinTest {
 protected:
  void SetUp() override {
    StandinTest::SetUp();
    onSetInfo(npp::NppData{host().window(), host().view(mainView), host().view(secondView)});
  }

  ScintillaLink& link() { return hostContext.link; }
};

TEST_F(ScintillaLinkTest, AttachProbesTheViewItIsGiven) {
  ASSERT_TRUE(link().hasFunction());
  link().attach(host().view(secondView));
  ASSERT_EQ(host().directCalls(secondView).size(), 1u);
  EXPECT_EQ(host().directCalls(secondView)[0].message, npp::SCI_SETSTATUS);
  EXPECT_EQ(host().directCalls(secondView)[0].wParam, 0u);
  EXPECT_TRUE(host().directCalls(mainView).empty());

  host().setViewCodePage(secondView, 936);
  EXPECT_EQ(link().call(npp::SCI_GETCODEPAGE), 936);
  EXPECT_EQ(host().directCalls(secondView).back().message, npp::SCI_GETCODEPAGE);
  EXPECT_TRUE(host().directCalls(mainView).empty());
}

// The status stays in the view until SCI_SETSTATUS overwrites it. A call reports whatever stands
// after it, so a status left by an earlier call (the editor's own included) comes back; the
// probe's SCI_SETSTATUS(0) clears it, so attaching never fails on it.
TEST_F(ScintillaLinkTest, CallsReportTheStandingStatusAndTheProbeClearsIt) {
  const struct {
    int status;
    bool throws;
  } cases[] = {{0, false}, {1, true}, {2, true}, {999, true}, {1000, false}, {1001, false},
               {-1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "status " << c.status);
    link().attach(host().view(mainView));
    host().leaveViewStatus(mainView, c.status);
    for (int repeat = 0; repeat < 2; ++repeat) {  // a success does not reset it
      try {
        link().call(npp::SCI_GETCODEPAGE);
        EXPECT_FALSE(c.throws);
      } catch (const Scintilla::Failure& failure) {
        EXPECT_TRUE(c.throws);
        EXPECT_EQ(failure.status(), c.status);
      }
      EXPECT_EQ(link().lastStatus(), c.status);
    }

    link().attach(host().view(mainView));
    EXPECT_EQ(link().lastStatus(), 0);
    EXPECT_EQ(host().viewStatus(mainView), 0);
    EXPECT_EQ(link().call(npp::SCI_GETCODEPAGE), 65001);
    EXPECT_EQ(link().lastStatus(), 0);
  }
}

// Each window has its own status: the probe of one view leaves the other's alone.
TEST_F(ScintillaLinkTest, ProbeClearsOnlyTheViewItAttaches) {
  host().leaveViewStatus(mainView, 2);
  host().leaveViewStatus(secondView, 3);
  link().attach(host().view(secondView));
  EXPECT_EQ(host().viewStatus(secondView), 0);
  EXPECT_EQ(host().viewStatus(mainView), 2);
  EXPECT_EQ(link().call(npp::SCI_GETCODEPAGE), 65001);
}

TEST_F(ScintillaLinkTest, NoDirectFunctionFailsWithStatusOne) {
  ScintillaLink unlinked;
  for (const bool probe : {true, false}) {
    try {
      if (probe) {
        unlinked.attach(host().view(mainView));
      } else {
        unlinked.call(npp::SCI_GETCODEPAGE);
      }
      ADD_FAILURE() << "no Scintilla::Failure";
    } catch (const Scintilla::Failure& failure) {
      EXPECT_EQ(failure.status(), 1);
      EXPECT_STREQ(failure.what(), "Scintilla error; status code 1");
    }
  }
  EXPECT_TRUE(host().directCalls(mainView).empty());
}

}  // namespace
}  // namespace quorvel
