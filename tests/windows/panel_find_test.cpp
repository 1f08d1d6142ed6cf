// Finding an entry by name, as a user does it from the keyboard: Ctrl+F in the tree opens the
// find box above it, typing selects the first entry whose name holds the text and opens the
// folders above it, Enter and F3 go on to the next match and wrap round, Esc gives the tree the
// keyboard back on the last match, Ctrl+Enter opens a found document. Nothing of it activates a
// document or types into one, and no item of the tree is made anew or taken away.
#include <gtest/gtest.h>

#include <functional>

#include "panel/menu_layout.h"
#include "panel_test_support.h"

namespace quorvel {
namespace {

using namespace paneltest;
using standin::BufferId;
using standin::mainView;
using standin::secondView;

struct Held3 {
  bool control = false;
  bool shift = false;
};

class PanelFindTest : public standin::StandinTest {
 protected:
  // Box [alpha.txt; Inner [alpha-notes.txt]], both closed; notes.txt; Alpha [gamma.txt] open;
  // beta.txt, the active document. The tree has the keyboard with notes.txt selected.
  void SetUp() override {
    StandinTest::SetUp();
    for (const wchar_t* name : {L"alpha.txt", L"alpha-notes.txt", L"notes.txt", L"gamma.txt", L"beta.txt"}) {
      paths[name] = settings().createDocument(name);
    }
    const json inner = storedFolder("Inner", 2, json::array({storedFile(paths[L"alpha-notes.txt"], 3)}));
    const json boxFolder = storedFolder("Box", 0, json::array({storedFile(paths[L"alpha.txt"], 1)}), json::array({inner}));
    const json alpha = storedFolder("Alpha", 5, json::array({storedFile(paths[L"gamma.txt"], 6)}), json::array(), true);
    settings().writeStorageFile(
        storedRoot(json::array({storedFile(paths[L"notes.txt"], 4), storedFile(paths[L"beta.txt"], 7)}),
                   json::array({boxFolder, alpha}))
            .dump());
    std::vector<SessionDocument> session;
    for (const wchar_t* name : {L"alpha.txt", L"alpha-notes.txt", L"notes.txt", L"gamma.txt", L"beta.txt"}) {
      session.emplace_back(paths[name]);
      buffers[name] = host().addDocument(paths[name], mainView);
    }
    settings().writeSessionFile(sessionXml(session));
    host().activate(buffers[L"beta.txt"], mainView);
    loadPlugin();
    host().runCommand(0);
    tree = treeOf(host());
    ASSERT_NE(tree, nullptr);
    box = GetDlgItem(host().panel(), IDC_FIND_BOX);
    ASSERT_NE(box, nullptr);
    host().pumpMessages();
    ASSERT_EQ(outline(shownItems(tree)),
              (std::vector<std::string>{"Box #0", "  alpha.txt #1", "  Inner #2", "    alpha-notes.txt #3",
                                        "notes.txt #4", "Alpha #5", "  gamma.txt #6", "beta.txt #7"}));
    SetFocus(tree);
    host().pumpMessages();
    ASSERT_EQ(selectedLine(), "beta.txt #7");
    ASSERT_EQ(GetFocus(), tree);
    itemsBefore = handles();
    host().clearRecords();
  }

  std::string selectedLine() const { return selectedOutlineLine(tree); }

  bool expanded(const wchar_t* folder) const {
    const ShownItem* item = findShown(shownItems(tree), folder);
    return item != nullptr && item->expanded;
  }

  std::vector<HTREEITEM> handles() const {
    std::vector<HTREEITEM> out;
    for (const ShownItem& item : shownItems(tree)) out.push_back(item.item);
    return out;
  }

  void type(const std::string& text) { typeText(host(), text); }
  void press(WORD key, Held3 held = {}) { typeKey(host(), key, {held.control, held.shift, false}); }

  // The tree's top edge in the panel's client area, and the box's bottom one.
  int treeTop() { return childRect(tree).top; }
  RECT childRect(HWND child) {
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, host().panel(), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }

  // Nothing typed reached a document, and none was activated.
  void expectNoDocumentTouched() {
    EXPECT_EQ(host().countHostCalls(npp::NPPM_ACTIVATEDOC), 0u);
    EXPECT_EQ(host().currentBuffer(), buffers[L"beta.txt"]);
    for (int view : {mainView, secondView}) {
      EXPECT_TRUE(host().keysDown(view).empty()) << "keys reached view " << view;
      EXPECT_EQ(toUtf8(host().typedText(view)), "") << "typed into view " << view;
    }
  }

  std::string boxText() const {
    wchar_t text[64] = {};
    GetWindowTextW(box, text, 64);
    return toUtf8(text);
  }

  // The box's background as the panel paints it (WM_CTLCOLOREDIT).
  COLORREF boxBackground() {
    HDC dc = GetDC(box);
    const auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(host().panel(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(box)));
    ReleaseDC(box, dc);
    LOGBRUSH read{};
    if (brush == nullptr || GetObjectW(brush, sizeof(read), &read) == 0) return CLR_INVALID;
    return read.lbColor;
  }

  std::map<std::wstring, std::wstring> paths;
  std::map<std::wstring, BufferId> buffers;
  std::vector<HTREEITEM> itemsBefore;
  HWND tree = nullptr;
  HWND box = nullptr;
};

TEST_F(PanelFindTest, CtrlFOpensTheBoxAboveTheTreeWhichGivesUpOnlyThatRoom) {
  RECT panel{};
  GetClientRect(host().panel(), &panel);
  ASSERT_FALSE(IsWindowVisible(box));
  ASSERT_EQ(childRect(tree).top, 0);
  ASSERT_EQ(childRect(tree).bottom, panel.bottom);

  press('F', {true, false});
  EXPECT_TRUE(IsWindowVisible(box));
  EXPECT_EQ(GetFocus(), box) << "the next key would not reach the box";
  const RECT boxRect = childRect(box);
  EXPECT_EQ(boxRect.top, 0);
  EXPECT_EQ(boxRect.right - boxRect.left, panel.right);
  EXPECT_GT(boxRect.bottom, 10);
  EXPECT_EQ(treeTop(), boxRect.bottom);
  EXPECT_EQ(childRect(tree).bottom, panel.bottom);
  EXPECT_EQ(selectedLine(), "beta.txt #7") << "opening the box selects nothing";
  expectNoDocumentTouched();

  // The panel keeps its size while the box opens and closes; the tree gets its room back.
  press(VK_ESCAPE);
  RECT after{};
  GetClientRect(host().panel(), &after);
  EXPECT_EQ(after.bottom, panel.bottom);
  EXPECT_FALSE(IsWindowVisible(box));
  EXPECT_EQ(treeTop(), 0);
}

TEST_F(PanelFindTest, TypingAndTheNextAndPreviousKeysSelectMatchesOpeningTheirFoldersAndWrap) {
  press('F', {true, false});
  struct Step {
    const char* keys;
    std::function<void()> act;
    const char* selected;
  };
  const Step steps[] = {
      {"a: the first entry holding it, in a closed folder", [&] { type("a"); }, "  alpha.txt #1"},
      {"alph goes on from the top", [&] { type("lph"); }, "  alpha.txt #1"},
      {"Enter: the next one, two closed folders down", [&] { press(VK_RETURN); }, "    alpha-notes.txt #3"},
      {"F3: a folder of that name", [&] { press(VK_F3); }, "Alpha #5"},
      {"Enter after the last wraps to the top", [&] { press(VK_RETURN); }, "  alpha.txt #1"},
      {"Shift+Enter before the first wraps to the bottom", [&] { press(VK_RETURN, {false, true}); }, "Alpha #5"},
      {"Shift+F3: the previous one", [&] { press(VK_F3, {false, true}); }, "    alpha-notes.txt #3"},
      {"capitals match too", [&] {
         for (int i = 0; i < 4; ++i) press(VK_BACK);
         for (char c : std::string("NOTES")) press(static_cast<WORD>(c), {false, true});
       },
       "    alpha-notes.txt #3"},
      {"a text no name holds leaves the selection", [&] { type("x"); }, "    alpha-notes.txt #3"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.keys);
    step.act();
    EXPECT_EQ(selectedLine(), step.selected) << "after [" << boxText() << "]";
    EXPECT_EQ(GetFocus(), box) << "the box lost the keyboard";
    expectNoDocumentTouched();
  }
  EXPECT_TRUE(expanded(L"Box"));
  EXPECT_TRUE(expanded(L"Inner"));
  EXPECT_EQ(handles(), itemsBefore) << "an item was made anew or taken away";

  // The stored tree learns the opened folders with the next save.
  host().openFile(settings().createDocument(L"later.txt"), mainView);
  host().pumpMessages();
  writePendingSave();
  const json stored = readJson(storedText());
  ASSERT_TRUE(stored.is_object());
  EXPECT_EQ(stored["folderList"][0]["isExpanded"], true);
  EXPECT_EQ(stored["folderList"][0]["folderList"][0]["isExpanded"], true);
}

TEST_F(PanelFindTest, EscClosesTheBoxAndTheTreeHasTheKeyboardOnTheLastMatch) {
  press('F', {true, false});
  type("gamma");
  ASSERT_EQ(selectedLine(), "  gamma.txt #6");
  press(VK_ESCAPE);
  EXPECT_FALSE(IsWindowVisible(box));
  EXPECT_EQ(GetFocus(), tree);
  EXPECT_EQ(selectedLine(), "  gamma.txt #6");
  expectNoDocumentTouched();
  // The next key is the tree's own: Down opens the entry below and the tree keeps the keyboard.
  press(VK_DOWN);
  EXPECT_EQ(selectedLine(), "beta.txt #7");
  EXPECT_EQ(GetFocus(), tree);
  // Closed, F3 is no longer the box's and selects nothing.
  press(VK_F3);
  EXPECT_EQ(selectedLine(), "beta.txt #7");

  host().clearRecords();
  // Opened again, the box keeps its text, all of it selected so typing replaces it.
  press('F', {true, false});
  EXPECT_EQ(GetFocus(), box);
  DWORD start = 1;
  DWORD end = 0;
  SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 5u);
  type("notes");
  EXPECT_EQ(selectedLine(), "    alpha-notes.txt #3");
  // Ctrl+F in the box selects its text again, which the next letters replace.
  press('F', {true, false});
  type("gam");
  EXPECT_EQ(boxText(), "gam");
  EXPECT_EQ(selectedLine(), "  gamma.txt #6");
  expectNoDocumentTouched();
}

TEST_F(PanelFindTest, F3InTheTreeGoesOnWhileTheBoxIsOpenAndTheTreeKeepsTheKeyboard) {
  press('F', {true, false});
  type("notes");
  ASSERT_EQ(selectedLine(), "    alpha-notes.txt #3");
  SetFocus(tree);
  host().clearRecords();
  press(VK_F3);
  EXPECT_EQ(selectedLine(), "notes.txt #4");
  EXPECT_EQ(GetFocus(), tree);
  press(VK_F3, {false, true});
  EXPECT_EQ(selectedLine(), "    alpha-notes.txt #3");
  expectNoDocumentTouched();
}

TEST_F(PanelFindTest, CtrlEnterOpensAFoundDocumentAndHandsItTheKeyboard) {
  press('F', {true, false});
  type("inner");
  ASSERT_EQ(selectedLine(), "  Inner #2");
  press(VK_RETURN, {true, false});
  EXPECT_TRUE(IsWindowVisible(box)) << "a folder has no document to open";
  expectNoDocumentTouched();

  SetWindowTextW(box, L"");
  type("gamma");
  press(VK_RETURN, {true, false});
  EXPECT_EQ(host().countHostCalls(npp::NPPM_ACTIVATEDOC), 1u);
  EXPECT_EQ(host().currentBuffer(), buffers[L"gamma.txt"]);
  EXPECT_FALSE(IsWindowVisible(box));
  EXPECT_EQ(GetFocus(), host().view(mainView));
  EXPECT_EQ(toUtf8(host().typedText(mainView)), "") << "the Enter itself is no line break in the document";
  EXPECT_EQ(selectedLine(), "  gamma.txt #6");
}

TEST_F(PanelFindTest, ThePanelMenusFindOpensTheBoxWithTheKeyboard) {
  SendMessageW(host().panel(), WM_COMMAND, MAKEWPARAM(menuIds::find, 0), 0);
  host().pumpMessages();
  EXPECT_TRUE(IsWindowVisible(box));
  EXPECT_EQ(GetFocus(), box);
  type("beta");
  EXPECT_EQ(selectedLine(), "beta.txt #7");
  expectNoDocumentTouched();
}

// The tree view drawn into a bitmap, as it paints itself.
COLORREF rowEndColour(HWND tree, HTREEITEM item) {
  RECT client{};
  GetClientRect(tree, &client);
  RECT row{};
  std::memcpy(&row, &item, sizeof(item));
  SendMessageW(tree, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&row));
  HDC screen = GetDC(tree);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  ReleaseDC(tree, screen);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  SendMessageW(tree, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
  const COLORREF colour = GetPixel(dc, client.right - 3, (row.top + row.bottom) / 2);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return colour;
}

// The row's colour on screen, once the tree view has painted what was invalidated: only rows the
// panel asked to be painted again can have changed.
COLORREF shownRowEndColour(HWND tree, HTREEITEM item) {
  // Wherever an earlier case left the pointer, no row is the hot one.
  SendMessageW(tree, WM_MOUSELEAVE, 0, 0);
  UpdateWindow(tree);
  RECT client{};
  GetClientRect(tree, &client);
  RECT row{};
  std::memcpy(&row, &item, sizeof(item));
  SendMessageW(tree, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&row));
  HDC dc = GetDC(tree);
  const COLORREF colour = GetPixel(dc, client.right - 3, (row.top + row.bottom) / 2);
  ReleaseDC(tree, dc);
  return colour;
}

TEST_F(PanelFindTest, MatchesAreDrawnHighlightedWhileTheBoxIsOpenAndTheBoxShowsWhenNothingMatches) {
  const COLORREF white = RGB(255, 255, 255);
  const COLORREF found = RGB(255, 226, 130);
  const COLORREF selected = RGB(152, 178, 227);
  auto rowOf = [&](const wchar_t* name) { return findShown(shownItems(tree), name)->item; };
  press('F', {true, false});
  EXPECT_EQ(boxBackground(), white);
  type("notes");
  EXPECT_EQ(rowEndColour(tree, rowOf(L"alpha-notes.txt")), selected) << "the selection wins";
  EXPECT_EQ(rowEndColour(tree, rowOf(L"notes.txt")), found);
  EXPECT_EQ(rowEndColour(tree, rowOf(L"alpha.txt")), white);
  EXPECT_EQ(rowEndColour(tree, rowOf(L"beta.txt")), white);
  EXPECT_EQ(boxBackground(), white);

  // On screen too: typing repaints the rows whose highlight changed, and only those need it.
  press(VK_BACK);
  EXPECT_EQ(shownRowEndColour(tree, rowOf(L"notes.txt")), found);
  EXPECT_EQ(shownRowEndColour(tree, rowOf(L"beta.txt")), white);
  type("s");
  EXPECT_EQ(shownRowEndColour(tree, rowOf(L"notes.txt")), found);
  type("zz");
  EXPECT_EQ(shownRowEndColour(tree, rowOf(L"notes.txt")), white) << "the highlight stayed on screen";
  press(VK_BACK);
  press(VK_BACK);
  EXPECT_EQ(shownRowEndColour(tree, rowOf(L"notes.txt")), found) << "the highlight did not come back on screen";
  type("zz");
  EXPECT_EQ(boxBackground(), RGB(255, 214, 214)) << "nothing matches";
  EXPECT_EQ(rowEndColour(tree, rowOf(L"notes.txt")), white);
  press(VK_BACK);
  press(VK_BACK);
  EXPECT_EQ(boxBackground(), white);

  press(VK_ESCAPE);
  EXPECT_EQ(rowEndColour(tree, rowOf(L"notes.txt")), white) << "closed, nothing is highlighted";
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

// The letters the user types, as the keyboard layout delivers them (a Turkish ı has no key of
// the stand-in's layout).
void typeCharacters(standin::Host& host, HWND box, const std::wstring& text) {
  for (wchar_t c : text) PostMessageW(box, WM_CHAR, c, 1);
  host.pumpMessages();
}

// The folder "Inner" holds a capital I: its small letter is i everywhere but in Turkish, where
// it is the dotless ı.
TEST_F(PanelFindTest, TheEditorsLanguageDecidesWhichSmallLetterACapitalIHas) {
  struct Case {
    const char* language;
    std::wstring text;
    const char* selected;
    bool nothing;
  };
  const Case cases[] = {
      {"english.xml", L"inn", "  Inner #2", false},
      {"english.xml", L"\u0131nn", "beta.txt #7", true},
      {"turkish.xml", L"inn", "beta.txt #7", true},
      {"turkish.xml", L"\u0131nn", "  Inner #2", false},
      {"turkish.xml", L"\u0130NNER", "beta.txt #7", true},  // dotted İ is the capital of i
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + toUtf8(c.text));
    host().changeNativeLanguage(c.language);
    selectItem(tree, findShown(shownItems(tree), L"beta.txt")->item);
    host().pumpMessages();
    SetFocus(tree);
    press('F', {true, false});
    ASSERT_EQ(GetFocus(), box);
    SetWindowTextW(box, L"");
    typeCharacters(host(), box, c.text);
    EXPECT_EQ(selectedLine(), c.selected);
    EXPECT_EQ(boxBackground() != RGB(255, 255, 255), c.nothing);
    press(VK_ESCAPE);
  }
}

}  // namespace
}  // namespace quorvel
