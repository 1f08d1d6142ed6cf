// The settings dialog as the user meets it: its controls, the editor's shortcuts it lists, the
// size that is refused or taken, the family, the override, and where it reopens.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "dialog_sizing.h"
#include "sync_test_support.h"

#include <commctrl.h>

namespace quorvel {
namespace {

using namespace synctest;
using standin::clickButton;
using standin::controlText;
using standin::setControlText;

// The numbers that runCommand and menuItemChecked take for the plugin's menu commands:
// openSettings runs the first, and the override tests switch with the second and read its check
// mark.
constexpr int settingsCommand = 1;
constexpr int overrideCommand = 2;
// Control ids as the dialog's resource has them. GetDlgItem finds a control by nothing else, so an
// id changed there has to change here too.
constexpr int sizeEdit = 1005, sizeSpin = 1006, familyCombo = 1008, overrideBox = 1009;
constexpr int rememberBox = 1010;
constexpr int applyButton = 3, shortcutList = 1026;
// Compared whole with what recordTips notes down, so a change in the wording or in either limit
// shows up in the refusal test.
constexpr const wchar_t* sizeTip = L"Font size must be a number between 5 and 5000.";

// Reads one cell through the list view's own message. The buffer holds 127 characters and the
// terminator, so a longer text comes back cut; it starts zeroed, so a cell that does not exist
// reads as an empty string.
std::wstring listText(HWND list, int row, int column) {
  wchar_t buffer[128] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = buffer;
  item.cchTextMax = 128;
  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return buffer;
}

int columnWidth(HWND list, int column) {
  return static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
}

// Action 215 and Shortcut 110 pixels wide, unless a shortcut needs more: then the shortcut column
// holds its widest text and takes the room from the action column, whose names still fit.
void expectColumnsFit(HWND list) {
  // Column 0 is the action and column 1 the shortcut, here and in listText's calls.
  const int action = columnWidth(list, 0), shortcut = columnWidth(list, 1);
  int widestShortcut = 0, widestAction = 0;
  for (int row = 0; row < static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); ++row) {
    for (int column : {0, 1}) {
      const std::wstring text = listText(list, row, column);
      // Measured by the list view in its own font, so the result follows whatever font the system
      // really supplied.
      const auto width = static_cast<int>(
          SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str())));
      int& widest = column == 0 ? widestAction : widestShortcut;
      widest = std::max(widest, width);
    }
  }
  // Strictly greater, because a cell needs some margin around its text: a column exactly as wide
  // as the text would still cut it.
  EXPECT_GT(shortcut, widestShortcut) << "a shortcut is cut";
  EXPECT_GT(action, widestAction) << "a command name is cut";
  // The two widths add up to 325 in both branches (215 + 110). A shortcut column grown to 150 must
  // therefore leave the action column 175.
  if (shortcut == 110) {
    EXPECT_EQ(action, 215);
  } else {
    EXPECT_GT(shortcut, 110);
    EXPECT_EQ(action + shortcut, 325);
  }
}

// CB_GETLBTEXT takes no buffer size, so the buffer must hold the longest item by itself. The items
// are font family names, which fit LF_FACESIZE characters with their terminator.
std::vector<std::wstring> comboItems(HWND combo) {
  std::vector<std::wstring> items;
  const auto count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    wchar_t text[LF_FACESIZE + 1] = {};
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    items.emplace_back(text);
  }
  return items;
}

// Called back once for each font and character set, so one family can arrive several times. A name
// already in the list is skipped and the first arrival keeps its place, which matters because the
// dialog's list is compared in order. Returning 1 goes on with the enumeration; 0 would stop it.
int CALLBACK collectFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM list) {
  auto& families = *reinterpret_cast<std::vector<std::wstring>*>(list);
  if (std::find(families.begin(), families.end(), font->lfFaceName) == families.end()) {
    families.emplace_back(font->lfFaceName);
  }
  return 1;
}

// The font families of this system, each once, as the dialog should list them.
std::vector<std::wstring> installedFamilies() {
  std::vector<std::wstring> families;
  // No face name and DEFAULT_CHARSET together ask for every family in every character set; the
  // repeats this brings are dropped by collectFamily.
  LOGFONTW any{};
  any.lfCharSet = DEFAULT_CHARSET;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &any, collectFamily, reinterpret_cast<LPARAM>(&families), 0);
  ReleaseDC(nullptr, screen);
  return families;
}

// The name this system's keyboard layout gives a navigation key (Wine says "Next" where
// Windows says "Page Down").
std::wstring navigationKeyName(UINT key) {
  wchar_t name[64] = {};
  // GetKeyNameTextW wants the scan code in bits 16 to 23 and the extended-key flag in bit 24. Page
  // Down has scan code 0x51, which gives 0x1510000. Without the flag the name would be that of the
  // number pad key that shares the code.
  GetKeyNameTextW(static_cast<LONG>((MapVirtualKeyW(key, MAPVK_VK_TO_VSC) << 16) | (1u << 24)), name, 64);
  return name;
}

// Returning TRUE keeps EnumChildWindows going to the last window.
BOOL CALLBACK collectWindow(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

// The dialog and every window inside it, the list view's header too.
std::vector<HWND> windowsOf(HWND dialog) {
  // EnumChildWindows leaves out the window it starts from, so the dialog is put in first. It does
  // go down into children of children, which is how the list view's header gets in.
  std::vector<HWND> windows{dialog};
  EnumChildWindows(dialog, collectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

// The balloon tips asked of the size edit, answered as shown (Wine's edit control has none).
std::vector<std::wstring> tipsAsked;
// A subclass procedure that openSettings puts on the size edit. It notes each request as title,
// text and icon number joined by bars, so a tip without title and icon reads "|text|0". Title and
// text must not be null, since both are made into strings.
LRESULT CALLBACK recordTips(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR) {
  if (message == EM_SHOWBALLOONTIP) {
    const auto* tip = reinterpret_cast<const EDITBALLOONTIP*>(lParam);
    tipsAsked.push_back(std::wstring(tip->pszTitle) + L"|" + tip->pszText + L"|" +
                        std::to_wstring(tip->ttiIcon));
    // The edit control still gets the message, so a real balloon appears where there is one, but
    // its answer is dropped: the dialog sees TRUE on both systems and takes the same path.
    DefSubclassProc(window, message, wParam, lParam);
    return TRUE;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

class SettingsDialogTest : public SyncScenario {
 protected:
  // The configuration has to be on disk before loadPlugin, or the plugin would start without it.
  // Files and host answers that a test adds must likewise be set up before this call.
  void startWith(const std::string& config) {
    settings().writeConfigFile(config);
    host().addDocument(settings().createDocument(L"a.txt"), standin::mainView);
    loadPlugin();
  }
  // Opens the dialog from the menu and hands it to drive; a dialog that drive left open is
  // cancelled (stillOpen tells).
  void openSettings(const std::function<void(HWND)>& drive) {
    // Reset for each opening, since several tests open the dialog more than once and would
    // otherwise see the previous result.
    stillOpen = false;
    dialogs().handleDialog([this, drive](HWND dialog) -> std::optional<INT_PTR> {
      // Emptied when the dialog opens, not when it closes, so a test can still read the tips after
      // openSettings has returned.
      tipsAsked.clear();
      // Shown as the modal loop would show it, so that a close (which hides it) can be told.
      ShowWindow(dialog, SW_SHOWNORMAL);
      // The procedure and the id 1 together name this subclass; removing it below needs the same
      // pair.
      SetWindowSubclass(GetDlgItem(dialog, sizeEdit), recordTips, 1, 0);
      drive(dialog);
      // EndDialog hides the dialog at once; the window goes when the modal loop ends.
      if (IsWindowVisible(dialog) == FALSE) return std::nullopt;
      // Reached when the script refused to close the dialog or pressed only Apply. The dialog must
      // still be ended here, because the handler answers with nothing and the modal loop would
      // otherwise go on.
      stillOpen = true;
      RemoveWindowSubclass(GetDlgItem(dialog, sizeEdit), recordTips, 1);
      clickButton(dialog, IDCANCEL);
      return std::nullopt;
    });
    // Comes back only after the modal loop has ended, so whatever the script captured is complete
    // on the next line.
    host().runCommand(settingsCommand);
    // A failed ASSERT leaves just this helper, not the test that called it; the test goes on with
    // its own checks.
    ASSERT_EQ(dialogs().pendingAnswers(), 0u) << "the dialog did not open";
  }
  // Asks the tree anew at each call, so it sees a font that Apply or OK has just set. The handle
  // stays the tree's and is not deleted here. The tree must exist, which is why the tests that use
  // this call showPanel first.
  LOGFONTW treeFont() {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(tree(), WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
  }
  // The font height for a size in points at the screen's resolution. At 96 dpi, 12 points give -16
  // and 11 points give -15, as MulDiv rounds 14.67. The minus sign makes GDI match the character
  // height instead of the cell height.
  static int pointsToHeight(int points) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return -MulDiv(points, dpi, 72);
  }
  bool stillOpen = false;
};

TEST_F(SettingsDialogTest, TheDialogShowsItsControlsWithTheSettings) {
  const std::vector<std::wstring> families = installedFamilies();
  ASSERT_GE(families.size(), 2u);
  const std::wstring family = families.back();
  // The family name is pasted into the JSON as it is, so it must hold no quote or backslash.
  startWith(R"({"*ConfigurationFor*": "Quorvel", "fontSize": 14, "fontFamily": ")" + toUtf8(family) + R"("})");
  struct Control {
    int id;
    const wchar_t* className;
    const wchar_t* text;
    LONG style;  // bits that must be set
  };
  // The family's text is a pointer into the string above, which outlives the table. The style
  // column lists only bits that must be present: others may be set as well, and 0 asks for
  // nothing.
  const Control controls[] = {
      {1004, L"Static", L"Font Size:", 0},
      {sizeEdit, L"Edit", L"14", ES_NUMBER | ES_AUTOHSCROLL},
      {sizeSpin, L"msctls_updown32", L"", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS},
      {1007, L"Static", L"Font Family:", 0},
      {familyCombo, L"ComboBox", family.c_str(), CBS_DROPDOWNLIST},
      {overrideBox, L"Button", L"Override Shortcuts", BS_AUTOCHECKBOX},
      {rememberBox, L"Button", L"Put reopened documents back into their folders", BS_AUTOCHECKBOX},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON},
      {IDCANCEL, L"Button", L"Cancel", 0},
      {applyButton, L"Button", L"Apply", 0},
      {shortcutList, L"SysListView32", L"", WS_VISIBLE | LVS_SINGLESEL | LVS_REPORT},
  };
  // An ASSERT that fails inside the script leaves the lambda only. The closing click is then
  // skipped, and openSettings finds the dialog open and cancels it, so the run does not hang.
  openSettings([&](HWND dialog) {
    EXPECT_EQ(standin::windowText(dialog), L"Settings");
    for (const Control& c : controls) {
      SCOPED_TRACE(c.id);
      HWND control = GetDlgItem(dialog, c.id);
      ASSERT_NE(control, nullptr);
      wchar_t className[64] = {};
      GetClassNameW(control, className, 64);
      EXPECT_STREQ(className, c.className);
      EXPECT_EQ(controlText(dialog, c.id), c.text);
      EXPECT_EQ(GetWindowLongW(control, GWL_STYLE) & c.style, c.style);
    }
    HWND spin = GetDlgItem(dialog, sizeSpin);
    // The buddy link is what makes the arrows write into the size edit.
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(spin, UDM_GETBUDDY, 0, 0)), GetDlgItem(dialog, sizeEdit));
    int low = 0, high = 0;
    // The two pointers receive the limits as full integers. They must be the same 5 and 5000 that
    // the tip names, or the arrows could reach a size that Apply refuses.
    SendMessageW(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(low, 5);
    EXPECT_EQ(high, 5000);
    // The configuration names neither setting, so the boxes show the defaults: override off,
    // remembering folders on.
    EXPECT_EQ(IsDlgButtonChecked(dialog, overrideBox), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, rememberBox), static_cast<UINT>(BST_CHECKED));
    HWND list = GetDlgItem(dialog, shortcutList);
    EXPECT_EQ(GetWindowLongW(list, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, WS_EX_CLIENTEDGE);
    EXPECT_EQ(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) &
                  (LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES),
              LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    RECT place{};
    GetWindowRect(list, &place);
    // GetWindowRect answers in screen coordinates. Passing the rectangle as two points turns both
    // corners into the dialog's client coordinates, which MapDialogRect's result is in too.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    // In dialog units, between the override's box and the check box below.
    RECT designed{27, 105, 247, 167};
    MapDialogRect(dialog, &designed);
    EXPECT_EQ(place.left, designed.left);
    EXPECT_EQ(place.top, designed.top);
    EXPECT_EQ(place.right, designed.right);
    EXPECT_EQ(place.bottom, designed.bottom);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_STREQ(font.lfFaceName, L"Segoe UI");
    // Positive, so it is the height of the character cell, unlike the tree's font with its
    // negative height.
    EXPECT_EQ(font.lfHeight, 18);
    wchar_t title[32] = {};
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = title;
    column.cchTextMax = 32;
    SendMessageW(list, LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    EXPECT_STREQ(title, L"Action");
    SendMessageW(list, LVM_GETCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
    EXPECT_STREQ(title, L"Shortcut");
    expectColumnsFit(list);
    // Every family once, whatever number of character sets the system reports it for.
    // in the system's order.
    EXPECT_EQ(comboItems(GetDlgItem(dialog, familyCombo)), families);
    clickButton(dialog, IDCANCEL);
  });
  ASSERT_EQ(host().themeRequests().size(), 1u);
  EXPECT_EQ(host().themeRequests()[0].flags, 11u);
  EXPECT_EQ(dialogs().dialogs().at(0).owner, host().window());
}

// The rows come from the editor's language file and its shortcut answers, the user's shortcuts
// file, and the defaults, the previous-tab row on top.
TEST_F(SettingsDialogTest, TheShortcutRowsNameTheEditorsCommandsAndTheirKeys) {
  // One row of the table: what the editor and the user's file offer, and what the two list rows
  // must then show. The top row is the previous-tab command, the bottom one the next-tab command.
  struct Case {
    const char* name;
    bool hostAnswers;
    std::string shortcutsFile;  // empty: none
    std::wstring topShortcut, bottomShortcut;
    bool longKeys = false;  // the editor answers with every modifier
    // The shortcut column: 110 pixels, grown past them, or whichever the system's font needs.
    enum class Width { designed, grown, either } width = Width::either;
  };
  // Keys are virtual key codes, where letters have their ASCII codes: 78 is N and 80 is P. Command
  // 44095 thus reads "Ctrl+Alt+N" in the bottom row and 44096 "Alt+P" in the top one.
  const std::string userFile =
      R"(<NotepadPlus><InternalCommands><Shortcut id="44095" Ctrl="yes" Alt="yes" Shift="no" Key="78"/>)"
      R"(<Shortcut id="44096" Ctrl="no" Alt="yes" Shift="no" Key="80"/></InternalCommands></NotepadPlus>)";
  // The first row has both sources, and the editor's answer must win over the file. The rows go on
  // down to neither source, where the built-in default texts appear instead of the keyboard
  // layout's key names.
  const Case cases[] = {
      {"the editor answers", true, userFile, L"Ctrl+Shift+" + navigationKeyName(VK_PRIOR),
       L"Ctrl+Shift+" + navigationKeyName(VK_NEXT)},
      {"no answer, the user's file", false, userFile, L"Alt+P", L"Ctrl+Alt+N", false,
       Case::Width::designed},
      {"no answer and no file", false, "", L"Ctrl+PageUp", L"Ctrl+PageDown"},
      {"the editor answers with every modifier", true, "", L"Ctrl+Alt+Shift+" + navigationKeyName(VK_PRIOR),
       L"Ctrl+Alt+Shift+" + navigationKeyName(VK_NEXT), true, Case::Width::grown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already run SetUp for the test and will run TearDown after it, so each row
    // first ends the running session and then starts a new one. This keeps the calls paired and
    // gives every row its own host, files and call counts.
    TearDown();
    SetUp();
    // Next comes before Previous here although the list shows them the other way round, so the
    // rows cannot simply follow the file. The escaped ampersand must reach the list as a plain
    // "&".
    settings().writeHostLanguageFile(
        L"english.xml",
        R"(<NotepadPlus><Native-Langue><Menu><Main><Commands>)"
        R"(<Item id="44095" name="Next &amp;Tab"/><Item id="44096" name="Previous Tab"/>)"
        R"(</Commands></Main></Menu></Native-Langue></NotepadPlus>)");
    if (!c.shortcutsFile.empty()) settings().writeShortcutsFile(c.shortcutsFile);
    if (c.hostAnswers) {
      // The middle flag is Alt: when it is false the row reads "Ctrl+Shift+" and the key, when it
      // is true "Ctrl+Alt+Shift+" and the key.
      host().setShortcut(npp::IDM_VIEW_TAB_NEXT, {true, c.longKeys, true, VK_NEXT});
      host().setShortcut(npp::IDM_VIEW_TAB_PREV, {true, c.longKeys, true, VK_PRIOR});
    }
    startWith(R"({"*ConfigurationFor*": "Quorvel"})");
    openSettings([&](HWND dialog) {
      HWND list = GetDlgItem(dialog, shortcutList);
      ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 2);
      EXPECT_EQ(listText(list, 0, 0), L"Previous Tab");
      EXPECT_EQ(listText(list, 0, 1), c.topShortcut);
      EXPECT_EQ(listText(list, 1, 0), L"Next &Tab");
      EXPECT_EQ(listText(list, 1, 1), c.bottomShortcut);
      expectColumnsFit(list);
      if (c.width == Case::Width::grown) {
        EXPECT_GT(columnWidth(list, 1), 110);
      } else if (c.width == Case::Width::designed) {
        EXPECT_EQ(columnWidth(list, 1), 110);
      }
      clickButton(dialog, IDCANCEL);
    });
    // One question for each of the two commands, also in the rows where the host has no answer to
    // give.
    EXPECT_EQ(host().countHostCalls(npp::NPPM_GETSHORTCUTBYCMDID), 2u);
  }
}

TEST_F(SettingsDialogTest, ASizeOutsideFiveToFiveThousandIsRefusedWithTheTip) {
  struct Case {
    const wchar_t* typed;
    int button;
    bool taken;
  };
  // The values sit right at both limits: 4 and 5001 are just outside, 5 and 5000 just inside. An
  // empty edit counts as refused as well.
  const Case cases[] = {
      {L"4", applyButton, false}, {L"5001", applyButton, false}, {L"4", IDOK, false},
      {L"5001", IDOK, false},     {L"", IDOK, false},            {L"5", applyButton, true},
      {L"5000", applyButton, true}, {L"5", IDOK, true},          {L"5000", IDOK, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_wstring(c.button) + L" with \"" + c.typed + L"\"");
    TearDown();
    SetUp();
    const std::vector<std::wstring> families = installedFamilies();
    // With a single family, the old and the chosen one would be the same, and a wrongly taken
    // family could not be told from a refused one.
    ASSERT_GE(families.size(), 2u);
    const std::wstring& before = families.front();
    const std::wstring& chosen = families.back();
    startWith(R"({"*ConfigurationFor*": "Quorvel", "fontSize": 11, "fontFamily": ")" + toUtf8(before) + R"("})");
    showPanel();
    bool focusOnEdit = false;
    // CB_SETCURSEL sends the dialog no selection notice, so the new family counts only through
    // what the button's handling reads from the combo box.
    openSettings([&](HWND dialog) {
      // Another family as well: a refused size takes nothing at all.
      SendDlgItemMessageW(dialog, familyCombo, CB_SETCURSEL,
                          static_cast<WPARAM>(SendDlgItemMessageW(dialog, familyCombo, CB_FINDSTRINGEXACT,
                                                                  static_cast<WPARAM>(-1),
                                                                  reinterpret_cast<LPARAM>(chosen.c_str()))),
                          0);
      setControlText(dialog, sizeEdit, c.typed);
      // Focus is moved away from the edit first; finding it there after the click then shows that
      // the refusal brought it back.
      SetFocus(GetDlgItem(dialog, applyButton));
      clickButton(dialog, c.button);
      // Has to be read while the dialog is up. It is used below only for refused sizes, which keep
      // the dialog open.
      if (IsWindowVisible(dialog) != FALSE) focusOnEdit = GetFocus() == GetDlgItem(dialog, sizeEdit);
    });
    // A refusal leaves both the size of 11 and the first family, in the tree and, after the
    // shutdown, in the file.
    const int expectedSize = c.taken ? _wtoi(c.typed) : 11;
    EXPECT_EQ(treeFont().lfHeight, pointsToHeight(expectedSize));
    EXPECT_EQ(std::wstring(treeFont().lfFaceName), c.taken ? chosen : before);
    if (c.taken) {
      EXPECT_TRUE(tipsAsked.empty());
    } else {
      EXPECT_EQ(tipsAsked, std::vector<std::wstring>{std::wstring(L"|") + sizeTip + L"|0"});
      EXPECT_TRUE(focusOnEdit);
      EXPECT_TRUE(stillOpen) << "a refused size keeps the dialog open";
    }
    // Apply leaves the dialog open either way, while OK closes it only with a size it took: "5"
    // with OK gives false, "4" with OK gives true.
    EXPECT_EQ(stillOpen, c.button == applyButton || !c.taken);
    host().shutdown();
    const json config = readJson(settings().readFile(settings().configFile()));
    EXPECT_EQ(config["fontSize"], expectedSize);
  }
}

TEST_F(SettingsDialogTest, TwelveAndOkSizeTheTreeAndTheMenuLabels) {
  startWith(R"({"*ConfigurationFor*": "Quorvel"})");
  showPanel();
  openSettings([](HWND dialog) {
    setControlText(dialog, sizeEdit, L"12");
    clickButton(dialog, IDOK);
  });
  // The handler had nothing to cancel, so OK itself closed the dialog.
  EXPECT_FALSE(stillOpen);
  // The tree's height is converted from 12 points, while both menu labels carry the number 12 as
  // typed.
  EXPECT_EQ(treeFont().lfHeight, pointsToHeight(12));
  EXPECT_EQ(host().menuItemText(3), L"Increase Plugin Font Size: 12 px");
  EXPECT_EQ(host().menuItemText(4), L"Decrease Plugin Font Size: 12 px");
}

TEST_F(SettingsDialogTest, UncheckingTheOverrideGivesTheEditorItsProcedureBackAtOnce) {
  startWith(R"({"*ConfigurationFor*": "Quorvel"})");
  // Taken with the plugin loaded and the override still off. The override works by replacing the
  // editor's window procedure, so comparing with this value tells whether it is on.
  const LONG_PTR editorOwn = GetWindowLongPtrW(host().window(), GWLP_WNDPROC);
  host().runCommand(overrideCommand);
  ASSERT_NE(GetWindowLongPtrW(host().window(), GWLP_WNDPROC), editorOwn);
  ASSERT_TRUE(host().menuItemChecked(overrideCommand));
  // Sampled inside the script, before OK: checks made after the dialog closed could not show that
  // Apply alone had already taken effect.
  bool restoredWhileOpen = false, uncheckedWhileOpen = false;
  openSettings([&](HWND dialog) {
    EXPECT_EQ(IsDlgButtonChecked(dialog, overrideBox), static_cast<UINT>(BST_CHECKED));
    SendDlgItemMessageW(dialog, overrideBox, BM_CLICK, 0, 0);
    clickButton(dialog, applyButton);
    restoredWhileOpen = GetWindowLongPtrW(host().window(), GWLP_WNDPROC) == editorOwn;
    uncheckedWhileOpen = !host().menuItemChecked(overrideCommand);
    SendDlgItemMessageW(dialog, overrideBox, BM_CLICK, 0, 0);  // checked again, then OK: on again
    clickButton(dialog, IDOK);
  });
  EXPECT_TRUE(restoredWhileOpen);
  EXPECT_TRUE(uncheckedWhileOpen);
  EXPECT_NE(GetWindowLongPtrW(host().window(), GWLP_WNDPROC), editorOwn);
  EXPECT_TRUE(host().menuItemChecked(overrideCommand));
  host().shutdown();
  EXPECT_EQ(readJson(settings().readFile(settings().configFile()))["overrideShortcuts"], true);
}

// Apply and OK set the override to what the box shows: a box left as it opened changes nothing,
// whether the override was on or off, and pressing Apply twice leaves it as once.
TEST_F(SettingsDialogTest, TheOverrideBoxLeftAsItWasKeepsTheOverrideAtApplyAndOk) {
  struct Case {
    const char* name;
    bool on;
    std::vector<int> buttons;  // pressed in turn, the box untouched
  };
  const Case cases[] = {
      {"on, Apply", true, {applyButton}},
      {"off, Apply", false, {applyButton}},
      {"on, Apply twice, then OK", true, {applyButton, applyButton, IDOK}},
      {"off, OK", false, {IDOK}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    startWith(R"({"*ConfigurationFor*": "Quorvel"})");
    const LONG_PTR editorOwn = GetWindowLongPtrW(host().window(), GWLP_WNDPROC);
    // A new session starts with the override off, and the menu command switches it, so only the
    // "on" rows run it; the assertion below confirms the starting state.
    if (c.on) host().runCommand(overrideCommand);
    const auto overrideOn = [&] { return GetWindowLongPtrW(host().window(), GWLP_WNDPROC) != editorOwn; };
    ASSERT_EQ(overrideOn(), c.on);
    std::vector<bool> afterEach;
    openSettings([&](HWND dialog) {
      EXPECT_EQ(IsDlgButtonChecked(dialog, overrideBox), static_cast<UINT>(c.on ? BST_CHECKED : BST_UNCHECKED));
      for (int button : c.buttons) {
        clickButton(dialog, button);
        afterEach.push_back(overrideOn());
      }
    });
    // One sample for each press, all equal to the starting state. Were a press to toggle instead
    // of set, three presses from "on" would give off, on, off.
    EXPECT_EQ(afterEach, std::vector<bool>(c.buttons.size(), c.on));
    EXPECT_EQ(host().menuItemChecked(overrideCommand), c.on);
    host().shutdown();
    EXPECT_EQ(readJson(settings().readFile(settings().configFile()))["overrideShortcuts"], c.on);
  }
}

// The box shows "rememberFolders" as the file has it; what OK takes is what the shutdown keeps,
// and Cancel takes nothing.
TEST_F(SettingsDialogTest, TheRememberFoldersBoxShowsAndSetsItsSetting) {
  startWith(R"({"*ConfigurationFor*": "Quorvel", "rememberFolders": false})");
  openSettings([](HWND dialog) {
    EXPECT_EQ(IsDlgButtonChecked(dialog, rememberBox), static_cast<UINT>(BST_UNCHECKED));
    SendDlgItemMessageW(dialog, rememberBox, BM_CLICK, 0, 0);
    clickButton(dialog, IDOK);
  });
  // The same plugin session, so the checked box shows what the first OK took. The click here is
  // dropped by Cancel, and the file must still end with true.
  openSettings([](HWND dialog) {
    EXPECT_EQ(IsDlgButtonChecked(dialog, rememberBox), static_cast<UINT>(BST_CHECKED));
    SendDlgItemMessageW(dialog, rememberBox, BM_CLICK, 0, 0);
    clickButton(dialog, IDCANCEL);
  });
  host().shutdown();
  EXPECT_EQ(readJson(settings().readFile(settings().configFile()))["rememberFolders"], true);
}

// Moved, then left with Cancel: it reopens at that size, centred; left with OK, the move is
// forgotten.
TEST_F(SettingsDialogTest, ThePlacementIsStoredOnCancelAndNotOnOk) {
  startWith(R"({"*ConfigurationFor*": "Quorvel"})");
  RECT opened{};
  // Makes a script that notes the size at opening, widens the dialog by extra and leaves with the
  // given button. The inner lambda holds opened by reference, so each opening overwrites it, while
  // button and extra are copied because they end with this call.
  auto widenAndLeave = [&](int button, int extra) {
    return [&opened, button, extra](HWND dialog) {
      GetWindowRect(dialog, &opened);
      SetWindowPos(dialog, nullptr, 10, 10, opened.right - opened.left + extra,
                   opened.bottom - opened.top, SWP_NOZORDER);
      clickButton(dialog, button);
    };
  };
  // With a dialog 400 wide: widened to 440 and left with OK, it opens at 400 again; widened to 460
  // and left with Cancel, it opens at 460.
  openSettings(widenAndLeave(IDOK, 40));
  // Copied out now, because the next opening writes into opened again.
  const LONG width = opened.right - opened.left;
  openSettings(widenAndLeave(IDCANCEL, 60));
  EXPECT_EQ(opened.right - opened.left, width) << "OK remembered the size";
  RECT reopened{};
  openSettings([&](HWND dialog) {
    GetWindowRect(dialog, &reopened);
    clickButton(dialog, IDOK);
  });
  EXPECT_EQ(reopened.right - reopened.left, width + 60);
  host().shutdown();
  // The third opening was left with OK without a move, and the size kept by the earlier Cancel
  // must still be there. Entries 0 and 2 of the array are the left and right edges.
  const json stored = readJson(settings().readFile(settings().configFile()))["Settings dialog placement"];
  ASSERT_TRUE(stored.is_array());
  EXPECT_EQ(stored[2].get<int>() - stored[0].get<int>(), width + 60);
}

// Widened, the family list takes the width and Apply, OK and Cancel keep to the right edge.
TEST_F(SettingsDialogTest, ResizingWidensTheFamilyListAndKeepsTheButtonsRight) {
  startWith(R"({"*ConfigurationFor*": "Quorvel"})");
  openSettings([](HWND dialog) {
    // For each control, the first flag says that it grows with the dialog and the second that it
    // moves with the right edge. Those with neither keep their place and size while the dialog
    // gets 80 wider.
    test::expectWidening(dialog,
                         {{sizeEdit, false, false},
                          {familyCombo, true, false},
                          {overrideBox, false, false},
                          {shortcutList, false, false},
                          {applyButton, false, true},
                          {IDOK, false, true},
                          {IDCANCEL, false, true}},
                         80);
  });
}

// Asks for the text alone through the mask. The buffer starts zeroed, so a column that is not
// there gives an empty title, and the comparison fails.
std::wstring columnTitle(HWND list, int index) {
  wchar_t title[64] = {};
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT;
  column.pszText = title;
  column.cchTextMax = 64;
  SendMessageW(list, LVM_GETCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
  return title;
}

// Every label, button and column title in the editor's language: Turkish from the built-in texts,
// and from a user's file of an older version (which knows none of them) the English ones.
TEST_F(SettingsDialogTest, ItsLabelsButtonsAndColumnsSpeakTheEditorsLanguage) {
  // Texts are kept by control id, and the same ids are then handed to the check that each text
  // fits its control.
  struct Case {
    const char* name;
    const char* languageFile;
    std::vector<std::pair<int, std::wstring>> texts;
    std::wstring action, shortcut;
  };
  const Case cases[] = {
      {"Turkish",
       "turkish.xml",
       {{1004, L"Yaz\u0131 Tipi Boyutu:"},
        {1007, L"Yaz\u0131 Tipi Ailesi:"},
        {overrideBox, L"K\u0131sayollar\u0131 Ge\u00e7ersiz K\u0131l"},
        {rememberBox, L"Yeniden a\u00e7\u0131lan belgeleri klas\u00f6rlerine geri koy"},
        {applyButton, L"Uygula"},
        {IDOK, L"Tamam"},
        {IDCANCEL, L"\u0130ptal"}},
       L"Eylem",
       L"K\u0131sayol"},
      {"a user's file without these keys",
       "german.xml",
       {{1004, L"Font Size:"},
        {1007, L"Font Family:"},
        {overrideBox, L"Override Shortcuts"},
        {rememberBox, L"Put reopened documents back into their folders"},
        {applyButton, L"Apply"},
        {IDOK, L"OK"},
        {IDCANCEL, L"Cancel"}},
       L"Action",
       L"Shortcut"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // Holds a single menu text and none of the dialog's. It is written for both rows, but only the
    // second names german.xml as the editor's language file.
    settings().writePluginLanguageFile(
        L"german.xml", "<Language><Menu><Item id=\"IDM_SETTINGS\" text=\"Einstellungen...\"/></Menu></Language>");
    host().setNativeLanguageFileName(c.languageFile);
    startWith(R"({"*ConfigurationFor*": "Quorvel"})");
    openSettings([&](HWND dialog) {
      std::vector<int> ids;
      for (const auto& [id, text] : c.texts) {
        EXPECT_EQ(controlText(dialog, id), text) << id;
        ids.push_back(id);
      }
      // Translated labels can be longer than the English ones the dialog was laid out with, so
      // their room is checked for each language.
      test::expectTextsFit(dialog, ids);
      HWND list = GetDlgItem(dialog, shortcutList);
      EXPECT_EQ(columnTitle(list, 0), c.action);
      EXPECT_EQ(columnTitle(list, 1), c.shortcut);
      clickButton(dialog, IDCANCEL);
    });
  }
}

// Each opening gives back what it made: the list view's font and every window.
TEST_F(SettingsDialogTest, ManyOpeningsLeaveNoHandlesBehind) {
  startWith(R"({"*ConfigurationFor*": "Quorvel"})");
  HFONT listFont = nullptr;
  std::vector<HWND> windows;
  openSettings([&](HWND dialog) {
    // Only the handle values are kept; they are looked at again after the dialog has gone, to see
    // whether they still stand for anything.
    listFont = reinterpret_cast<HFONT>(SendDlgItemMessageW(dialog, shortcutList, WM_GETFONT, 0, 0));
    windows = windowsOf(dialog);
    clickButton(dialog, IDCANCEL);
  });
  ASSERT_NE(listFont, nullptr);
  // GetObjectType answers 0 for a handle that is no longer a GDI object.
  EXPECT_EQ(GetObjectType(listFont), 0u) << "the list view's font outlived the dialog";
  // Without this, an empty list would let the loop below pass without checking a window.
  ASSERT_GT(windows.size(), 10u);
  for (HWND window : windows) EXPECT_FALSE(IsWindow(window));
  // Wine counts nothing here (GetGuiResources answers 0); Windows counts every handle.
  const DWORD gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  // Both counts are taken after the first opening, so what is made once and kept is already in
  // them.
  const DWORD user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  for (int i = 0; i < 25; ++i) {
    // Even rounds leave with Cancel; odd ones press Apply, which keeps the dialog open until
    // openSettings cancels it. Both ways out are covered.
    openSettings([i](HWND dialog) { clickButton(dialog, i % 2 == 0 ? IDCANCEL : applyButton); });
  }
  if (gdi > 0) {
    // Two handles of slack allow for unrelated changes, yet a single handle lost at each opening
    // would add 25 and fail.
    EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdi + 2);
    EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), user + 2);
  }
}

}  // namespace
}  // namespace quorvel
