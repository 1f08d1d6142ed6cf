// The panel's popup menus opened as a user opens them (a right click on an item, beside it, on
// empty space, the menu key), read while they are open, and the commands chosen in them.
#include <gtest/gtest.h>

#include "menu_capture.h"

#include <cstring>
#include <functional>
#include <utility>
#include "drag.h"
#include "sync_test_support.h"

namespace quorvel {
namespace {

using namespace synctest;
using menutest::describeMenu;
using menutest::MenuCapture;
using standin::BufferId;
using standin::mainView;
using Lines = std::vector<std::string>;

constexpr int readOnlyLight = 6;
constexpr int plainLight = 2;

// Two leading spaces mark a submenu's entry, and a line without an id is a separator or opens a
// submenu. Positions matter, since fileMenuWith() replaces lines by index: 6 is the Explorer
// entry, 16 is Read-Only.
const Lines fileMenu = {
    "Close [40100]", "Wrap in folder [40101]", "-", "Save [41006]", "Save As... [41008]", "Open Into",
    "  Open Containing Folder in Explorer [41019]", "  Open Containing Folder in cmd [41020]",
    "  Open Containing Folder as Workspace [41025] (off)", "  -", "  Open in Default Viewer [41023]",
    "Rename [41017]", "Move to Recycle Bin [41016]", "Reload [41014]", "Print [41010]", "-",
    "Read-Only in Notepad++ [42028]", "-", "Copy to Clipboard", "  Copy Full File Path [42029]",
    "  Copy Filename [42030]", "  Copy Current Dir. Path [42031]", "Move Document",
    "  Move to Other View [10001]", "  Clone to Other View [10002]"};

// Undo and Redo greyed: nothing was edited yet.
const Lines panelMenu = {"Find... [40120]", "-", "Undo [40105] (off)", "Redo [40106] (off)", "-",
                         "Expand All [40110]", "Collapse All [40111]", "-", "Import Workspace... [40142]",
                         "Export as Workspace... [40141]", "-", "Font Size",
                         "  Increase Plugin Font Size: 10 px [40002]",
                         "  Decrease Plugin Font Size: 10 px [40003]"};

// Nothing was closed from a folder yet: nothing to reopen.
const Lines folderMenu = {"Unwrap [40104]", "Rename [40103]", "-", "Close All in Folder [40107]",
                          "Reopen Closed Documents [40130] (off)", "Save All in Folder [40108]",
                          "Sort by Name [40109]", "-", "Export as Workspace... [40140]"};

// The file menu with these lines changed.
Lines fileMenuWith(std::initializer_list<std::pair<std::size_t, const char*>> changes) {
  // Works on a copy, so the shared list stays as it is for the other cases.
  Lines lines = fileMenu;
  // The index is not checked, so it must stay below the 25 lines of fileMenu.
  for (const auto& [index, line] : changes) lines[index] = line;
  return lines;
}

class PanelMenusTest : public SyncScenario {
 public:
  // Folder F holding b; a; an unsaved draft kept in a backup; a read-only file.
  void SetUp() override {
    SyncScenario::SetUp();
    const std::wstring a = settings().createDocument(L"a.txt");
    const std::wstring b = settings().createDocument(L"b.txt");
    const std::wstring locked = settings().createDocument(L"locked.txt");
    const std::wstring backup = settings().root() + L"\\backup\\new 3@2026-12-21";
    // The last number of each stored entry is its place: F is 0, b.txt 1, a.txt 2. The draft and
    // locked.txt are not stored and are known from the session only.
    settings().writeStorageFile(
        storedRoot(json::array({storedFile(a, 2)}),
                   json::array({storedFolder("F", 0, json::array({storedFile(b, 1)}), json::array(), true)}))
            .dump());
    settings().writeSessionFile(sessionXml({{a}, {b}, {L"new 3", backup}, {locked, L"", true}}));
    bufA = host().addDocument(a, mainView);
    bufB = host().addDocument(b, mainView);
    host().setBackupPath(host().addDocument(L"new 3", mainView), backup);
    bufLocked = host().addDocument(locked, mainView);
    host().setReadOnly(bufLocked, true);
    // Made active before the plugin loads, whatever the documents added after it did to the active
    // tab.
    host().activate(bufA, mainView);
    loadPlugin();
    showPanel();
  }

  HTREEITEM itemOf(const std::wstring& text) { return item(text).item; }
  // A point of the item's row in screen coordinates: on its label, or past its right end.
  POINT pointOn(HTREEITEM target, bool besideLabel) {
    RECT text{};
    // TVM_GETITEMRECT reads the item handle from the start of the same RECT that it then fills, so
    // the handle is copied in first.
    std::memcpy(&text, &target, sizeof(target));
    // TRUE asks for the label's rectangle only. With the whole row there would be no place beside
    // the label to aim at.
    SendMessageW(tree(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&text));
    // The result is in the tree's client coordinates, which rightClick() expects and converts
    // itself. For a label from x 40 to 100 and y 16 to 32 it gives (70, 24) on the label and (130,
    // 24) beside it.
    POINT point{besideLabel ? text.right + 30 : (text.left + text.right) / 2, (text.top + text.bottom) / 2};
    return point;
  }
  // Five pixels above the lower edge of the tree. This counts on the rows ending higher up,
  // otherwise the click would land on an entry.
  POINT belowTheItems() {
    RECT client{};
    GetClientRect(tree(), &client);
    return {20, client.bottom - 5};
  }
  // A right click as the mouse makes it, at a point of the tree's client area.
  void rightClick(POINT client) {
    POINT screen = client;
    // Only the copy is converted: the cursor is set in screen coordinates, the mouse messages
    // carry client ones.
    ClientToScreen(tree(), &screen);
    SetCursorPos(screen.x, screen.y);
    const LPARAM at = MAKELPARAM(client.x, client.y);
    // The release is queued before the press is sent. The tree view waits for it in a loop of its
    // own while handling the press, so in the other order SendMessageW() would not come back.
    PostMessageW(tree(), WM_RBUTTONUP, 0, at);
    SendMessageW(tree(), WM_RBUTTONDOWN, MK_RBUTTON, at);
    host().pumpMessages();
  }
  Lines menuAt(POINT client) {
    // Constructed before the click, so that it is in place when the menu opens.
    MenuCapture menu;
    rightClick(client);
    // A click that opens nothing gives a line of its own, so a case can expect it like any menu.
    return menu.shown() ? describeMenu(menu.items()) : Lines{"(no menu)"};
  }
  // Right-clicks the label and has the capture pick the given id. A failed ASSERT_TRUE leaves only
  // this helper, and the calling test goes on.
  void choose(const std::wstring& text, int id) {
    MenuCapture menu(host().panel(), id);
    rightClick(pointOn(itemOf(text), false));
    ASSERT_TRUE(menu.shown());
    // Lets messages still queued after the choice run before the caller checks their effect.
    host().pumpMessages();
  }

  BufferId bufA = 0, bufB = 0, bufLocked = 0;
};

TEST_F(PanelMenusTest, EachPlaceOfTheTreeOpensItsMenuWithItsStates) {
  struct Case {
    const char* where;
    std::function<POINT(PanelMenusTest&)> point;
    Lines menu;
  };
  const Case cases[] = {
      {"a saved file", [](PanelMenusTest& t) { return t.pointOn(t.itemOf(L"a.txt"), false); }, fileMenu},
      {"a draft kept in a backup", [](PanelMenusTest& t) { return t.pointOn(t.itemOf(L"new 3"), false); },
       fileMenuWith({{6, "  Open Containing Folder in Explorer [41019] (off)"},
                     {7, "  Open Containing Folder in cmd [41020] (off)"},
                     {10, "  Open in Default Viewer [41023] (off)"},
                     {12, "Move to Recycle Bin [41016] (off)"},
                     {13, "Reload [41014] (off)"},
                     {14, "Print [41010] (off)"}})},
      {"a read-only file", [](PanelMenusTest& t) { return t.pointOn(t.itemOf(L"locked.txt"), false); },
       fileMenuWith({{16, "Read-Only in Notepad++ [42028] (checked)"}})},
      {"a folder", [](PanelMenusTest& t) { return t.pointOn(t.itemOf(L"F"), false); },
       folderMenu},
      {"beside a folder's label", [](PanelMenusTest& t) { return t.pointOn(t.itemOf(L"F"), true); }, panelMenu},
      {"beside a file's label", [](PanelMenusTest& t) { return t.pointOn(t.itemOf(L"a.txt"), true); },
       Lines{"(no menu)"}},
      {"empty space", [](PanelMenusTest& t) { return t.belowTheItems(); }, panelMenu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    EXPECT_EQ(menuAt(c.point(*this)), c.menu);
  }

}

// The menu key and Shift+F10 (-1, -1): the selected entry's menu, opening below the start of its
// label; with nothing selected, the panel menu at the tree's corner.
TEST_F(PanelMenusTest, TheKeyboardsMenuIsTheSelectedEntrysAtItsRow) {
  struct Case {
    const wchar_t* selected;  // null: nothing selected
    Lines menu;
  };
  const Case cases[] = {
      {L"a.txt", fileMenu},
      {L"locked.txt", fileMenuWith({{16, "Read-Only in Notepad++ [42028] (checked)"}})},
      {L"F", folderMenu},
      {nullptr, panelMenu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected != nullptr ? toUtf8(c.selected) : std::string("nothing selected"));
    const HTREEITEM item = c.selected != nullptr ? itemOf(c.selected) : nullptr;
    SendMessageW(tree(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    host().pumpMessages();
    POINT expected{0, 0};
    if (item != nullptr) {
      const RECT label = standin::itemTextRect(tree(), item);
      expected = {label.left, label.bottom};
    }
    ClientToScreen(tree(), &expected);

    // The message as Windows makes it from the keys, then the keys themselves typed in the tree:
    // Wine makes no message of the Menu key, so the tree makes it for both keys.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"WM_CONTEXTMENU", [this] {
           SendMessageW(host().panel(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree()), MAKELPARAM(-1, -1));
         }},
        {"Menu key", [this] { paneltest::typeKey(host(), VK_APPS); }},
        {"Shift+F10", [this] { paneltest::typeKey(host(), VK_F10, {false, true}); }},
    };
    for (const auto& [name, press] : ways) {
      SCOPED_TRACE(name);
      SetFocus(tree());
      MenuCapture key;
      press();
      ASSERT_TRUE(key.shown());
      EXPECT_EQ(describeMenu(key.items()), c.menu);
      // Wine and Windows put a menu's frame a pixel or two beside the point it was asked for.
      EXPECT_NEAR(key.where().left, expected.x, 3);
      EXPECT_NEAR(key.where().top, expected.y, 3);
      // One menu for one press.
      MenuCapture second;
      host().pumpMessages();
      EXPECT_FALSE(second.shown());
    }
  }
}

TEST_F(PanelMenusTest, FileCommandsReachTheEditorForTheEntrysDocument) {
  struct Case {
    int id;
    int editorCommand;
  };
  // Editor commands pass through with their own id. The panel's own Close, 40100, must reach the
  // editor as 41003.
  for (const Case& c : {Case{41006, 41006}, Case{41017, 41017}, Case{42029, 42029}, Case{40100, 41003}}) {
    SCOPED_TRACE(c.id);
    host().activate(bufB, mainView);  // another document is active before the click
    // Cleared after activate(), so only what the click and the command cause is counted.
    host().clearRecords();
    choose(L"a.txt", c.id);
    ASSERT_EQ(host().menuCommands().size(), 1u);
    EXPECT_EQ(host().menuCommands()[0].commandId, c.editorCommand);
    // The command names the document by its buffer id, so it does not rest on the active tab
    // alone.
    EXPECT_EQ(host().menuCommands()[0].wParam, static_cast<WPARAM>(bufA));
    EXPECT_EQ(host().menuCommands()[0].buffer, bufA);  // the click made it the active one
  }

  // Move to the other view: the entry's tab is activated first, then the command goes.
  host().activate(bufB, mainView);
  host().clearRecords();
  choose(L"a.txt", 10001);
  const auto& calls = host().hostCalls();
  // Gives the position of the first call with this message, or calls.size() if there is none.
  const auto at = [&calls](UINT message) {
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].message == message) return i;
    }
    return calls.size();
  };
  // Checked first, because a missing command would give calls.size() and the next comparison could
  // then pass wrongly. A missing activation does fail there: with 3 calls and the command at 2, 3
  // is not less than 2.
  ASSERT_LT(at(npp::NPPM_MENUCOMMAND), calls.size());
  EXPECT_LT(at(npp::NPPM_ACTIVATEDOC), at(npp::NPPM_MENUCOMMAND));
  EXPECT_EQ(host().menuCommands().back().commandId, 10001);

  // With nothing selected, no command does anything.
  SendMessageW(tree(), TVM_SELECTITEM, TVGN_CARET, 0);
  host().clearRecords();
  // Sent straight to the panel, since a right click on an entry would select it again.
  SendMessageW(host().panel(), WM_COMMAND, MAKEWPARAM(41006, 0), 0);
  EXPECT_TRUE(host().menuCommands().empty());
}

TEST_F(PanelMenusTest, ReadOnlyFromTheMenuFlipsBothEntriesWhicheverWayTheEditorTellsIt) {
  host().cloneToOtherView(bufA, mainView);
  // The five entries of SetUp() and the clone's own.
  ASSERT_EQ(shown().size(), 6u);
  // Reads the tree anew at each call and lists the icon of every a.txt entry. Comparing with two
  // values also proves that neither entry is lost or doubled.
  const auto icons = [this] {
    std::vector<int> both;
    for (const ShownItem& shown : items()) {
      if (shown.text == L"a.txt") both.push_back(shown.image);
    }
    return both;
  };
  ASSERT_EQ(icons(), (std::vector<int>{plainLight, plainLight}));

  // The editor's own order: its toggle tells the new state while the command runs.
  host().setMenuCommandHandler([this](WPARAM, int id) -> LRESULT {
    // The click has made a.txt the current document, so this flips its state, here from false to
    // true, before the command returns.
    if (id == 42028) host().setReadOnly(host().currentBuffer(), !host().document(host().currentBuffer())->readOnly);
    return TRUE;
  });
  choose(L"a.txt", 42028);
  EXPECT_EQ(icons(), (std::vector<int>{readOnlyLight, readOnlyLight}));

  // Told only after the command: the entries are set, not flipped twice.
  host().setMenuCommandHandler([](WPARAM, int) -> LRESULT { return TRUE; });
  choose(L"a.txt", 42028);
  EXPECT_EQ(icons(), (std::vector<int>{plainLight, plainLight}));
  // The late notice repeats the state already shown. Were it taken as another flip, the icons
  // would go back to 6.
  host().setReadOnly(bufA, false);
  EXPECT_EQ(icons(), (std::vector<int>{plainLight, plainLight}));
}

TEST_F(PanelMenusTest, ThePanelMenusFontItemsShowTheSizeEachTimeItOpens) {
  for (int i = 0; i < 3; ++i) host().runCommand(3);  // the Plugins menu's Increase
  const Lines shown = menuAt(belowTheItems());
  EXPECT_EQ(Lines(shown.begin() + 11, shown.end()),
            (Lines{"Font Size", "  Increase Plugin Font Size: 13 px [40002]",
                   "  Decrease Plugin Font Size: 13 px [40003]"}));
  MenuCapture menu(host().panel(), 40003);
  rightClick(belowTheItems());
  ASSERT_TRUE(menu.shown());
  host().pumpMessages();
  EXPECT_EQ(host().menuItemText(4), L"Decrease Plugin Font Size: 12 px");
  EXPECT_EQ(menuAt(belowTheItems())[12], "  Increase Plugin Font Size: 12 px [40002]");
}

TEST_F(PanelMenusTest, MenusAndThePluginsEntriesFollowALanguageChange) {
  host().changeNativeLanguage("turkish.xml");
  const Lines menu = menuAt(pointOn(itemOf(L"a.txt"), false));
  ASSERT_FALSE(menu.empty());
  EXPECT_EQ(menu[0], "Kapat [40100]");
  EXPECT_EQ(menu[1], "Klas\xC3\xB6re al [40101]");
  EXPECT_EQ(menuAt(pointOn(itemOf(L"F"), false)),
            (Lines{"Klas\xC3\xB6r\xC3\xBC \xC3\x87\xC3\xB6z [40104]", "Yeniden Adland\xC4\xB1r [40103]", "-",
                   "Klas\xC3\xB6rdekilerin T\xC3\xBCm\xC3\xBCn\xC3\xBC Kapat [40107]",
                   "Kapat\xC4\xB1lan Belgeleri Yeniden A\xC3\xA7 [40130] (off)",
                   "Klas\xC3\xB6rdekilerin T\xC3\xBCm\xC3\xBCn\xC3\xBC Kaydet [40108]",
                   "Ada G\xC3\xB6re S\xC4\xB1rala [40109]", "-",
                   "\xC3\x87" "al\xC4\xB1\xC5\x9F" "ma Alan\xC4\xB1 Olarak D\xC4\xB1\xC5\x9F" "a Aktar... [40140]"}));
  const Lines turkishPanel = menuAt(belowTheItems());
  EXPECT_EQ(Lines(turkishPanel.begin(), turkishPanel.begin() + 12),
            (Lines{"Bul... [40120]", "-", "Geri Al [40105] (off)", "Yinele [40106] (off)", "-",
                   "T\xC3\xBCm\xC3\xBCn\xC3\xBC Geni\xC5\x9Flet [40110]",
                   "T\xC3\xBCm\xC3\xBCn\xC3\xBC Daralt [40111]", "-",
                   "\xC3\x87" "al\xC4\xB1\xC5\x9F" "ma Alan\xC4\xB1n\xC4\xB1 \xC4\xB0\xC3\xA7" "e Aktar... [40142]",
                   "\xC3\x87" "al\xC4\xB1\xC5\x9F" "ma Alan\xC4\xB1 Olarak D\xC4\xB1\xC5\x9F" "a Aktar... [40141]", "-",
                   "Yaz\xC4\xB1 Tipi Boyutu"}));
  EXPECT_EQ(toUtf8(host().menuItemText(0)), "Quorvel Panelini G\xC3\xB6ster");
  EXPECT_EQ(toUtf8(host().menuItemText(3)), "Eklenti Yaz\xC4\xB1 Tipi Boyutunu Art\xC4\xB1r: 10 px");

  host().changeNativeLanguage("english.xml");
  EXPECT_EQ(menuAt(pointOn(itemOf(L"a.txt"), false)), fileMenu);
  EXPECT_EQ(host().menuItemText(0), L"Show Quorvel Panel");
}

// A user's language file written before the folder-wide commands and the undo: its own texts
// where it has them, English for the entries it does not know, never an empty label.
TEST_F(PanelMenusTest, ALanguageFileWithoutTheNewerKeysShowsTheirEnglishTexts) {
  settings().writePluginLanguageFile(L"german.xml",
                       "<Language><Menu><Item id=\"MENU_ID_FOLDER_UNWRAP\" text=\"Aufl\xC3\xB6sen\"/>"
                       "<Item id=\"MENU_ID_FOLDER_RENAME\" text=\"Umbenennen\"/></Menu></Language>");
  host().changeNativeLanguage("german.xml");
  EXPECT_EQ(menuAt(pointOn(itemOf(L"F"), false)),
            (Lines{"Aufl\xC3\xB6sen [40104]", "Umbenennen [40103]", "-", "Close All in Folder [40107]",
                   "Reopen Closed Documents [40130] (off)", "Save All in Folder [40108]",
                   "Sort by Name [40109]", "-", "Export as Workspace... [40140]"}));
  const Lines panel = menuAt(belowTheItems());
  EXPECT_EQ(Lines(panel.begin(), panel.begin() + 12),
            (Lines{"Find... [40120]", "-", "Undo [40105] (off)", "Redo [40106] (off)", "-", "Expand All [40110]",
                   "Collapse All [40111]", "-", "Import Workspace... [40142]", "Export as Workspace... [40141]", "-",
                   "Font Size"}));
}

}  // namespace
}  // namespace quorvel
