// Finding an entry by name in the real editor, typed as a user types: a click on a folder gives
// the tree the keyboard, Ctrl+F opens the find box, the letters typed go into the box and select
// the entry found (its folder opened) without activating its document, and Esc gives the tree the
// keyboard back on it. No key reaches a document.
#include "box_tree_scenario.h"

#include <commctrl.h>

#include <thread>

#include "real_input.h"
#include "stored_files.h"

namespace quorvel::editor {
namespace {

class TreeFind : public BoxTreeScenario {
 protected:
  // Box closed.
  void startWithTree() { startWithBoxTree(false); }

  // A real click on Box gives the tree the keyboard, and Ctrl+F then opens the find box with the
  // keyboard in it.
  void openFindBox() {
    const auto boxLabel = itemLabelMiddle(editor(), tree, box);
    ASSERT_TRUE(boxLabel);
    clickAt(*boxLabel);
    ASSERT_TRUE(waitFor([&] { return editorFocus(editor()) == tree; }, Milliseconds(5000)))
        << "the click on the folder did not give the tree the keyboard";
    ASSERT_FALSE(boxExpanded());
    typeKey('F', {true, false, false});
    ASSERT_TRUE(waitFor(
        [&] {
          findBox = editorFocus(editor());
          return windowClass(findBox) == L"Edit" && GetParent(findBox) == GetParent(tree);
        },
        Milliseconds(5000)))
        << "after Ctrl+F the keyboard is in a " << utf8(windowClass(editorFocus(editor())));
  }

  bool boxExpanded() const {
    return (SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(box), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
  }

  HWND findBox = nullptr;
};

TEST_F(TreeFind, CtrlFTypingAndEscStayInThePanelAndSelectWithoutOpening) {
  ASSERT_NO_FATAL_FAILURE(startWithTree());
  ASSERT_NO_FATAL_FAILURE(openFindBox());
  EXPECT_TRUE(IsWindowVisible(findBox));

  typeText("beta");
  EXPECT_TRUE(waitFor([&] { return selectedText() == L"beta.txt"; }, Milliseconds(3000)))
      << "selected: " << utf8(selectedText());
  EXPECT_TRUE(boxExpanded()) << "the folder of the match stayed closed";
  wchar_t typed[32] = {};
  // Asked with the message itself: GetWindowText does not ask a window of another process.
  SendMessageW(findBox, WM_GETTEXT, 32, reinterpret_cast<LPARAM>(typed));
  EXPECT_EQ(std::wstring(typed), L"beta");
  pauseForScreenshot();
  std::this_thread::sleep_for(Milliseconds(200));  // anything the keys set off has happened
  EXPECT_EQ(standin::lastComponent(editor().activePath()), L"f015.txt") << "the match's document was activated";
  EXPECT_EQ(editorFocus(editor()), findBox) << "the keyboard left the box for a "
                                            << utf8(windowClass(editorFocus(editor())));
  expectNothingEdited("while typing into the box");

  // Enter with one match: found again, still nothing opened.
  typeKey(VK_RETURN);
  std::this_thread::sleep_for(Milliseconds(200));
  EXPECT_EQ(selectedText(), L"beta.txt");
  EXPECT_EQ(standin::lastComponent(editor().activePath()), L"f015.txt");
  EXPECT_EQ(editorFocus(editor()), findBox);

  typeKey(VK_ESCAPE);
  EXPECT_TRUE(waitFor([&] { return editorFocus(editor()) == tree; }, Milliseconds(3000)))
      << "after Esc the keyboard is in a " << utf8(windowClass(editorFocus(editor())));
  EXPECT_FALSE(IsWindowVisible(findBox));
  EXPECT_EQ(selectedText(), L"beta.txt");
  std::this_thread::sleep_for(Milliseconds(200));
  EXPECT_EQ(standin::lastComponent(editor().activePath()), L"f015.txt");
  expectNothingEdited("after Esc");

  // The tree has the keyboard: Down is its own key and opens the entry below.
  typeKey(VK_DOWN);
  EXPECT_TRUE(waitFor([&] { return standin::lastComponent(editor().activePath()) == L"alpha.txt"; },
                      Milliseconds(3000)));
  std::this_thread::sleep_for(Milliseconds(200));
  EXPECT_EQ(editorFocus(editor()), tree);
  expectNothingEdited("after Down");
  closeEditor();
}

// The colour on the screen at a point of a window's client area.
COLORREF screenColour(HWND window, POINT point) {
  ClientToScreen(window, &point);
  HDC screen = GetDC(nullptr);
  const COLORREF colour = GetPixel(screen, point.x, point.y);
  ReleaseDC(nullptr, screen);
  return colour;
}

// F3 and Shift+F3 step through the matches in tree order and wrap round, opening nothing and
// keeping the keyboard in the box; Ctrl+Enter then opens the match's document and hands the
// editor the keyboard.
TEST_F(TreeFind, F3StepsThroughTheMatchesAndCtrlEnterOpensTheFoundDocument) {
  ASSERT_NO_FATAL_FAILURE(startWithTree());
  ASSERT_NO_FATAL_FAILURE(openFindBox());
  typeText("f0");
  ASSERT_TRUE(waitFor([&] { return selectedText() == L"f001.txt"; }, Milliseconds(3000)))
      << "selected: " << utf8(selectedText());

  struct Step {
    const char* keys;
    Modifiers held;
    const wchar_t* selected;
  };
  const Step steps[] = {
      {"F3", {}, L"f015.txt"},
      {"F3 past the last match", {}, L"f001.txt"},
      {"Shift+F3 before the first match", {false, true, false}, L"f015.txt"},
      {"Shift+F3", {false, true, false}, L"f001.txt"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.keys);
    typeKey(VK_F3, step.held);
    EXPECT_TRUE(waitFor([&] { return selectedText() == step.selected; }, Milliseconds(3000)))
        << "selected: " << utf8(selectedText());
    std::this_thread::sleep_for(Milliseconds(200));
    EXPECT_EQ(standin::lastComponent(editor().activePath()), L"f015.txt") << "a match's document was activated";
    EXPECT_EQ(editorFocus(editor()), findBox) << "the keyboard left the box for a "
                                              << utf8(windowClass(editorFocus(editor())));
  }
  expectNothingEdited("while stepping through the matches");

  typeKey(VK_RETURN, {true, false, false});
  EXPECT_TRUE(waitFor([&] { return standin::lastComponent(editor().activePath()) == L"f001.txt"; },
                      Milliseconds(3000)))
      << "active: " << utf8(editor().activePath());
  EXPECT_TRUE(waitFor([&] { return windowClass(editorFocus(editor())) == L"Scintilla"; }, Milliseconds(3000)))
      << "after Ctrl+Enter the keyboard is in a " << utf8(windowClass(editorFocus(editor())));
  expectNothingEdited("after Ctrl+Enter");
  closeEditor();
}

bool isDark(COLORREF colour) { return GetRValue(colour) + GetGValue(colour) + GetBValue(colour) < 3 * 96; }

// With the editor in its dark mode the box is dark too, whether the editor's theming or the
// panel colours it, and a text that matches nothing still changes its background.
TEST_F(TreeFind, InTheEditorsDarkModeTheBoxIsDarkAndShowsWhenNothingMatches) {
  ASSERT_TRUE(writeFileText(copy_.folder() + L"\\config.xml",
                            R"(<?xml version="1.0" encoding="UTF-8" ?><NotepadPlus><GUIConfigs>)"
                            R"(<GUIConfig name="DarkMode" enable="yes" colorTone="0" />)"
                            R"(</GUIConfigs></NotepadPlus>)"));
  ASSERT_NO_FATAL_FAILURE(startWithTree());
  ASSERT_NO_FATAL_FAILURE(openFindBox());
  RECT client{};
  GetClientRect(findBox, &client);
  const POINT spot{client.right - 4, client.bottom / 2};  // right of any text
  typeText("beta");
  EXPECT_TRUE(waitFor([&] { return selectedText() == L"beta.txt"; }, Milliseconds(3000)));
  EXPECT_TRUE(waitFor([&] { return isDark(screenColour(findBox, spot)); }, Milliseconds(3000)))
      << std::hex << "colour 0x" << screenColour(findBox, spot);
  const COLORREF matching = screenColour(findBox, spot);
  typeText("q");
  EXPECT_TRUE(waitFor([&] { return screenColour(findBox, spot) != matching; }, Milliseconds(3000)))
      << std::hex << "still 0x" << matching << " with nothing found";
  pauseForScreenshot();
  typeKey(VK_ESCAPE);
  EXPECT_TRUE(waitFor([&] { return editorFocus(editor()) == tree; }, Milliseconds(3000)));
  expectNothingEdited("in the dark mode");
  closeEditor();
}

}  // namespace
}  // namespace quorvel::editor
