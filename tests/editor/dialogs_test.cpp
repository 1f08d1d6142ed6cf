// The settings and about dialogs opened from the editor's Plugins menu: a font size and family
// taken with OK reach the settings file, the size also the panel's rows; the override box takes
// the next-tab command over at Apply, and the rows show the user's shortcuts; both dialogs take
// the editor's dark mode; the about dialog shows its version text, and its command link opens
// the files shipped beside the DLL, read-only, and puts them into the tree. With
// QUORVEL_SHOT_PAUSE set each dialog stays open that many milliseconds after it appears.
#include "scenario.h"

#include <commctrl.h>

#include <utility>

#include "host/win32/npp_interface.h"

namespace quorvel::editor {
namespace {

constexpr int settingsCommand = showQuorvelPanel + 1;
constexpr int aboutCommand = showQuorvelPanel + 5;
constexpr int nextTab = 44095;
constexpr int setReadOnly = 42028;
constexpr int familyCombo = 1008, overrideBox = 1009, applyButton = 3, shortcutList = 1026;
constexpr int aboutFilesLink = 1003;

std::wstring controlText(HWND dialog, int id) {
  wchar_t text[512] = {};
  SendMessageW(GetDlgItem(dialog, id), WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
  return text;
}

// One cell of a list view in the editor's process: the item record and its text buffer live there.
std::wstring remoteListText(const RunningEditor& editor, HWND list, int row, int column) {
  struct Request {
    LVITEMW item;
    wchar_t text[128];
  };
  RemoteBlock block(editor.process(), sizeof(Request));
  Request request{};
  request.item.iSubItem = column;
  request.item.pszText = reinterpret_cast<wchar_t*>(block.address(offsetof(Request, text)));
  request.item.cchTextMax = 128;
  if (!block.ok() || !block.write(&request, sizeof request)) return L"<unwritable>";
  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), block.address());
  Request answer{};
  if (!block.read(&answer, sizeof answer)) return L"<unreadable>";
  answer.text[127] = L'\0';
  return answer.text;
}

// The colour on the screen at a point of a window's client area (the window must be in front).
COLORREF screenColour(HWND window, POINT point) {
  ClientToScreen(window, &point);
  HDC screen = GetDC(nullptr);
  const COLORREF colour = GetPixel(screen, point.x, point.y);
  ReleaseDC(nullptr, screen);
  return colour;
}

bool isDark(COLORREF colour) {
  return GetRValue(colour) + GetGValue(colour) + GetBValue(colour) < 3 * 96;
}

class Dialogs : public EditorScenario {
 protected:
  HWND openFromMenu(int command, const std::wstring& title) {
    editor().postCommand(command);
    HWND dialog = nullptr;
    waitFor([&] { return (dialog = editor().findWindow(L"#32770", title)) != nullptr; },
            Milliseconds(10000));
    if (dialog != nullptr) pauseForScreenshot();
    return dialog;
  }
  void press(HWND dialog, int button) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
    EXPECT_TRUE(waitFor([&] { return IsWindow(dialog) == FALSE; }, Milliseconds(10000)))
        << "the dialog stayed open";
  }
  // The index of the main view's tab showing path, or -1.
  int tabOf(const std::wstring& path) {
    const std::vector<Tab> tabs = editor().tabs(0);
    for (std::size_t i = 0; i < tabs.size(); ++i) {
      if (_wcsicmp(tabs[i].path.c_str(), path.c_str()) == 0) return static_cast<int>(i);
    }
    return -1;
  }
  bool activeIsReadOnly() {
    return SendMessageW(editor().currentScintilla(), npp::SCI_GETREADONLY, 0, 0) != 0;
  }
};

TEST_F(Dialogs, OkTakesTheSizeAndFamilyAndTheAboutDialogShowsItsVersion) {
  const std::vector<std::wstring> paths = prepareLastSession({L"alpha.txt", L"beta.txt"}, {0, 1});
  ASSERT_EQ(paths.size(), 2u);
  ASSERT_TRUE(writeFileText(copy_.configFile(), R"({"*ConfigurationFor*": "Quorvel", "fontSize": 8})"));
  ASSERT_NO_FATAL_FAILURE(startEditor({L"-multiInst"}));
  ASSERT_NO_FATAL_FAILURE(showPanel());
  HWND tree = findPanelTree(editor());
  ASSERT_NE(tree, nullptr);
  const LRESULT rowsBefore = SendMessageW(tree, TVM_GETITEMHEIGHT, 0, 0);

  HWND settings = openFromMenu(settingsCommand, L"Settings");
  ASSERT_NE(settings, nullptr) << "no settings dialog";
  EXPECT_EQ(controlText(settings, 1005), L"8");
  SendMessageW(GetDlgItem(settings, 1005), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"24"));
  // The second family the system lists, picked as a click in the list does.
  HWND families = GetDlgItem(settings, familyCombo);
  ASSERT_GT(SendMessageW(families, CB_GETCOUNT, 0, 0), 1);
  SendMessageW(families, CB_SETCURSEL, 1, 0);
  const std::wstring family = controlText(settings, familyCombo);
  ASSERT_FALSE(family.empty());
  press(settings, IDOK);
  EXPECT_TRUE(waitFor([&] { return SendMessageW(tree, TVM_GETITEMHEIGHT, 0, 0) > rowsBefore; },
                      Milliseconds(5000)))
      << "rows " << rowsBefore << " stayed";

  HWND about = openFromMenu(aboutCommand, L"About Quorvel");
  ASSERT_NE(about, nullptr) << "no about dialog";
  const std::wstring version = controlText(about, 1001);
  EXPECT_EQ(version.rfind(L"Version: 1.", 0), 0u) << utf8(version);
  EXPECT_NE(version.find(L" (x64).\nBuild time: "), std::wstring::npos) << utf8(version);
  EXPECT_NE(version.find(L" UTC.\n\nby "), std::wstring::npos) << utf8(version);
  EXPECT_EQ(controlText(about, 1016).rfind(L"A Notepad++ plugin", 0), 0u);
  press(about, IDOK);

  closeEditor();
  const auto config = readJsonFile(copy_.configFile());
  ASSERT_TRUE(config && config->is_object());
  EXPECT_EQ((*config)["fontSize"], 24);
  EXPECT_EQ((*config)["fontFamily"], utf8(family));
}

TEST_F(Dialogs, TheOverrideBoxTakesTheNextTabAtApplyAndTheRowsShowTheUsersShortcuts) {
  // The tabs are alpha, beta, gamma; the tree's order is alpha, gamma, beta.
  const std::vector<std::wstring> paths =
      prepareLastSession({L"alpha.txt", L"beta.txt", L"gamma.txt"}, {0, 2, 1});
  ASSERT_EQ(paths.size(), 3u);
  // The user has mapped the next-tab command to Ctrl+Alt+N and kept the previous-tab one.
  ASSERT_TRUE(writeFileText(copy_.folder() + L"\\shortcuts.xml",
                            R"(<NotepadPlus><InternalCommands>)"
                            R"(<Shortcut id="44095" Ctrl="yes" Alt="yes" Shift="no" Key="78"/>)"
                            R"(</InternalCommands></NotepadPlus>)"));
  ASSERT_NO_FATAL_FAILURE(startEditor({L"-multiInst"}));
  ASSERT_TRUE(waitFor([&] { return editor().tabs(0).size() == 3; }, Milliseconds(10000)));
  ASSERT_NO_FATAL_FAILURE(showPanel());
  ASSERT_NO_FATAL_FAILURE(activate(0, 1));  // beta, last in the tree

  HWND settings = openFromMenu(settingsCommand, L"Settings");
  ASSERT_NE(settings, nullptr) << "no settings dialog";
  HWND list = GetDlgItem(settings, shortcutList);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 2);
  // The editor answers its shortcut query for plugin commands only, so the rows come from the
  // user's shortcuts file and, for the command it does not name, the default; previous tab on top.
  EXPECT_EQ(remoteListText(editor(), list, 0, 1), L"Ctrl+PageUp");
  EXPECT_EQ(remoteListText(editor(), list, 1, 1), L"Ctrl+Alt+N");

  HWND box = GetDlgItem(settings, overrideBox);
  EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  SendMessageW(box, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
  // Sent, so that Apply has run when the check below is made.
  SendMessageW(settings, WM_COMMAND, MAKEWPARAM(applyButton, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(settings, applyButton)));
  EXPECT_NE(IsWindow(settings), FALSE) << "Apply closed the dialog";
  press(settings, IDCANCEL);  // the override stays: Apply took it

  // The tree's next after beta wraps round to alpha (the tab bar's is gamma).
  editor().command(nextTab);
  EXPECT_TRUE(waitFor([&] { return editor().activePath() == paths[0]; }, Milliseconds(5000)))
      << "active: " << utf8(editor().activePath());

  closeEditor();
  const auto config = readJsonFile(copy_.configFile());
  ASSERT_TRUE(config && config->is_object());
  EXPECT_EQ((*config)["overrideShortcuts"], true);
}

TEST_F(Dialogs, TheAboutLinkOpensTheShippedFilesReadOnlyAndShowsTheChangeLog) {
  // The package puts these beside the DLL; LICENSE.txt is missing here, README.md the user has
  // open for editing and the change log is open read-only already.
  const std::wstring home = copy_.folder() + L"\\plugins\\Quorvel\\";
  const std::wstring changeLog = home + L"CHANGELOG.md", readMe = home + L"README.md";
  ASSERT_TRUE(writeFileText(changeLog, "# Changes\n"));
  ASSERT_TRUE(writeFileText(readMe, "# Quorvel\n"));
  const std::vector<std::wstring> paths = prepareLastSession({L"alpha.txt"}, {0});
  ASSERT_EQ(paths.size(), 1u);
  ASSERT_NO_FATAL_FAILURE(startEditor({L"-multiInst"}));
  ASSERT_TRUE(editor().open(changeLog));
  ASSERT_TRUE(waitFor([&] { return editor().activePath() == changeLog; }, Milliseconds(5000)));
  editor().command(setReadOnly);
  ASSERT_TRUE(waitFor([&] { return activeIsReadOnly(); }, Milliseconds(5000)));
  ASSERT_TRUE(editor().open(readMe));
  ASSERT_TRUE(waitFor([&] { return editor().activePath() == readMe; }, Milliseconds(5000)));
  ASSERT_FALSE(activeIsReadOnly());
  ASSERT_NO_FATAL_FAILURE(showPanel());
  ASSERT_NO_FATAL_FAILURE(activate(0, 0));  // alpha

  HWND about = openFromMenu(aboutCommand, L"About Quorvel");
  ASSERT_NE(about, nullptr) << "no about dialog";
  press(about, aboutFilesLink);

  EXPECT_TRUE(waitFor([&] { return editor().activePath() == changeLog; }, Milliseconds(10000)))
      << "active: " << utf8(editor().activePath());
  EXPECT_EQ(tabOf(home + L"LICENSE.txt"), -1);
  EXPECT_EQ(editor().tabs(0).size(), 3u) << "a shipped file was opened twice";
  // Both were in the tree already; the selection follows the change log the link showed last.
  expectTree({entry(L"alpha.txt", 0), entry(L"CHANGELOG.md", 1, false, true), entry(L"README.md", 2)},
             "after the link");
  for (const std::wstring& path : {changeLog, readMe}) {
    SCOPED_TRACE(utf8(path));
    const int tab = tabOf(path);
    ASSERT_NE(tab, -1);
    ASSERT_NO_FATAL_FAILURE(activate(0, tab));
    EXPECT_TRUE(activeIsReadOnly());
  }
  closeEditor();
}

// None of the shipped files is open: the link opens all three, and each joins the tree as any
// opened document does, at the root's end in the link's order, marked read-only in the storage
// file; the change log is the active document and the selected entry.
TEST_F(Dialogs, TheAboutLinkPutsTheShippedFilesIntoTheTreeWhenNoneWasOpen) {
  const std::wstring home = copy_.folder() + L"\\plugins\\Quorvel\\";
  const std::wstring changeLog = home + L"CHANGELOG.md";
  for (const wchar_t* name : {L"CHANGELOG.md", L"LICENSE.txt", L"README.md"}) {
    ASSERT_TRUE(writeFileText(home + name, "# " + utf8(name) + "\n"));
  }
  const std::vector<std::wstring> paths = prepareLastSession({L"alpha.txt"}, {0});
  ASSERT_EQ(paths.size(), 1u);
  ASSERT_NO_FATAL_FAILURE(startEditor({L"-multiInst"}));
  ASSERT_NO_FATAL_FAILURE(showPanel());
  expectTree({entry(L"alpha.txt", 0, false, true)}, "before the link");

  HWND about = openFromMenu(aboutCommand, L"About Quorvel");
  ASSERT_NE(about, nullptr) << "no about dialog";
  press(about, aboutFilesLink);

  EXPECT_TRUE(waitFor([&] { return editor().activePath() == changeLog; }, Milliseconds(10000)))
      << "active: " << utf8(editor().activePath());
  expectTree({entry(L"alpha.txt", 0), entry(L"CHANGELOG.md", 1, false, true), entry(L"LICENSE.txt", 2),
              entry(L"README.md", 3)},
             "after the link");
  expectStorage({stored("alpha.txt", 0), stored("CHANGELOG.md", 1), stored("LICENSE.txt", 2),
                 stored("README.md", 3)},
                "after the link");
  const auto readOnlyMarks = [&] {
    std::string marks;
    if (const auto document = readJsonFile(copy_.storageFile()); document && document->is_object()) {
      for (const auto& file : document->value("fileList", nlohmann::json::array())) {
        marks += file.value("name", std::string()) + (file.value("isReadOnly", false) ? " read-only\n" : "\n");
      }
    }
    return marks;
  };
  const std::string expectedMarks = "alpha.txt\nCHANGELOG.md read-only\nLICENSE.txt read-only\nREADME.md read-only\n";
  waitFor([&] { return readOnlyMarks() == expectedMarks; }, Milliseconds(5000));
  EXPECT_EQ(readOnlyMarks(), expectedMarks);
  for (int tab = 1; tab <= 3; ++tab) {
    SCOPED_TRACE(tab);
    ASSERT_NO_FATAL_FAILURE(activate(0, tab));
    EXPECT_TRUE(activeIsReadOnly());
  }
  closeEditor();
}

// With the editor in its dark mode, both dialogs take its colours: the editor themes them when
// the plugin asks, as each opens.
TEST_F(Dialogs, InTheEditorsDarkModeBothDialogsAreDark) {
  const std::vector<std::wstring> paths = prepareLastSession({L"alpha.txt"}, {0});
  ASSERT_EQ(paths.size(), 1u);
  ASSERT_TRUE(writeFileText(copy_.folder() + L"\\config.xml",
                            R"(<?xml version="1.0" encoding="UTF-8" ?><NotepadPlus><GUIConfigs>)"
                            R"(<GUIConfig name="DarkMode" enable="yes" colorTone="0" />)"
                            R"(</GUIConfigs></NotepadPlus>)"));
  ASSERT_NO_FATAL_FAILURE(startEditor({L"-multiInst"}));
  ASSERT_EQ(editor().send(npp::NPPM_ISDARKMODEENABLED), TRUE)
      << "the editor did not start in its dark mode";
  for (const auto& [command, title] : {std::pair{settingsCommand, L"Settings"},
                                       std::pair{aboutCommand, L"About Quorvel"}}) {
    SCOPED_TRACE(utf8(title));
    HWND dialog = openFromMenu(command, title);
    ASSERT_NE(dialog, nullptr);
    // A spot of the dialog's own background, left of its first controls.
    EXPECT_TRUE(waitFor([&] { return isDark(screenColour(dialog, {4, 4})); }, Milliseconds(5000)))
        << std::hex << "colour 0x" << screenColour(dialog, {4, 4});
    press(dialog, IDCANCEL);
  }
  closeEditor();
}

}  // namespace
}  // namespace quorvel::editor
