// What each entry looks like in the panel: its icon in either theme, the mark of the second
// view, and its text, also for names too long to show whole.
#include <gtest/gtest.h>

#include "panel_test_support.h"

namespace quorvel {
namespace {

using namespace paneltest;
using standin::mainView;
using standin::secondView;

constexpr int panelCommand = 0;

struct ThemeCase {
  const char* name;
  bool dark;
  int plainIcon;
  int readOnlyIcon;
};

// Each TEST_P of this fixture runs once per ThemeCase, so a theme's icon numbers come from
// GetParam().
class PanelIconTest : public standin::StandinTest,
                      public ::testing::WithParamInterface<ThemeCase> {};

TEST_P(PanelIconTest, EachEntryShowsItsMarks) {
  const ThemeCase& theme = GetParam();
  const std::wstring plain = settings().createDocument(L"plain.txt");
  const std::wstring locked = settings().createDocument(L"locked.txt");
  const std::wstring beside = settings().createDocument(L"beside.txt");
  const std::wstring lockedBeside = settings().createDocument(L"locked beside.txt");
  const std::wstring backup = settings().root() + L"\\backup\\new 3@2024-01-01_000000";
  // Storage knows only the folder. The five documents come from the session file alone and are
  // expected after it.
  settings().writeStorageFile(
      storedRoot(json::array(), json::array({storedFolder("Folder", 0, json::array())})).dump());
  // The first list is the main view, the second the second view. The third value of an entry marks
  // it read-only.
  settings().writeSessionFile(sessionXml(
      {{plain}, {locked, L"", true}, {L"new 3", backup}},
      {{beside}, {lockedBeside, L"", true}}));
  // The editor has the session's documents open; their marks come from the session file.
  host().addDocument(plain, mainView);
  host().setReadOnly(host().addDocument(locked, mainView), true);
  host().setBackupPath(host().addDocument(L"new 3", mainView), backup);
  host().addDocument(beside, secondView);
  host().setReadOnly(host().addDocument(lockedBeside, secondView), true);  // the active one
  host().setDarkMode(theme.dark);
  loadPlugin();

  host().runCommand(panelCommand);

  const std::vector<ShownItem> items = shownItems(treeOf(host()));
  struct Expected {
    const wchar_t* text;
    int image;
    int stateImage;
  };
  // In tree order: the folder, the main view's entries, then the second view's. State image 7
  // marks the second view and 0 means no mark, whatever the icon is.
  const Expected expected[] = {
      {L"Folder", 1, 0},
      {L"plain.txt", theme.plainIcon, 0},
      {L"locked.txt", theme.readOnlyIcon, 0},
      {L"new 3", 4, 0},  // unsaved changes kept in a backup: either theme
      {L"beside.txt", theme.plainIcon, 7},
      {L"locked beside.txt", theme.readOnlyIcon, 7},
  };
  // An assertion, because the loop indexes expected[] by the number of items found.
  ASSERT_EQ(items.size(), std::size(expected));
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(toUtf8(expected[i].text));
    EXPECT_EQ(items[i].text, expected[i].text);
    EXPECT_EQ(items[i].image, expected[i].image);
    EXPECT_EQ(items[i].stateImage, expected[i].stateImage);
    // The item's number is its position here: 0 for Folder, 1 for plain.txt, up to 5 for the last
    // one.
    EXPECT_EQ(items[i].data, static_cast<LPARAM>(i));
  }
}

INSTANTIATE_TEST_SUITE_P(Panel, PanelIconTest,
                         ::testing::Values(ThemeCase{"Light", false, 2, 6},
                                           ThemeCase{"Dark", true, 3, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

class PanelLabelTest : public standin::StandinTest {};

TEST_F(PanelLabelTest, LongNamesAreCutCleanlyAndEveryEntryGetsItsItem) {
  const std::wstring smile = L"\U0001F600";  // two UTF-16 units
  struct Case {
    std::wstring name;
    std::wstring shown;
  };
  const std::wstring ellipsis = L"\u2026";
  // At most 255 units are shown. 255 letters stay whole, while 300 become 254 and the ellipsis. In
  // the third case a cut after 254 units would split the pair, so 253 and the ellipsis remain. In
  // the fourth, 252 + 2 = 254 keeps the pair and the ellipsis makes 255.
  const std::vector<Case> cases = {
      {L"short name", L"short name"},
      {std::wstring(255, L'a'), std::wstring(255, L'a')},
      {std::wstring(300, L'b'), std::wstring(254, L'b') + ellipsis},
      // The pair would straddle the cut: it goes whole, never half.
      {std::wstring(253, L'c') + smile + L"tail", std::wstring(253, L'c') + ellipsis},
      {std::wstring(252, L'd') + smile + L"tail", std::wstring(252, L'd') + smile + ellipsis},
      {L"\u00E7al\u0131\u015Fma " + smile, L"\u00E7al\u0131\u015Fma " + smile},
  };
  std::vector<SessionDocument> session;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Unsaved documents: their names are titles, with no file behind them.
    session.push_back({cases[i].name, settings().root() + L"\\backup\\" + std::to_wstring(i)});
    // The backup path is taken from the entry just pushed, so host and session name the same
    // backup.
    host().setBackupPath(host().addDocument(cases[i].name, mainView), session.back().backupPath);
  }
  settings().writeSessionFile(sessionXml(session));
  loadPlugin();

  host().runCommand(panelCommand);

  const std::vector<ShownItem> items = shownItems(treeOf(host()));
  ASSERT_EQ(items.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[i].text, cases[i].shown);
    // A shortened text must not disturb the item's number, which still equals the document's
    // position.
    EXPECT_EQ(items[i].data, static_cast<LPARAM>(i));
  }
}

TEST_F(PanelLabelTest, NameWithABackslashIsLoggedAndShownAllTheSame) {
  const std::wstring path = settings().createDocument(L"odd.txt");
  json file = storedFile(path, 0);
  // The stored name differs from the path's own file name, so the label checked below can only
  // come from storage. The literal holds a single backslash.
  file["name"] = "dir\\odd.txt";
  settings().writeStorageFile(storedRoot(json::array({file})).dump());
  settings().writeSessionFile(sessionXml({{path}}));
  host().addDocument(path, mainView);
  loadPlugin();

  host().runCommand(panelCommand);

  const std::vector<ShownItem> items = shownItems(treeOf(host()));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].text, L"dir\\odd.txt");
  EXPECT_TRUE(log().contains(standin::LogCapture::logLine("Invalid file name: [dir\\odd.txt]")));
}

}  // namespace
}  // namespace quorvel
