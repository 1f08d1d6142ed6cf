// The two send actions of the report dialog: the links they hand on, recorded here instead of
// reaching a browser or mail program, and a compression error told to the user.
#include "diagnostics/report_settings.h"
#include "report_dialog_fixture.h"

#include <functional>

namespace quorvel::reporttest {
namespace {

class SendReportTest : public ReportDialogTest {
 protected:
  // The base SetUp goes first because it resets the fake's counters and switches before the
  // compressor built on them is put in place.
  void SetUp() override {
    ReportDialogTest::SetUp();
    setReportCompressor(&compressor_);
  }

  // Presses the button and gives the dialog result; the button itself must end the dialog,
  // which gives the host window its input back.
  INT_PTR press(int button) {
    // Returning no value leaves the ending to the button. The host's state is read right after the
    // click, inside the script, since the host would be enabled again after the dialog in any
    // case.
    return openReport([this, button](HWND dialog) -> std::optional<INT_PTR> {
      standin::clickButton(dialog, button);
      hostEnabledAfterPress_ = IsWindowEnabled(host_) != FALSE;
      return std::nullopt;
    });
  }

  // Starts as false, so a script that never ran fails the expectation.
  bool hostEnabledAfterPress_ = false;

  // Handed on by address. The base TearDown takes the pointer back before this member is
  // destroyed, so the two must keep that order.
  InjectedCompressor compressor_{FakeCabinet::api()};
};

// The report as its receiver reads it: the version, both orders and both trees, each tree
// unwrapped from the fake compression and parsed.
void expectReport(const std::string& report) {
  // Gives no value when a line lacks the empty line after it, so the blank lines are checked along
  // with the content. A failed ASSERT in this helper leaves only the helper, and the calling test
  // goes on.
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
    // Seven is the six characters of "MSZIP<" plus the closing ">". A shorter value would make the
    // size computed below wrap around.
    ASSERT_GE(bytes->size(), 7u);
    EXPECT_EQ(bytes->substr(0, 6), "MSZIP<");
    EXPECT_EQ(bytes->back(), '>');
    // For "MSZIP<{}>", nine bytes long, this takes two bytes from position 6, which is "{}".
    const std::string compact = bytes->substr(6, bytes->size() - 7);
    const json tree = json::parse(compact, nullptr, false);
    ASSERT_FALSE(tree.is_discarded()) << compact;
    // dump() without arguments writes no whitespace and puts the keys in sorted order, so the
    // comparison fixes the order of the members too.
    EXPECT_EQ(compact, tree.dump()) << "compact JSON, nothing between the tokens";
    std::string why;
    EXPECT_TRUE(reporttest::onlyPlaceholders(tree, why)) << why;
    // Only the old tree is compared as a whole. The new one is checked for compact form and
    // placeholders.
    if (i == 3) {
      EXPECT_EQ(tree, expectedBeforeDocument());
    }
  }
}

TEST_F(SendReportTest, GitHubIssueOpensTheNewIssueLinkEndsWithZeroAndStoresNothing) {
  EXPECT_EQ(press(IDC_CORRUPTION_SEND_GITHUB), 0);
  EXPECT_TRUE(hostEnabledAfterPress_);

  // SetUp set the document to null, so it still being null shows that sending wrote no placement,
  // unlike closing the dialog.
  EXPECT_TRUE(pluginConfig().document.is_null());
  EXPECT_FALSE(corruptionDialogPlacement().known);
  ASSERT_EQ(openedLinks.size(), 1u);
  const std::wstring prefix =
      std::wstring(reportRepositoryAddress.begin(), reportRepositoryAddress.end()) +
      L"/issues/new?title=Tree%20Corruption%20Report&body=";
  const std::wstring& link = openedLinks[0];
  ASSERT_EQ(link.compare(0, prefix.size(), prefix), 0) << toUtf8(link);
  const auto body = percentDecode(link.substr(prefix.size()));
  ASSERT_TRUE(body.has_value()) << "only unreserved characters and escapes: " << toUtf8(link);

  const std::string head =
      "### Description\r\nThe tree structure appears corrupted.\r\n\r\n### Compressed "
      "Data\r\n```\r\n";
  const std::string tail = "\r\n```";
  // Strictly greater, so that something lies between head and tail and the length subtraction
  // below cannot wrap around.
  ASSERT_GT(body->size(), head.size() + tail.size());
  EXPECT_EQ(body->substr(0, head.size()), head);
  EXPECT_EQ(body->substr(body->size() - tail.size()), tail);
  expectReport(body->substr(head.size(), body->size() - head.size() - tail.size()));
  // Equal counts mean that each compressor handle created for the two trees was closed again.
  EXPECT_EQ(FakeCabinet::closed, FakeCabinet::created);
}

TEST_F(SendReportTest, SendEmailOpensTheMailLinkEndsWithZeroAndStoresNothing) {
  EXPECT_EQ(press(IDC_CORRUPTION_SEND_EMAIL), 0);
  EXPECT_TRUE(hostEnabledAfterPress_);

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
  // The mail carries the report alone, without the heading and code fence of the issue, so the
  // whole body is checked.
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
    SCOPED_TRACE(toUtf8(c.message) +
                 (c.button == IDC_CORRUPTION_SEND_GITHUB ? " / issue" : " / mail"));
    // reset() turns both switches back on, so it has to come before they are set for this case.
    FakeCabinet::reset();
    FakeCabinet::createSucceeds = c.createSucceeds;
    // Off in every case. Where creation fails as well, compression is not reached, and the
    // expected message names the earlier step.
    FakeCabinet::compressSucceeds = false;
    dialogs_.clear();
    // The answer is queued beforehand because the message box opens during the click inside the
    // script.
    dialogs_.answerMessageBox(IDOK);
    HWND opened = nullptr;
    bool stillOpen = false;
    const INT_PTR result = openReport([&](HWND dialog) -> std::optional<INT_PTR> {
      opened = dialog;
      standin::clickButton(dialog, c.button);
      // Ending the dialog gives the host window back its input; a dialog still open keeps it.
      stillOpen = IsWindow(dialog) && !IsWindowEnabled(host_);
      // Sending has failed and left the dialog open, so the script closes it by the normal button,
      // which gives the result 1 expected below.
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
    // When creation fails both counts are 0. When compression fails this shows that the handle is
    // closed on the error path too.
    EXPECT_EQ(FakeCabinet::closed, FakeCabinet::created);
  }
}

// Wine's Cabinet.dll has no Compression API, so there the report carries the plain JSON.
TEST_F(ReportDialogTest, WithoutTheCompressionApiTheLinkCarriesThePlainJson) {
  if (systemHasCompressionApi()) GTEST_SKIP() << "this system's Cabinet.dll compresses";

  const INT_PTR result = openReport([](HWND dialog) -> std::optional<INT_PTR> {
    standin::clickButton(dialog, IDC_CORRUPTION_SEND_EMAIL);
    return std::nullopt;
  });

  EXPECT_EQ(result, 0);
  ASSERT_EQ(openedLinks.size(), 1u);
  const std::wstring& link = openedLinks[0];
  // Six is the length of "&body=", so the text starts right after it.
  const auto body = percentDecode(link.substr(link.find(L"&body=") + 6));
  ASSERT_TRUE(body.has_value());
  const auto lines = reportLines(*body);
  ASSERT_TRUE(lines.has_value() && lines->size() == 5u) << *body;
  const auto oldRoot = base64Decode(afterPrefix((*lines)[3], "Old Root: "));
  ASSERT_TRUE(oldRoot.has_value());
  // Compared as bytes rather than as parsed JSON, so the tree must arrive compact and with no
  // compression around it.
  EXPECT_EQ(*oldRoot, expectedBeforeDocument().dump());
}

}  // namespace
}  // namespace quorvel::reporttest
