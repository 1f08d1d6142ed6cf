// A working day with the panel showing: documents opened, closed, edited and saved, renamed,
// cloned and moved between the views; the tree and the storage file follow each step.
#include "scenario.h"

#include <thread>

#include "host/win32/npp_interface.h"

namespace quorvel::editor {
namespace {

class Documents : public EditorScenario {
 protected:
  // The tree must stay as it is, not only reach it once: a selection that bounces to another
  // entry shows up in a second reading.
  void expectTreeToStay(const std::vector<TreeEntry>& expected, const std::string& when) {
    expectTree(expected, when);
    std::this_thread::sleep_for(Milliseconds(700));
    EXPECT_EQ(describe(readPanelTree(editor())), describe(expected)) << "a moment later, " << when;
  }

  int imageOf(const std::wstring& text) {
    for (const TreeEntry& item : readPanelTree(editor())) {
      if (item.text == text) return item.image;
    }
    return -2;
  }
};

TEST_F(Documents, OpenCloseEditAndSave) {
  // The day starts from yesterday's session, so these steps do not depend on the first show.
  ASSERT_EQ(prepareLastSession({L"alpha.txt", L"beta.txt", L"gamma.txt"}, {0, 1, 2}).size(), 3u);
  const std::wstring delta = copy_.writeDocument(L"delta.txt", "delta\r\n");
  ASSERT_NO_FATAL_FAILURE(startEditor({L"-multiInst"}));
  ASSERT_TRUE(waitFor([&] { return editor().tabs(0).size() == 3; }, Milliseconds(10000)));
  ASSERT_NO_FATAL_FAILURE(showPanel());
  expectTree({entry(L"alpha.txt", 0), entry(L"beta.txt", 1), entry(L"gamma.txt", 2, false, true)},
             "at the show");

  ASSERT_TRUE(editor().open(delta));
  expectTree({entry(L"alpha.txt", 0), entry(L"beta.txt", 1), entry(L"gamma.txt", 2),
              entry(L"delta.txt", 3, false, true)},
             "after opening delta.txt");

  ASSERT_NO_FATAL_FAILURE(activate(0, 1));
  expectTree({entry(L"alpha.txt", 0), entry(L"beta.txt", 1, false, true), entry(L"gamma.txt", 2),
              entry(L"delta.txt", 3)},
             "after activating beta.txt");

  // The editor picks the document that takes over; the panel must select that one and stay.
  editor().command(fileClose);
  ASSERT_EQ(editor().tabs(0).size(), 3u);
  const std::wstring successor = editor().activePath();
  std::vector<TreeEntry> afterClose = {entry(L"alpha.txt", 0), entry(L"gamma.txt", 1),
                                       entry(L"delta.txt", 2)};
  for (TreeEntry& item : afterClose) {
    const std::wstring tail = L"\\" + item.text;
    item.selected = successor.size() > tail.size() &&
                    successor.compare(successor.size() - tail.size(), tail.size(), tail) == 0;
  }
  expectTreeToStay(afterClose, "after closing beta.txt (the editor activated " +
                                   utf8(successor) + ")");
  expectStorage({stored("alpha.txt", 0), stored("gamma.txt", 1), stored("delta.txt", 2)},
                "after closing beta.txt");

  // Typing into delta.txt marks its entry as edited; saving clears the mark.
  ASSERT_NO_FATAL_FAILURE(activate(0, 2));
  const int savedImage = imageOf(L"delta.txt");
  HWND view = editor().currentScintilla();
  ASSERT_NE(view, nullptr) << "no editing window to type into";
  SendMessageW(view, WM_CHAR, L'x', 0);
  EXPECT_TRUE(waitFor([&] { return imageOf(L"delta.txt") != savedImage; }, Milliseconds(5000)))
      << "the entry's icon did not change when delta.txt was edited";
  editor().command(fileSave);
  EXPECT_TRUE(waitFor(
      [&] {
        const auto text = readFileText(delta);
        return text && text->find('x') != std::string::npos;
      },
      Milliseconds(5000)))
      << "File > Save did not write delta.txt";
  EXPECT_TRUE(waitFor([&] { return imageOf(L"delta.txt") == savedImage; }, Milliseconds(5000)))
      << "the entry's icon did not go back when delta.txt was saved";
  expectTree({entry(L"alpha.txt", 0), entry(L"gamma.txt", 1), entry(L"delta.txt", 2, false, true)},
             "after saving delta.txt");
  closeEditor();
}

// The tab-rename dialog of an untitled document: its title in the editor's English texts.
constexpr const wchar_t* renameTabTitle = L"Rename Current Tab";

BOOL CALLBACK findEdit(HWND window, LPARAM data) {
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  if (lstrcmpiW(name, L"Edit") != 0) return TRUE;
  *reinterpret_cast<HWND*>(data) = window;
  return FALSE;
}

TEST_F(Documents, RenameCloneAndMoveBetweenViews) {
  ASSERT_EQ(prepareLastSession({L"alpha.txt", L"beta.txt"}, {0, 1}).size(), 2u);
  ASSERT_NO_FATAL_FAILURE(startEditor({L"-multiInst"}));
  ASSERT_TRUE(waitFor([&] { return editor().tabs(0).size() == 2; }, Milliseconds(10000)));
  ASSERT_NO_FATAL_FAILURE(showPanel());
  expectTree({entry(L"alpha.txt", 0), entry(L"beta.txt", 1, false, true)}, "at the show");

  editor().command(fileNew);
  ASSERT_EQ(editor().activePath(), L"new 1");
  expectTree({entry(L"alpha.txt", 0), entry(L"beta.txt", 1), entry(L"new 1", 2, false, true)},
             "after File > New");

  // File > Rename on an untitled document asks for the tab's new name; the dialog is modal.
  editor().postCommand(fileRename);
  HWND dialog = nullptr;
  ASSERT_TRUE(waitFor([&] { return (dialog = editor().findWindow(L"#32770", renameTabTitle)) != nullptr; },
                      Milliseconds(10000)))
      << "File > Rename did not open the tab-rename dialog";
  HWND edit = nullptr;
  EnumChildWindows(dialog, findEdit, reinterpret_cast<LPARAM>(&edit));
  ASSERT_NE(edit, nullptr);
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"notes"));
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ASSERT_TRUE(waitFor([&] { return editor().activePath() == L"notes"; }, Milliseconds(5000)))
      << "the tab was not renamed";
  expectTree({entry(L"alpha.txt", 0), entry(L"beta.txt", 1), entry(L"notes", 2, false, true)},
             "after renaming the untitled tab");
  expectStorage({stored("alpha.txt", 0), stored("beta.txt", 1), stored("notes", 2)},
                "after renaming the untitled tab");

  ASSERT_NO_FATAL_FAILURE(activate(0, 1));
  editor().command(cloneToOtherView);
  ASSERT_TRUE(waitFor([&] { return editor().currentView() == 1; }, Milliseconds(5000)));
  expectTree({entry(L"alpha.txt", 0), entry(L"beta.txt", 1), entry(L"beta.txt", 2, true, true),
              entry(L"notes", 3)},
             "after cloning beta.txt");

  // Moving alpha.txt leaves one entry where it was, now marked for the second view.
  ASSERT_NO_FATAL_FAILURE(activate(0, 0));
  editor().command(moveToOtherView);
  ASSERT_TRUE(waitFor([&] { return editor().tabs(1).size() == 2 && editor().currentView() == 1; },
                      Milliseconds(5000)));
  ASSERT_EQ(editor().tabs(0).size(), 2u);
  expectTreeToStay({entry(L"alpha.txt", 0, true, true), entry(L"beta.txt", 1),
                    entry(L"beta.txt", 2, true), entry(L"notes", 3)},
                   "after moving alpha.txt to the second view");
  expectStorage({stored("alpha.txt", 0, 1), stored("beta.txt", 1), stored("beta.txt", 2, 1),
                 stored("notes", 3)},
                "after moving alpha.txt");
  closeEditor();
}

}  // namespace
}  // namespace quorvel::editor
