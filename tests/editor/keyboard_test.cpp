// The keyboard in the panel's tree, typed as a user types: a click on a folder, then letters for
// the tree's type-ahead search and arrows, all as system key input into the editor. No key may
// reach a document: every document stays unmodified and the focus stays in the tree; Enter then
// gives the focus to the editor's view, and so does a click on a document.
#include "box_tree_scenario.h"

#include <commctrl.h>

#include <functional>
#include <utility>
#include <thread>

#include "real_input.h"
#include "stored_files.h"

namespace quorvel::editor {
namespace {

void collectHandles(HWND tree, LRESULT first, std::vector<HTREEITEM>& out) {
  for (LRESULT handle = first; handle != 0; handle = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, handle)) {
    out.push_back(reinterpret_cast<HTREEITEM>(handle));
    const LRESULT child = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, handle);
    if (child != 0) collectHandles(tree, child, out);
  }
}

class TreeKeyboard : public BoxTreeScenario {
 protected:
  // Box open; items holds the five entries' items in tree order.
  void startWithTree() {
    ASSERT_NO_FATAL_FAILURE(startWithBoxTree(true));
    expectTree({entry(L"Box", 0), nested(L"beta.txt", 1, 1), entry(L"alpha.txt", 2), entry(L"f001.txt", 3),
                entry(L"f015.txt", 4, false, true)},
               "at the show");
    collectHandles(tree, SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0), items);
    ASSERT_EQ(items.size(), 5u);
  }

  // A real click on the folder's label: the tree has the keyboard, nothing is opened.
  void clickBox() {
    const auto onBox = itemLabelMiddle(editor(), tree, box);
    ASSERT_TRUE(onBox);
    clickAt(*onBox);
    ASSERT_TRUE(waitFor([&] { return editorFocus(editor()) == tree; }, Milliseconds(5000)))
        << "the click on the folder did not give the tree the keyboard";
  }

  std::vector<HTREEITEM> items;
};

TEST_F(TreeKeyboard, LettersAndArrowsStayInTheTreeAndEnterGivesTheDocumentTheKeyboard) {
  ASSERT_NO_FATAL_FAILURE(startWithTree());
  ASSERT_NO_FATAL_FAILURE(clickBox());

  struct Step {
    const char* keys;
    std::function<void()> type;
    const wchar_t* selected;  // the entry selected, and the editor's active document
  };
  const Step steps[] = {
      {"f: the type-ahead search finds f001.txt", [] { typeText("f"); }, L"f001.txt"},
      {"01: on to f015.txt", [] { typeText("01"); }, L"f015.txt"},
      {"5: still f015.txt", [] { typeText("5"); }, L"f015.txt"},
      {"Up", [] { typeKey(VK_UP); }, L"f001.txt"},
      {"Up", [] { typeKey(VK_UP); }, L"alpha.txt"},
      {"Home onto the folder, Down into it", [] {
         typeKey(VK_HOME);
         typeKey(VK_DOWN);
       }, L"beta.txt"},
      {"End", [] { typeKey(VK_END); }, L"f015.txt"},
      {"Page Up, Page Down", [] {
         typeKey(VK_PRIOR);
         typeKey(VK_NEXT);
       }, L"f015.txt"},
      {"a letter no entry starts with", [] { typeText("q"); }, L"f015.txt"},
      {"Up", [] { typeKey(VK_UP); }, L"f001.txt"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.keys);
    step.type();
    EXPECT_TRUE(waitFor([&] { return selectedText() == step.selected; }, Milliseconds(3000)))
        << "selected: " << utf8(selectedText());
    EXPECT_TRUE(waitFor([&] { return standin::lastComponent(editor().activePath()) == step.selected; }, Milliseconds(3000)))
        << "active: " << utf8(editor().activePath());
    std::this_thread::sleep_for(Milliseconds(200));  // anything the keys set off has happened
    const HWND focus = editorFocus(editor());
    EXPECT_EQ(focus, tree) << "the keyboard went to a " << utf8(windowClass(focus));
    expectNothingEdited(step.keys);
  }

  // Enter: the selected document is the one to type in.
  typeKey(VK_RETURN);
  EXPECT_TRUE(waitFor([&] { return windowClass(editorFocus(editor())) == L"Scintilla"; }, Milliseconds(5000)))
      << "after Enter the focus is in a " << utf8(windowClass(editorFocus(editor())));
  EXPECT_EQ(editorFocus(editor()), editor().currentScintilla());
  EXPECT_EQ(standin::lastComponent(editor().activePath()), L"f001.txt");
  std::this_thread::sleep_for(Milliseconds(200));
  expectNothingEdited("by the Enter");

  // A click on a document: opened, and the editor has the keyboard.
  const auto alpha = itemLabelMiddle(editor(), tree, items[2]);
  ASSERT_TRUE(alpha);
  clickAt(*alpha);
  EXPECT_TRUE(waitFor([&] { return standin::lastComponent(editor().activePath()) == L"alpha.txt"; },
                      Milliseconds(5000)));
  EXPECT_TRUE(waitFor([&] { return windowClass(editorFocus(editor())) == L"Scintilla"; }, Milliseconds(5000)))
      << "after the click the focus is in a " << utf8(windowClass(editorFocus(editor())));
  closeEditor();
}

// A right click on a document with the keyboard in the editor, Wrap in folder picked from its
// menu with the keys, then F2: the rename dialog opens for the new folder, and once it closes the
// tree has the keyboard again with the renamed folder selected.
TEST_F(TreeKeyboard, F2RightAfterWrapInFolderFromTheRightClickMenuRenamesTheNewFolder) {
  ASSERT_NO_FATAL_FAILURE(startWithTree());
  const auto alpha = itemLabelMiddle(editor(), tree, items[2]);
  ASSERT_TRUE(alpha);
  clickAt(*alpha);  // opened, and the keyboard in the editor
  ASSERT_TRUE(waitFor([&] { return windowClass(editorFocus(editor())) == L"Scintilla"; }, Milliseconds(5000)));

  const auto f001 = itemLabelMiddle(editor(), tree, items[3]);
  ASSERT_TRUE(f001);
  clickAt(*f001, true);
  HWND menu = nullptr;
  ASSERT_TRUE(waitFor(
      [&] { return (menu = shownPopupMenu(editor())) != nullptr; },
      Milliseconds(5000)))
      << "no menu after the right click";
  EXPECT_TRUE(waitFor([&] { return standin::lastComponent(editor().activePath()) == L"f001.txt"; },
                      Milliseconds(3000)));
  EXPECT_EQ(editorFocus(editor()), tree) << "the right click left the keyboard in a "
                                         << utf8(windowClass(editorFocus(editor())));
  typeKey(VK_DOWN);  // Close
  typeKey(VK_DOWN);  // Wrap in folder
  typeKey(VK_RETURN);
  expectTree({entry(L"Box", 0), nested(L"beta.txt", 1, 1), entry(L"alpha.txt", 2), entry(L"New Folder", 3, false, true),
              nested(L"f001.txt", 4, 1), entry(L"f015.txt", 5)},
             "after Wrap in folder");
  EXPECT_TRUE(waitFor([&] { return editorFocus(editor()) == tree; }, Milliseconds(3000)))
      << "after the wrap the keyboard is in a " << utf8(windowClass(editorFocus(editor())));

  typeKey(VK_F2);
  HWND dialog = nullptr;
  ASSERT_TRUE(waitFor([&] { return (dialog = editor().findWindow(L"#32770", L"Rename")) != nullptr; },
                      Milliseconds(5000)))
      << "F2 opened no rename dialog";
  typeText("box2");
  typeKey(VK_RETURN);
  expectTree({entry(L"Box", 0), nested(L"beta.txt", 1, 1), entry(L"alpha.txt", 2), entry(L"box2", 3, false, true),
              nested(L"f001.txt", 4, 1), entry(L"f015.txt", 5)},
             "after the rename");
  EXPECT_TRUE(waitFor([&] { return editorFocus(editor()) == tree; }, Milliseconds(3000)))
      << "after the rename dialog the keyboard is in a " << utf8(windowClass(editorFocus(editor())));
  expectNothingEdited("around the menu and the dialog");
  closeEditor();
}

// The Menu key and Shift+F10 typed with the keyboard in the tree open the selected entry's own
// menu just below its label, wherever the pointer is. (Wine makes no WM_CONTEXTMENU of the
// Menu key: the tree makes it itself.)
TEST_F(TreeKeyboard, TheMenuKeyAndShiftF10OpenTheSelectedEntrysMenuAtItsRow) {
  ASSERT_NO_FATAL_FAILURE(startWithTree());
  ASSERT_NO_FATAL_FAILURE(clickBox());
  typeKey(VK_DOWN);
  ASSERT_TRUE(waitFor([&] { return selectedText() == L"beta.txt"; }, Milliseconds(3000)));
  ASSERT_TRUE(waitFor([&] { return editorFocus(editor()) == tree; }, Milliseconds(3000)));
  const auto row = itemRow(editor(), tree, items[1]);
  const auto label = itemLabelMiddle(editor(), tree, items[1]);
  ASSERT_TRUE(row && label);
  // The pointer rests far from the row: the menu follows the selection, not the pointer.
  pointerTo({row->right + 200, row->bottom + 200});

  const std::pair<const char*, std::function<void()>> presses[] = {
      {"Menu key", [] { typeKey(VK_APPS); }},
      {"Shift+F10", [] { typeKey(VK_F10, {false, true}); }},
  };
  for (const auto& [name, press] : presses) {
    SCOPED_TRACE(name);
    press();
    HWND menu = nullptr;
    ASSERT_TRUE(waitFor(
        [&] { return (menu = shownPopupMenu(editor())) != nullptr; },
        Milliseconds(5000)))
        << "no menu opened";
    RECT where{};
    GetWindowRect(menu, &where);
    EXPECT_NEAR(where.top, row->bottom, 3);
    EXPECT_GE(where.left, row->left - 3);
    EXPECT_LE(where.left, label->x);
    typeKey(VK_ESCAPE);
    ASSERT_TRUE(waitFor(
        [&] { return shownPopupMenu(editor()) == nullptr; },
        Milliseconds(3000)));
    // One menu for one press: none comes after the first has closed.
    std::this_thread::sleep_for(Milliseconds(700));
    const HWND again = shownPopupMenu(editor());
    EXPECT_EQ(again, nullptr) << "a second menu opened";
    if (again != nullptr) typeKey(VK_ESCAPE);
    EXPECT_TRUE(waitFor([&] { return editorFocus(editor()) == tree; }, Milliseconds(3000)));
  }
  expectNothingEdited("around the menus");
  closeEditor();
}

// Alt+Down moves alpha.txt, Up selects (and opens) f001.txt, Ctrl+Z puts alpha.txt back: the
// selection is on alpha.txt again, no document was brought to the front, and the keyboard is
// still in the tree.
TEST_F(TreeKeyboard, CtrlZKeepsTheSelectionOnTheMovedEntry) {
  ASSERT_NO_FATAL_FAILURE(startWithTree());
  ASSERT_NO_FATAL_FAILURE(clickBox());
  typeKey(VK_DOWN);
  typeKey(VK_DOWN);
  ASSERT_TRUE(waitFor([&] { return selectedText() == L"alpha.txt"; }, Milliseconds(3000)));
  typeKey(VK_DOWN, {false, false, true});
  expectTree({entry(L"Box", 0), nested(L"beta.txt", 1, 1), entry(L"f001.txt", 2), entry(L"alpha.txt", 3, false, true),
              entry(L"f015.txt", 4)},
             "after Alt+Down");
  typeKey(VK_UP);
  ASSERT_TRUE(waitFor([&] { return standin::lastComponent(editor().activePath()) == L"f001.txt"; },
                      Milliseconds(3000)));
  typeKey('Z', {true});
  expectTree({entry(L"Box", 0), nested(L"beta.txt", 1, 1), entry(L"alpha.txt", 2, false, true),
              entry(L"f001.txt", 3), entry(L"f015.txt", 4)},
             "after Ctrl+Z");
  EXPECT_TRUE(waitFor([&] { return selectedText() == L"alpha.txt"; }, Milliseconds(3000)))
      << "selected: " << utf8(selectedText());
  std::this_thread::sleep_for(Milliseconds(300));
  EXPECT_EQ(standin::lastComponent(editor().activePath()), L"f001.txt");
  EXPECT_EQ(editorFocus(editor()), tree) << "the keyboard went to a " << utf8(windowClass(editorFocus(editor())));
  expectNothingEdited("around the undo");
  closeEditor();
}

// beta.txt, inside Box, is changed and saved while the user is in it; the user goes to alpha.txt,
// closes Box with Left and moves it with Alt+Up. The folder comes back closed, on screen and in
// the storage file, with Box selected, alpha.txt still the document in front and the keyboard in
// the tree: the entry saved earlier takes neither the selection nor opens its folder.
TEST_F(TreeKeyboard, AFolderMovedAfterADocumentInItWasSavedStaysClosed) {
  ASSERT_NO_FATAL_FAILURE(startWithTree());
  const auto beta = itemLabelMiddle(editor(), tree, items[1]);
  ASSERT_TRUE(beta);
  clickAt(*beta);
  ASSERT_TRUE(waitFor([&] { return windowClass(editorFocus(editor())) == L"Scintilla"; }, Milliseconds(5000)));
  ASSERT_EQ(standin::lastComponent(editor().activePath()), L"beta.txt");
  typeText("x");
  typeKey('S', {true});
  const auto alpha = itemLabelMiddle(editor(), tree, items[2]);
  ASSERT_TRUE(alpha);
  clickAt(*alpha);
  ASSERT_TRUE(waitFor([&] { return standin::lastComponent(editor().activePath()) == L"alpha.txt"; },
                      Milliseconds(5000)));

  ASSERT_NO_FATAL_FAILURE(clickBox());
  const auto boxOpen = [&] {
    return (SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(box), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
  };
  typeKey(VK_LEFT);
  ASSERT_TRUE(waitFor([&] { return !boxOpen(); }, Milliseconds(3000)));
  typeKey(VK_DOWN);
  ASSERT_TRUE(waitFor([&] { return selectedText() == L"alpha.txt"; }, Milliseconds(3000)));
  typeKey(VK_UP, {false, false, true});
  expectTree({entry(L"alpha.txt", 0, false, true), entry(L"Box", 1), nested(L"beta.txt", 2, 1), entry(L"f001.txt", 3),
              entry(L"f015.txt", 4)},
             "after Alt+Up on alpha.txt");
  typeKey(VK_DOWN);
  ASSERT_TRUE(waitFor([&] { return selectedText() == L"Box"; }, Milliseconds(3000)));
  typeKey(VK_UP, {false, false, true});
  expectTree({entry(L"Box", 0, false, true), nested(L"beta.txt", 1, 1), entry(L"alpha.txt", 2), entry(L"f001.txt", 3),
              entry(L"f015.txt", 4)},
             "after Alt+Up on Box");

  box = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  std::this_thread::sleep_for(Milliseconds(500));
  EXPECT_FALSE(boxOpen()) << "Box opened on screen";
  const auto storedBox = [&] {
    const auto text = readFileText(copy_.storageFile());
    if (!text) return std::string("(none)");
    const nlohmann::json stored = nlohmann::json::parse(*text, nullptr, false);
    if (stored.is_discarded() || !stored.contains("folderList") || stored["folderList"].empty()) return std::string("(none)");
    return stored["folderList"][0].value("name", std::string()) + (stored["folderList"][0].value("isExpanded", true) ? " open" : " closed");
  };
  EXPECT_TRUE(waitFor([&] { return storedBox() == "Box closed"; }, Milliseconds(3000))) << storedBox();
  EXPECT_EQ(selectedText(), L"Box");
  EXPECT_EQ(standin::lastComponent(editor().activePath()), L"alpha.txt");
  EXPECT_EQ(editorFocus(editor()), tree) << "the keyboard went to a " << utf8(windowClass(editorFocus(editor())));
  expectNothingEdited("after the save and the moves");
  closeEditor();
}

// With the tab-navigation override on and the keyboard in the tree, Ctrl+PageDown and
// Ctrl+PageUp walk the documents in the tree's order as they do from the editor, and the keyboard
// stays in the tree.
TEST_F(TreeKeyboard, CtrlPageDownAndUpWalkTheTreeWithTheOverrideOnAndKeepTheKeyboard) {
  configText = R"({"*ConfigurationFor*": "Quorvel", "overrideShortcuts": true})";
  ASSERT_NO_FATAL_FAILURE(startWithTree());
  ASSERT_NO_FATAL_FAILURE(clickBox());
  ASSERT_EQ(standin::lastComponent(editor().activePath()), L"f015.txt");

  struct Step {
    const char* keys;
    WORD key;
    const wchar_t* active;  // the document activated, and the entry selected
  };
  const Step steps[] = {
      {"Ctrl+PageDown from the last document", VK_NEXT, L"beta.txt"},
      {"Ctrl+PageDown", VK_NEXT, L"alpha.txt"},
      {"Ctrl+PageUp", VK_PRIOR, L"beta.txt"},
      {"Ctrl+PageUp from the first document", VK_PRIOR, L"f015.txt"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.keys);
    typeKey(step.key, {true});
    EXPECT_TRUE(waitFor([&] { return standin::lastComponent(editor().activePath()) == step.active; },
                        Milliseconds(3000)))
        << "active: " << utf8(editor().activePath());
    EXPECT_TRUE(waitFor([&] { return selectedText() == step.active; }, Milliseconds(3000)))
        << "selected: " << utf8(selectedText());
    std::this_thread::sleep_for(Milliseconds(200));
    EXPECT_EQ(editorFocus(editor()), tree) << "the keyboard left the tree";
  }
  expectNothingEdited("after walking the tree");
  closeEditor();
}

}  // namespace
}  // namespace quorvel::editor
