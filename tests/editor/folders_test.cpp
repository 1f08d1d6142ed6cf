// Shaping the tree in the real editor: a file wrapped in a new folder, the folder renamed with
// F2 in the tree view, then unwrapped. Wrap and unwrap are the panel's commands posted with the
// item selected, as its menus send them: the modifier keys of Ctrl+Shift+N cannot be held down
// in another process under Wine. F2 goes as a key to the tree view, through the editor's own
// message loop.
#include "scenario.h"

#include <commctrl.h>

namespace quorvel::editor {
namespace {

constexpr int wrapCommand = 40101;
constexpr int unwrapCommand = 40104;
constexpr int renameEdit = 1024;

// The index-th item of the root's children, as the user sees them from the top.
HTREEITEM rootItem(HWND tree, int index) {
  auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  while (item != nullptr && index-- > 0) {
    item = reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
  }
  return item;
}

class Folders : public EditorScenario {};

TEST_F(Folders, WrapRenameWithF2AndUnwrap) {
  ASSERT_EQ(prepareLastSession({L"alpha.txt", L"beta.txt"}, {0, 1}).size(), 2u);
  ASSERT_NO_FATAL_FAILURE(startEditor({L"-multiInst"}));
  ASSERT_TRUE(waitFor([&] { return editor().tabs(0).size() == 2; }, Milliseconds(10000)));
  ASSERT_NO_FATAL_FAILURE(showPanel());
  expectTree({entry(L"alpha.txt", 0), entry(L"beta.txt", 1, false, true)}, "at the show");
  HWND tree = findPanelTree(editor());
  ASSERT_NE(tree, nullptr);
  HWND panel = GetParent(tree);

  // The user selects alpha.txt (which activates it) and wraps it.
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET,
               reinterpret_cast<LPARAM>(rootItem(tree, 0)));
  PostMessageW(panel, WM_COMMAND, MAKEWPARAM(wrapCommand, 0), 0);
  expectTree({nested(L"New Folder", 0, 0, true), nested(L"alpha.txt", 1, 1),
              nested(L"beta.txt", 2, 0)},
             "after the wrap");
  expectStorage({storedFolder("New Folder", 0), stored("alpha.txt", 1), stored("beta.txt", 2)},
                "after the wrap");

  // F2 on the selected new folder opens the rename dialog; the user types a name with spaces
  // around it.
  SetFocus(tree);
  PostMessageW(tree, WM_KEYDOWN, VK_F2, 1);
  PostMessageW(tree, WM_KEYUP, VK_F2, static_cast<LPARAM>(0xC0000001u));
  HWND dialog = nullptr;
  ASSERT_TRUE(waitFor([&] { return (dialog = editor().findWindow(L"#32770", L"Rename")) != nullptr; },
                      Milliseconds(5000)))
      << "no rename dialog after F2";
  SendMessageW(GetDlgItem(dialog, renameEdit), WM_SETTEXT, 0,
               reinterpret_cast<LPARAM>(L"  Work \u00e9t\u00e9  "));
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_TRUE(waitFor([&] { return !IsWindow(dialog); }, Milliseconds(5000)));
  expectTree({nested(L"Work \u00e9t\u00e9", 0, 0, true), nested(L"alpha.txt", 1, 1),
              nested(L"beta.txt", 2, 0)},
             "after the rename");
  expectStorage({storedFolder("Work \xC3\xA9t\xC3\xA9", 0), stored("alpha.txt", 1),
                 stored("beta.txt", 2)},
                "after the rename");

  PostMessageW(panel, WM_COMMAND, MAKEWPARAM(unwrapCommand, 0), 0);
  expectTree({entry(L"alpha.txt", 0, false, true), entry(L"beta.txt", 1)}, "after the unwrap");
  expectStorage({stored("alpha.txt", 0), stored("beta.txt", 1)}, "after the unwrap");
  closeEditor();
}

}  // namespace
}  // namespace quorvel::editor
