// The corruption report dialog as the user meets it: opened over the host window with a report,
// its texts, the two links that hide and show the trees, the ways to close it, and its size.
#include "dialog_sizing.h"
#include "report_dialog_fixture.h"

#include <algorithm>
#include <functional>

namespace quorvel::reporttest {
namespace {

// The script runs while the dialog is open, so it copies everything into locals that the checks
// read once the dialog is gone. The 1 it returns is the dialog result expected below.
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
    bothBoxesShown =
        isShown(dialog, IDC_CORRUPTION_BEFORE_EDIT) && isShown(dialog, IDC_CORRUPTION_AFTER_EDIT);
    dialogRect = outerRect(dialog);
    // GetClientRect answers in client coordinates, while outerRect gives screen coordinates.
    // Mapping the rectangle's two corner points to the screen makes the centres comparable.
    GetClientRect(host_, &hostClient);
    MapWindowPoints(host_, nullptr, reinterpret_cast<POINT*>(&hostClient), 2);
    return 1;
  });

  EXPECT_EQ(result, 1);
  EXPECT_EQ(caption, L"CORRUPT TREE !!!");
  // A search backwards from position 0 can match only at the start, so a result of 0 means the
  // text begins with this sentence.
  EXPECT_EQ(warning.rfind(L"Something went wrong while updating the folder tree. You can send a "
                          L"quick report to help fix this issue.\n",
                          0),
            0u)
      << toUtf8(warning);
  EXPECT_NE(warning.find(L"\n\t\t\t  \nYou can either create a GitHub issue"), std::wstring::npos);
  // The window text of a link control keeps its anchor markup, so the tags belong to the expected
  // text.
  EXPECT_EQ(beforeLink, L"<a>Before Tree</a>");
  EXPECT_EQ(afterLink, L"<a>After Tree</a>");
  EXPECT_EQ(github, L"GitHub Issue");
  EXPECT_EQ(email, L"Send Email");
  EXPECT_EQ(close, L"Close");
  EXPECT_TRUE(bothBoxesShown);

  // Halving whole pixels drops a remainder, for example (101 + 400) / 2 gives 250, so the centres
  // may differ by one pixel.
  const long dialogCentreX = (dialogRect.left + dialogRect.right) / 2;
  const long dialogCentreY = (dialogRect.top + dialogRect.bottom) / 2;
  EXPECT_NEAR(dialogCentreX, (hostClient.left + hostClient.right) / 2, 1);
  EXPECT_NEAR(dialogCentreY, (hostClient.top + hostClient.bottom) / 2, 1);

  // SetUp empties the record, so one entry means one request during this opening, and its window
  // must be the dialog itself rather than one of its controls.
  ASSERT_EQ(themeRequests.size(), 1u);
  EXPECT_EQ(themeRequests[0].flags, npp::darkModeThemeAtCreation);
  EXPECT_EQ(themeRequests[0].window, reinterpret_cast<LPARAM>(opened));
}

TEST_F(ReportDialogTest, TreeBoxesShowOnlyPlaceholdersOneMemberPerLine) {
  std::wstring before, after;
  LRESULT beforeLines = 0, afterLines = 0;
  openReport([&](HWND dialog) -> std::optional<INT_PTR> {
    before = itemText(dialog, IDC_CORRUPTION_BEFORE_EDIT);
    after = itemText(dialog, IDC_CORRUPTION_AFTER_EDIT);
    // The edit control counts lines as it displays them, wrapped ones included. Comparing this
    // with the line feeds in the text therefore also shows that no member is wrapped onto a second
    // line.
    beforeLines = SendDlgItemMessageW(dialog, IDC_CORRUPTION_BEFORE_EDIT, EM_GETLINECOUNT, 0, 0);
    afterLines = SendDlgItemMessageW(dialog, IDC_CORRUPTION_AFTER_EDIT, EM_GETLINECOUNT, 0, 0);
    return 1;
  });
  // The boxes show the tree a member a line, not as one long line.
  EXPECT_EQ(beforeLines, std::count(before.begin(), before.end(), L'\n') + 1);
  // n line feeds separate n + 1 lines, hence the added one.
  EXPECT_EQ(afterLines, std::count(after.begin(), after.end(), L'\n') + 1);
  // An empty box would pass both comparisons above, with no line feed and a line count of 1, so a
  // real number of lines is required too.
  EXPECT_GT(beforeLines, 10);

  for (const std::wstring* box : {&before, &after}) {
    const std::string text = toUtf8(*box);
    SCOPED_TRACE(text);
    // Each of these occurs in a name, path or backup path that userTree puts into the tree: the
    // folder, the user, three documents, the drive and the backup's date.
    for (const char* secret : {"Private", "alice", "salary", "todo", "notes", "C:", "2024"}) {
      EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    }
    // Checks that each line feed follows a carriage return. The test for at > 0 comes first
    // because at - 1 would wrap around for a line feed at the very start.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
      ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "a bare line feed at " << at;
    }
    EXPECT_EQ(text.find("\n "), std::string::npos) << "no line is indented";
    // The folder "Private" has order 1, so its name must come out as "xxx 1". Finding it right
    // after a line feed also shows that the member starts its own line.
    EXPECT_NE(text.find("\n\"name\": \"xxx 1\""), std::string::npos);
    // With exceptions turned off, bad JSON gives a discarded value, which the next line reports as
    // an ordinary failure.
    const json parsed = json::parse(text, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded());
    std::string why;
    EXPECT_TRUE(reporttest::onlyPlaceholders(parsed, why)) << why;
  }
  // userTree(3) lists order 3 before order 0 and the expected document lists 0 before 3, so this
  // equality also covers the sorting. The order of members inside an object does not affect it.
  EXPECT_EQ(json::parse(toUtf8(before)), expectedBeforeDocument());
  EXPECT_NE(before, after);
}

// All steps act on one open dialog, so each expected pair is the state left by every step up to
// then. Inserting, removing or moving a step changes what the later ones must expect.
TEST_F(ReportDialogTest, EachLinkHidesAndShowsItsOwnBox) {
  struct Step {
    const char* what;
    std::function<void(HWND)> act;
    bool beforeShown;
    bool afterShown;
  };
  // The id is captured by value because the returned function runs later, when this call's
  // parameter no longer exists. The click goes to the link control itself, so its own notification
  // to the dialog is exercised as well.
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
  // Sends the notification straight to the dialog, which allows codes and senders that a real
  // click on a link would not produce.
  auto notify = [](int id, int code) { return [=](HWND dialog) { notifyFrom(dialog, id, code); }; };
  // After the third step the Before box is hidden. The two After steps hide and show the other box
  // without touching it, and the sixth step brings it back. The last two must leave both boxes
  // shown.
  const std::vector<Step> steps = {
      {"click on Before Tree", clickLink(IDC_CORRUPTION_BEFORE_LINK), false, true},
      {"second click on Before Tree", clickLink(IDC_CORRUPTION_BEFORE_LINK), true, true},
      {"Enter on Before Tree", enterOnLink(IDC_CORRUPTION_BEFORE_LINK), false, true},
      {"NM_CLICK from After Tree", notify(IDC_CORRUPTION_AFTER_LINK, NM_CLICK), false, false},
      {"NM_RETURN from After Tree", notify(IDC_CORRUPTION_AFTER_LINK, NM_RETURN), false, true},
      {"NM_CLICK from Before Tree", notify(IDC_CORRUPTION_BEFORE_LINK, NM_CLICK), true, true},
      {"another notification from a link", notify(IDC_CORRUPTION_BEFORE_LINK, NM_DBLCLK), true,
       true},
      {"NM_CLICK from another control", notify(IDC_CORRUPTION_WARNING, NM_CLICK), true, true},
  };

  // States are gathered in the script and compared after the dialog has ended, since ASSERT macros
  // cannot be used in a lambda that returns a value.
  std::vector<std::pair<bool, bool>> seen;
  openReport([&](HWND dialog) -> std::optional<INT_PTR> {
    for (const Step& step : steps) {
      step.act(dialog);
      seen.emplace_back(isShown(dialog, IDC_CORRUPTION_BEFORE_EDIT),
                        isShown(dialog, IDC_CORRUPTION_AFTER_EDIT));
    }
    return 1;
  });

  // Must hold before the loop, which indexes both vectors with the same i.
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
         // The key is posted, not sent, so that it passes through the dialog's message loop, where
         // Esc is translated into a cancel command. GetFocus gives null when no window of this
         // thread has the focus, and the dialog then takes the key.
         HWND focus = GetFocus();
         PostMessageW(focus != nullptr ? focus : dialog, WM_KEYDOWN, VK_ESCAPE, 0);
       }},
      {"close box", [](HWND dialog) { PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };

  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    // Cleared for each way, so that a placement stored by the previous one cannot satisfy the
    // checks of the next.
    pluginConfig().document = nullptr;
    corruptionDialogPlacement().known = false;
    SIZE size{};
    const INT_PTR result = openReport([&](HWND dialog) -> std::optional<INT_PTR> {
      // Where the user left it, in the host's client coordinates.
      POINT origin{40, 30};
      // The placement is expected relative to the host's client area, while SetWindowPos takes
      // screen coordinates for the dialog.
      ClientToScreen(host_, &origin);
      const RECT r = outerRect(dialog);
      size = {r.right - r.left, r.bottom - r.top};
      // SWP_NOSIZE makes the two zeros meaningless, so the size measured above stays valid.
      SetWindowPos(dialog, nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      way.end(dialog);
      return std::nullopt;
    });

    EXPECT_EQ(result, 1);
    // The order is left, top, right, bottom. A dialog of 500 by 400 would give [40, 30, 540, 430].
    const json stored = json::array({40, 30, 40 + size.cx, 30 + size.cy});
    ASSERT_TRUE(pluginConfig().document.is_object()) << pluginConfig().document.dump();
    EXPECT_EQ(pluginConfig().document["Corruption dialog placement"], stored);
    EXPECT_EQ(corruptionDialogPlacement().rect, (Rect{40, 30, 40 + size.cx, 30 + size.cy}));
    EXPECT_TRUE(corruptionDialogPlacement().known);
    EXPECT_TRUE(openedLinks.empty());
  }
}

TEST_F(ReportDialogTest, ResizingWidensOnlyTheTreeBoxesAndTheHeightIsFixed) {
  // The size checks sit inside the script, so this flag confirms that they were reached.
  bool opened = false;
  openReport([&](HWND dialog) -> std::optional<INT_PTR> {
    opened = true;
    // The warning, links and buttons are listed beside the two edit boxes, so the check covers the
    // controls that must keep their width as well as those that must grow.
    test::expectWidening(dialog,
                         {{IDC_CORRUPTION_WARNING, false, false},
                          {IDC_CORRUPTION_BEFORE_LINK, false, false},
                          {IDC_CORRUPTION_BEFORE_EDIT, true, false},
                          {IDC_CORRUPTION_AFTER_LINK, false, false},
                          {IDC_CORRUPTION_AFTER_EDIT, true, false},
                          {IDC_CORRUPTION_SEND_GITHUB, false, false},
                          {IDC_CORRUPTION_SEND_EMAIL, false, false},
                          {IDC_CORRUPTION_CLOSE, false, false}},
                         100);
    return 1;
  });
  EXPECT_TRUE(opened);
}

}  // namespace
}  // namespace quorvel::reporttest
