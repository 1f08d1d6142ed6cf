// Who has the keyboard around the panel's menus: a right click opens the entry's document and
// leaves the keyboard in the panel; after one of the panel's own commands, and after the rename
// dialog, the tree has it with the node the command made or acted on selected, so that F2 right
// after Wrap in folder names the new folder.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "menu_capture.h"
#include "panel_folders_support.h"

namespace quorvel {
namespace {

using namespace paneltest;
using menutest::MenuCapture;
using standin::mainView;

constexpr int closeAllCommand = 40107;
constexpr int saveAllCommand = 40108;
constexpr int sortCommand = 40109;

class PanelMenuFocusTest : public PanelFoldersTest {
 public:
  using PanelFoldersTest::host;
  using PanelFoldersTest::itemAt;

  // A right click on the item's label as the mouse makes it; the menu that opens is closed again,
  // or the command chosen in it.
  bool rightClick(const std::string& line, std::optional<int> command = std::nullopt) {
    const HTREEITEM target = itemAt(line);
    RECT text{};
    std::memcpy(&text, &target, sizeof(target));
    SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&text));
    POINT screen{(text.left + text.right) / 2, (text.top + text.bottom) / 2};
    const LPARAM at = MAKELPARAM(screen.x, screen.y);
    ClientToScreen(tree, &screen);
    SetCursorPos(screen.x, screen.y);
    MenuCapture menu(host().panel(), command);
    PostMessageW(tree, WM_RBUTTONUP, 0, at);
    SendMessageW(tree, WM_RBUTTONDOWN, MK_RBUTTON, at);
    host().pumpMessages();
    return menu.shown();
  }

  std::string selectedLine() const { return selectedOutlineLine(tree); }

  // The user was typing in the editor before turning to the panel.
  void focusTheEditor() {
    SetFocus(host().view(mainView));
    ASSERT_EQ(GetFocus(), host().view(mainView));
  }

  // The next rename dialog gets this name and OK, or Cancel.
  void answerRename(const std::wstring& name, bool cancel = false) {
    dialogs().handleDialog([name, cancel](HWND dialog) -> std::optional<INT_PTR> {
      standin::setControlText(dialog, renameEditId, name);
      standin::clickButton(dialog, cancel ? IDCANCEL : IDOK);
      return std::nullopt;
    });
  }
};

TEST_F(PanelMenuFocusTest, ARightClickOpensTheEntryAndLeavesTheKeyboardInThePanel) {
  for (const char* line : {"e.txt #7", "  b.txt #2", "Empty #6"}) {
    SCOPED_TRACE(line);
    focusTheEditor();
    const auto before = host().currentBuffer();
    ASSERT_TRUE(rightClick(line));
    EXPECT_EQ(selectedLine(), line);
    if (line[0] != 'E') {
      const std::string name = std::string(line).substr(std::string(line).find_first_not_of(' '), 5);
      EXPECT_EQ(host().currentBuffer(), host().findBuffer(paths[name]));
    } else {
      EXPECT_EQ(host().currentBuffer(), before) << "a folder opens nothing";
    }
    EXPECT_EQ(GetFocus(), tree);
  }
}

TEST_F(PanelMenuFocusTest, F2RightAfterWrapInFolderRenamesTheNewFolder) {
  focusTheEditor();
  ASSERT_TRUE(rightClick("e.txt #7", wrapCommand));
  host().pumpMessages();
  EXPECT_EQ(selectedLine(), "New Folder #7");
  ASSERT_EQ(GetFocus(), tree) << "F2 would not reach the tree";

  answerRename(L"Named");
  typeKey(host(), VK_F2);
  EXPECT_EQ(dialogs().dialogs().size(), 1u) << "no rename dialog";
  EXPECT_EQ(shown().back(), "  e.txt #8");
  EXPECT_EQ(selectedLine(), "Named #7");
  EXPECT_EQ(GetFocus(), tree) << "the dialog's end left the keyboard elsewhere";
  EXPECT_TRUE(host().keysDown(mainView).empty());
}

struct CommandCase {
  const char* name;
  const char* clicked;
  std::optional<int> command;
  std::function<void(PanelMenuFocusTest&)> answer;  // the dialog's answer, when one opens
  const char* selected;                              // afterwards
};

class PanelMenuCommandFocusTest : public PanelMenuFocusTest,
                                  public ::testing::WithParamInterface<CommandCase> {};

TEST_P(PanelMenuCommandFocusTest, TheTreeHasTheKeyboardWithTheNodeActedOnSelected) {
  const CommandCase& c = GetParam();
  if (c.answer) c.answer(*this);
  focusTheEditor();
  ASSERT_TRUE(rightClick(c.clicked, c.command));
  host().pumpMessages();
  EXPECT_EQ(selectedLine(), c.selected);
  EXPECT_EQ(GetFocus(), tree);
}

const CommandCase commandCases[] = {
    {"Wrap", "e.txt #7", wrapCommand, nullptr, "New Folder #7"},
    {"Unwrap", "  Sub #3", unwrapCommand, nullptr, "a.txt #0"},
    {"RenameOk", "  Sub #3", renameCommand, [](PanelMenuFocusTest& t) { t.answerRename(L"Inner"); }, "  Inner #3"},
    {"RenameCancelled", "  Sub #3", renameCommand,
     [](PanelMenuFocusTest& t) { t.answerRename(L"ignored", true); }, "  Sub #3"},
    {"SortByName", "Group #1", sortCommand, nullptr, "Group #1"},
    {"SaveAllInFolder", "Group #1", saveAllCommand, nullptr, "Group #1"},
    {"CloseAllInFolder", "Group #1", closeAllCommand, nullptr, "Group #1"},
};

INSTANTIATE_TEST_SUITE_P(Commands, PanelMenuCommandFocusTest, ::testing::ValuesIn(commandCases),
                         [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel
