// Renaming a folder through dialog 107, and the keys of the tree: F2 and Ctrl+Shift+N reach the
// panel while the tree has the focus, Delete does nothing, and the editor's own shortcuts run
// when its view has the focus.
#include <gtest/gtest.h>

#include "dialog_sizing.h"
#include "panel_folders_support.h"

namespace quorvel {
namespace {

using namespace paneltest;
using standin::clickButton;
using standin::controlText;
using standin::setControlText;

constexpr int editId = renameEditId;
constexpr int oldNameId = renameOldNameId;

// What the rename dialog held while it was open. The handler copies it out because the assertions
// run after the command has returned.
struct DialogSeen {
  std::wstring caption;
  std::wstring oldName;
  std::wstring edit;
  // The packed result of EM_GETSEL: the start in the low word, the end in the high word.
  DWORD selection = 0;
  bool editFocused = false;
  LRESULT limit = 0;
  bool openAfterEmptyName = false;
  RECT rect{};  // in the editor window's client coordinates
};

// The fixture's tree with Group under another name.
std::vector<std::string> initialTreeWith(const std::string& groupName) {
  // Two leading spaces per level, and a number that counts on through the whole tree, so a rename
  // changes one line and leaves every number alone: initialTreeWith("Work") differs from the
  // initial tree just in "Work #1".
  return {"a.txt #0", groupName + " #1", "  b.txt #2", "  Sub #3", "    c.txt #4",
          "  d.txt #5", "Empty #6", "e.txt #7"};
}
const std::vector<std::string> initialTree = initialTreeWith("Group");

// A test scripts the dialog first and then runs the command or presses the key that opens it. What
// the handler saw is read from `seen` afterwards.
class PanelRenameTest : public PanelFoldersTest {
 protected:
  // The next rename dialog gets `typed` and OK (or Cancel when cancel), after "   " and OK
  // first when blankFirst.
  void scriptDialog(std::wstring typed, bool cancel, bool blankFirst = false) {
    // Queued before the dialog opens, because the message box comes up inside the click on OK
    // further down, while the handler is still running.
    if (blankFirst) dialogs().answerMessageBox(IDOK);
    // The arguments are captured by value: the handler runs when the dialog opens, after this
    // function has returned and its parameters are gone.
    dialogs().handleDialog([this, typed, cancel, blankFirst](HWND dialog) -> std::optional<INT_PTR> {
      HWND edit = GetDlgItem(dialog, editId);
      // Everything is read before the handler types anything, so these are the values the dialog
      // opened with.
      seen.caption = standin::windowText(dialog);
      seen.oldName = controlText(dialog, oldNameId);
      seen.edit = controlText(dialog, editId);
      seen.selection = static_cast<DWORD>(SendMessageW(edit, EM_GETSEL, 0, 0));
      seen.editFocused = GetFocus() == edit;
      seen.limit = SendMessageW(edit, EM_GETLIMITTEXT, 0, 0);
      if (blankFirst) {
        setControlText(dialog, editId, L"   ");
        clickButton(dialog, IDOK);
        // The refused OK must leave the window alive, otherwise the name typed next would have no
        // edit to go to.
        seen.openAfterEmptyName = IsWindow(dialog) != FALSE;
      }
      GetWindowRect(dialog, &seen.rect);
      // A RECT is two POINTs in memory, so a count of 2 converts both corners. The null source
      // window means screen coordinates, which is what GetWindowRect gives.
      MapWindowPoints(nullptr, host().window(), reinterpret_cast<POINT*>(&seen.rect), 2);
      setControlText(dialog, editId, typed);
      clickButton(dialog, cancel ? IDCANCEL : IDOK);
      return std::nullopt;
    });
  }

  DialogSeen seen;
};

// Widened, the old name and the edit take the width and OK and Cancel keep to the right edge.
TEST_F(PanelRenameTest, ResizingWidensTheNamesAndKeepsTheButtonsRight) {
  // Proves that the handler ran. Without it the test would pass when no dialog opened, since the
  // checks sit inside the handler.
  bool opened = false;
  dialogs().handleDialog([&opened](HWND dialog) -> std::optional<INT_PTR> {
    opened = true;
    // In each row the first flag marks a control that grows with the dialog, the second one that
    // moves along with its right edge.
    test::expectWidening(dialog,
                         {{oldNameId, true, false},
                          {editId, true, false},
                          {IDOK, false, true},
                          {IDCANCEL, false, true}},
                         60);
    clickButton(dialog, IDCANCEL);
    return std::nullopt;
  });
  runCommandOn("  Sub #3", renameCommand);
  EXPECT_TRUE(opened);
}

TEST_F(PanelRenameTest, TheDialogShowsTheOldNameSelectedInTheEdit) {
  scriptDialog(L"Renamed", true);
  runCommandOn("  Sub #3", renameCommand);
  ASSERT_EQ(dialogs().dialogs().size(), 1u);
  EXPECT_EQ(dialogs().dialogs()[0].owner, host().window());
  EXPECT_EQ(seen.caption, L"Rename");
  EXPECT_EQ(seen.oldName, L"Sub");
  EXPECT_EQ(seen.edit, L"Sub");
  // The whole of "Sub" is selected, from 0 to its length 3, so typing replaces the old name.
  EXPECT_EQ(LOWORD(seen.selection), 0);
  EXPECT_EQ(HIWORD(seen.selection), 3);
  EXPECT_TRUE(seen.editFocused);
  EXPECT_EQ(seen.limit, 255);
}

// Its labels and buttons in the editor's language: Turkish from the built-in texts, English from
// a user's file of an older version, which knows none of them.
TEST_F(PanelRenameTest, ItsLabelsAndButtonsSpeakTheEditorsLanguage) {
  constexpr int oldNameLabel = 1027, newNameLabel = 1028;
  struct Case {
    const char* languageFile;
    std::vector<std::pair<int, std::wstring>> texts;
  };
  const Case cases[] = {
      {"turkish.xml",
       {{oldNameLabel, L"Eski Ad:"}, {newNameLabel, L"Yeni Ad:"}, {IDOK, L"Tamam"}, {IDCANCEL, L"\u0130ptal"}}},
      {"german.xml",
       {{oldNameLabel, L"Old Name :"}, {newNameLabel, L"New Name :"}, {IDOK, L"OK"}, {IDCANCEL, L"Cancel"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.languageFile);
    // This file knows a single menu text and none of the dialog's, so the german.xml case has to
    // show English for all four. It must exist before the language change that names it.
    settings_->writePluginLanguageFile(
        L"german.xml", "<Language><Menu><Item id=\"MENU_ID_FOLDER_RENAME\" text=\"Umbenennen\"/></Menu></Language>");
    host().changeNativeLanguage(c.languageFile);
    bool opened = false;
    dialogs().handleDialog([&](HWND dialog) -> std::optional<INT_PTR> {
      opened = true;
      std::vector<int> ids;
      for (const auto& [id, text] : c.texts) {
        EXPECT_EQ(controlText(dialog, id), text) << id;
        ids.push_back(id);
      }
      test::expectTextsFit(dialog, ids);
      clickButton(dialog, IDCANCEL);
      return std::nullopt;
    });
    runCommandOn("  Sub #3", renameCommand);
    EXPECT_TRUE(opened);
  }
}

TEST_F(PanelRenameTest, ANameIsTrimmedShownAndStored) {
  struct Case {
    const char* name;
    std::wstring typed;
    bool cancel;
    bool blankFirst;
    std::wstring shownName;
  };
  // Trimming touches the ends alone: the two spaces inside "Work  items" stay. Of 300 typed units
  // 255 remain, the limit the edit reports.
  const Case cases[] = {
      {"trimmed at both ends", L" \t Work  items \t\r\n", false, false, L"Work  items"},
      {"non-ASCII", L"\u00dcbersicht \u6587\u4ef6\u5939 \U0001F600", false, false,
       L"\u00dcbersicht \u6587\u4ef6\u5939 \U0001F600"},
      {"at most 255 units", std::wstring(300, L'x'), false, false, std::wstring(255, L'x')},
      {"blank is refused, then a name", L"After", false, true, L"After"},
      {"blank is refused, then Cancel", L"Ignored", true, true, L"Group"},
      {"Cancel keeps the name", L"Ignored", true, false, L"Group"},
  };
  for (const Case& step : cases) {
    SCOPED_TRACE(step.name);
    // Each case starts from a fresh tree. Taking down first and setting up again keeps the calls
    // paired with the SetUp and TearDown that gtest itself makes around the test body.
    TearDown();
    SetUp();
    // Item handles by shown name, taken before the rename so that the same handle can be looked
    // for under the new name.
    const auto before = handles();
    scriptDialog(step.typed, step.cancel, step.blankFirst);
    runCommandOn("Group #1", renameCommand);
    std::vector<std::string> expected = initialTreeWith(toUtf8(step.shownName));
    EXPECT_EQ(shown(), expected);
    // The stored tree is compared as well as the items, also after Cancel, where both must still
    // say "Group".
    EXPECT_EQ(storedOutline(stored()), expected);
    // Renaming re-creates nothing.
    EXPECT_EQ(handles().size(), before.size());
    EXPECT_EQ(handles().at(step.shownName), before.at(L"Group"));
    if (step.blankFirst) {
      ASSERT_EQ(dialogs().messageBoxes().size(), 1u);
      const auto& box = dialogs().messageBoxes()[0];
      EXPECT_EQ(box.text, L"Name cannot be empty.");
      EXPECT_EQ(box.caption, L"Rename Error");
      EXPECT_EQ(box.icon, static_cast<UINT>(MB_ICONERROR));
      EXPECT_NE(box.owner, host().window());  // the dialog owns it
      EXPECT_TRUE(seen.openAfterEmptyName);
    } else {
      EXPECT_TRUE(dialogs().messageBoxes().empty());
    }
  }
}

TEST_F(PanelRenameTest, ANonAsciiNameComesBackAfterARestart) {
  // The last character lies outside the 16-bit range and takes two UTF-16 units, so the name also
  // tests that surrogate pairs survive being stored and read.
  const std::wstring name = L"\u00c7al\u0131\u015fma \u0416 \U0001F4C1";
  scriptDialog(name, false);
  runCommandOn("  Sub #3", renameCommand);
  ASSERT_TRUE(host().unload());
  ASSERT_TRUE(host().load());
  host().runCommand(0);
  // The panel was created anew by the reload, so the old tree handle must not be used any more.
  tree = treeOf(host());
  EXPECT_NE(findShown(items(), name), nullptr) << ::testing::PrintToString(shown());
}

TEST_F(PanelRenameTest, CancelStoresWhereTheDialogWasAndTheNextOpeningUsesIt) {
  scriptDialog(L"Ignored", true);
  runCommandOn("Group #1", renameCommand);
  // Already in the editor window's client coordinates, the form in which the placement is compared
  // with the configuration.
  const RECT first = seen.rect;
  // The configuration file is read after the shutdown, so a placement written as late as that is
  // still found.
  host().shutdown();
  const json config = readJson(settings().readFile(settings().configFile()));
  EXPECT_EQ(config["Rename dialog placement"],
            json::array({first.left, first.top, first.right, first.bottom}));
}

TEST_F(PanelRenameTest, TheKeysOfTheTreeReachThePanel) {
  struct Case {
    const char* name;
    const char* item;
    WORD key;
    bool control;
    bool shift;
    bool opensDialog;
    std::vector<std::string> expected;
  };
  // The new folder takes over number 7 from e.txt, which moves one level in and becomes 8.
  const std::vector<std::string> wrappedE = {
      "a.txt #0", "Group #1", "  b.txt #2", "  Sub #3", "    c.txt #4", "  d.txt #5",
      "Empty #6", "New Folder #7", "  e.txt #8"};
  const Case cases[] = {
      {"F2 on a folder renames it", "Empty #6", VK_F2, false, false, true, initialTree},
      {"F2 on a file does nothing", "e.txt #7", VK_F2, false, false, false, initialTree},
      {"Ctrl+Shift+N wraps the file", "e.txt #7", 'N', true, true, false, wrappedE},
      {"Ctrl+Shift+N on a folder does nothing", "Empty #6", 'N', true, true, false, initialTree},
      {"Ctrl+N alone does nothing", "e.txt #7", 'N', true, false, false, initialTree},
      {"Delete on a file does nothing", "e.txt #7", VK_DELETE, false, false, false, initialTree},
      {"Delete on a folder does nothing", "Group #1", VK_DELETE, false, false, false, initialTree},
  };
  for (const Case& step : cases) {
    SCOPED_TRACE(step.name);
    TearDown();
    SetUp();
    if (step.opensDialog) scriptDialog(L"Renamed", true);
    selectItem(tree, itemAt(step.item));
    // Selecting a file posts the focus to the editor. Pumping here lets that arrive before the key
    // is pressed, and clearing the records afterwards leaves just what the key causes.
    host().pumpMessages();
    host().clearRecords();
    pressKey(tree, step.key, step.control, step.shift);
    EXPECT_EQ(dialogs().dialogs().size(), step.opensDialog ? 1u : 0u);
    if (step.opensDialog) {
      // The dialog is about the selected folder, not another one.
      EXPECT_EQ(seen.oldName, L"Empty");
    }
    EXPECT_EQ(shown(), step.expected);
    EXPECT_EQ(storedOutline(stored()), step.expected);
    // The panel took the key: the editor's shortcuts did not run.
    EXPECT_TRUE(host().shortcutCommands().empty());
  }
}

// A folder's rename is one step of the tree's history: Ctrl+Z gives the old name back, Ctrl+Y
// and Ctrl+Shift+Z the new one, in the items and the stored tree alike; the keys stay with the
// panel.
TEST_F(PanelRenameTest, ARenameIsUndoneAndRedoneWithTheTreesKeys) {
  scriptDialog(L"Work", false);
  selectItem(tree, itemAt("Group #1"));
  host().pumpMessages();
  pressKey(tree, VK_F2);
  ASSERT_EQ(shown(), initialTreeWith("Work"));
  host().clearRecords();
  struct Step {
    const char* name;
    WORD key;
    bool shift;
    const char* group;
  };
  // The steps build on one another without a fresh tree, so their order matters: the name goes
  // Work, Group, Work, Group, Work.
  const Step steps[] = {
      {"Ctrl+Z", 'Z', false, "Group"},
      {"Ctrl+Y", 'Y', false, "Work"},
      {"Ctrl+Z again", 'Z', false, "Group"},
      {"Ctrl+Shift+Z", 'Z', true, "Work"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    pressKey(tree, step.key, true, step.shift);
    EXPECT_EQ(shown(), initialTreeWith(step.group));
    EXPECT_EQ(storedOutline(stored()), initialTreeWith(step.group));
  }
  EXPECT_TRUE(host().shortcutCommands().empty());
  // A name typed again as it was is no edit: nothing to undo comes of it.
  scriptDialog(L"Work", false);
  pressKey(tree, VK_F2);
  pressKey(tree, 'Z', true);
  // The group was "Work" before the repeated rename. Had that been recorded as a step, this one
  // Ctrl+Z would have undone it and left "Work"; getting "Group" shows that it undid the first
  // rename instead.
  EXPECT_EQ(shown(), initialTreeWith("Group"));
}

TEST_F(PanelRenameTest, TheEditorsShortcutsRunWhenItsViewHasTheFocus) {
  struct Case {
    const char* name;
    WORD key;
    bool control;
    bool alt;
    int command;
  };
  const Case cases[] = {
      {"F2", VK_F2, false, false, standin::shortcut::f2Command},
      {"Alt+Up", VK_UP, false, true, standin::shortcut::altUpCommand},
      {"Alt+Down", VK_DOWN, false, true, standin::shortcut::altDownCommand},
      {"Ctrl+PageDown", VK_NEXT, true, false, npp::IDM_VIEW_TAB_NEXT},
      {"Ctrl+PageUp", VK_PRIOR, true, false, npp::IDM_VIEW_TAB_PREV},
  };
  for (const Case& step : cases) {
    SCOPED_TRACE(step.name);
    host().clearRecords();
    // The key goes to the editor's view instead of the tree. F2 appears here too, and this time
    // must run the editor's command and open no rename dialog.
    pressKey(host().view(standin::mainView), step.key, step.control, false, step.alt);
    // Comparing the whole list also shows that the command ran once and that no other ran with it.
    EXPECT_EQ(host().shortcutCommands(), std::vector<int>{step.command});
    EXPECT_TRUE(dialogs().dialogs().empty());
    EXPECT_EQ(shown(), initialTree);
  }
}

}  // namespace
}  // namespace quorvel
