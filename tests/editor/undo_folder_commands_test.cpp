// Undo and the folder-wide commands in the real editor: a wrap undone with Ctrl+Z typed on the
// keyboard while the tree has the focus, a folder sorted by name, and Close All in Folder
// closing the folder's documents through the editor's own close. The panel and folder menus are
// opened with a right click; with QUORVEL_SHOT_PAUSE set each stays open that many
// milliseconds, long enough to photograph it.
#include "real_input.h"
#include "scenario.h"

#include <commctrl.h>

#include <thread>

#include "stored_files.h"

namespace quorvel::editor {
namespace {

constexpr int wrapCommand = 40101;
constexpr int closeAllCommand = 40107;
constexpr int sortCommand = 40109;

HTREEITEM next(HWND tree, HTREEITEM item, UINT relation) {
  return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

void key(WORD virtualKey, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof input);
  std::this_thread::sleep_for(Milliseconds(60));
}

class UndoAndFolderCommands : public EditorScenario {
 protected:
  // The editor's tree view gets the keyboard focus, as a click into it gives it.
  void focusTree(HWND tree) {
    SetForegroundWindow(editor().window());
    const DWORD mine = GetCurrentThreadId();
    AttachThreadInput(mine, editor().threadId(), TRUE);
    SetFocus(tree);
    AttachThreadInput(mine, editor().threadId(), FALSE);
    std::this_thread::sleep_for(Milliseconds(200));
  }

  // A right click on the item's label; the menu that opens is returned while it shows.
  HWND rightClick(HWND tree, HTREEITEM item) {
    RemoteBlock block(editor().process(), sizeof(RECT));
    RECT label{};
    std::memcpy(&label, &item, sizeof(item));
    if (!block.write(&label, sizeof(label)) || !SendMessageW(tree, TVM_GETITEMRECT, TRUE, block.address()) ||
        !block.read(&label, sizeof(label))) {
      return nullptr;
    }
    return rightClickAt(tree, {(label.left + label.right) / 2, (label.top + label.bottom) / 2});
  }

  // The same at a point of the tree's client area.
  HWND rightClickAt(HWND tree, POINT at) {
    POINT screen = at;
    ClientToScreen(tree, &screen);
    waitFor(
        [&] {
          SetCursorPos(screen.x, screen.y);
          POINT now{};
          GetCursorPos(&now);
          return now.x == screen.x && now.y == screen.y;
        },
        Milliseconds(5000));
    PostMessageW(tree, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageW(tree, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    HWND menu = nullptr;
    waitFor(
        [&] { return (menu = shownPopupMenu(editor())) != nullptr; },
        Milliseconds(5000));
    if (menu != nullptr) pauseForScreenshot();
    return menu;
  }

  void closeMenu(HWND menu) {
    PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(waitFor(
        [&] { return shownPopupMenu(editor()) == nullptr; },
        Milliseconds(5000)));
  }
};

TEST_F(UndoAndFolderCommands, AWrapUndoneWithCtrlZThenSortAndCloseAllInFolder) {
  const auto paths = prepareLastSession({L"alpha.txt", L"beta.txt", L"gamma.txt"}, {0, 3, 2});
  ASSERT_EQ(paths.size(), 3u);
  // alpha.txt, Box[gamma.txt beta.txt]: Box not in name order.
  const nlohmann::json stored = standin::storedRoot(
      nlohmann::json::array({standin::storedFile(paths[0], 0)}),
      nlohmann::json::array({standin::storedFolder(
          "Box", 1, nlohmann::json::array({standin::storedFile(paths[2], 2), standin::storedFile(paths[1], 3)}),
          nlohmann::json::array(), true)}));
  HWND tree = nullptr;
  ASSERT_NO_FATAL_FAILURE(tree = startWithStoredTree(stored.dump(4), 3));
  ASSERT_NO_FATAL_FAILURE(activate(0, 2));  // gamma.txt
  HWND panel = GetParent(tree);
  const std::vector<TreeEntry> start = {entry(L"alpha.txt", 0), nested(L"Box", 1, 0),
                                        nested(L"gamma.txt", 2, 1, true), nested(L"beta.txt", 3, 1)};
  expectTree(start, "at the show");

  // alpha.txt wrapped, then Ctrl+Z on the keyboard with the tree focused.
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  PostMessageW(panel, WM_COMMAND, MAKEWPARAM(wrapCommand, 0), 0);
  expectStorage({{"New Folder", 0, 0, true}, editor::stored("alpha.txt", 1), {"Box", 2, 0, true},
                 editor::stored("gamma.txt", 3), editor::stored("beta.txt", 4)},
                "after the wrap");
  HWND menu = nullptr;
  focusTree(tree);
  key(VK_CONTROL, false);
  key('Z', false);
  key('Z', true);
  key(VK_CONTROL, true);
  expectStorage({editor::stored("alpha.txt", 0), {"Box", 1, 0, true}, editor::stored("gamma.txt", 2),
                 editor::stored("beta.txt", 3)},
                "after Ctrl+Z");
  // The panel menu on the empty space below the entries: Undo and Redo on top.
  RECT client{};
  GetClientRect(tree, &client);
  menu = rightClickAt(tree, {20, client.bottom - 10});
  ASSERT_NE(menu, nullptr) << "no panel menu on the empty space";
  closeMenu(menu);

  // The folder menu of Box, read while it shows; then Sort by Name from it.
  const HTREEITEM box = next(tree, next(tree, nullptr, TVGN_ROOT), TVGN_NEXT);
  menu = rightClick(tree, box);
  ASSERT_NE(menu, nullptr) << "no folder menu after the right click";
  closeMenu(menu);
  PostMessageW(panel, WM_COMMAND, MAKEWPARAM(sortCommand, 0), 0);
  expectStorage({editor::stored("alpha.txt", 0), {"Box", 1, 0, true}, editor::stored("beta.txt", 2),
                 editor::stored("gamma.txt", 3)},
                "after Sort by Name");

  // Close All in Folder: both documents of Box go through the editor's close; alpha.txt stays.
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(box));
  PostMessageW(panel, WM_COMMAND, MAKEWPARAM(closeAllCommand, 0), 0);
  EXPECT_TRUE(waitFor([&] { return editor().tabs(0).size() == 1; }, Milliseconds(10000)));
  expectStorage({editor::stored("alpha.txt", 0), {"Box", 1, 0, true}}, "after Close All in Folder");
  closeEditor();
}

}  // namespace
}  // namespace quorvel::editor
