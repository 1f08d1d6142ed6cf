// The panel's menus in the real editor: a right click on an entry selects it (its document
// becomes the active one) and opens the file menu over the editor; a command of that menu acts
// on the entry's document.
#include "real_input.h"
#include "scenario.h"

#include <commctrl.h>

namespace quorvel::editor {
namespace {

constexpr int closeEntryCommand = 40100;

HTREEITEM secondRootItem(HWND tree) {
  const auto first = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(first)));
}

class Menus : public EditorScenario {};

TEST_F(Menus, ARightClickOpensTheFileMenuAndItsCloseClosesTheEntrysDocument) {
  const std::vector<std::wstring> paths = prepareLastSession({L"alpha.txt", L"beta.txt"}, {0, 1});
  ASSERT_EQ(paths.size(), 2u);
  ASSERT_NO_FATAL_FAILURE(startEditor({L"-multiInst"}));
  ASSERT_TRUE(waitFor([&] { return editor().tabs(0).size() == 2; }, Milliseconds(10000)));
  ASSERT_NO_FATAL_FAILURE(showPanel());
  ASSERT_NO_FATAL_FAILURE(activate(0, 0));  // alpha.txt
  HWND tree = findPanelTree(editor());
  ASSERT_NE(tree, nullptr);

  // The middle of beta.txt's label, where the user right-clicks.
  HTREEITEM beta = secondRootItem(tree);
  RemoteBlock block(editor().process(), sizeof(RECT));
  ASSERT_TRUE(block.ok());
  ASSERT_TRUE(block.write(&beta, sizeof(beta)));
  ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMRECT, TRUE, block.address()));
  RECT label{};
  ASSERT_TRUE(block.read(&label, sizeof(label)));
  POINT at{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
  POINT screen = at;
  ClientToScreen(tree, &screen);
  SetCursorPos(screen.x, screen.y);
  // The tree view hit-tests where the pointer is when the click is read: wait until the
  // system (and the X server behind Wine) has the pointer there.
  ASSERT_TRUE(waitFor(
      [&] {
        POINT now{};
        GetCursorPos(&now);
        if (now.x != screen.x || now.y != screen.y) SetCursorPos(screen.x, screen.y);
        return now.x == screen.x && now.y == screen.y;
      },
      Milliseconds(5000)));
  PostMessageW(tree, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
  PostMessageW(tree, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));

  HWND menu = nullptr;
  EXPECT_TRUE(waitFor(
      [&] { return (menu = shownPopupMenu(editor())) != nullptr; },
      Milliseconds(5000)))
      << "no popup menu after the right click";
  EXPECT_TRUE(waitFor([&] { return editor().activePath() == paths[1]; }, Milliseconds(5000)))
      << "the right click did not make beta.txt the active document";
  expectTree({entry(L"alpha.txt", 0), entry(L"beta.txt", 1, false, true)}, "with the menu open");

  // The user picks Close: the menu ends and the command reaches the panel.
  if (menu != nullptr) PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
  ASSERT_TRUE(waitFor(
      [&] { return shownPopupMenu(editor()) == nullptr; },
      Milliseconds(5000)));
  PostMessageW(GetParent(tree), WM_COMMAND, MAKEWPARAM(closeEntryCommand, 0), 0);
  EXPECT_TRUE(waitFor([&] { return editor().tabs(0).size() == 1; }, Milliseconds(5000)));
  expectTree({entry(L"alpha.txt", 0, false, true)}, "after Close from the file menu");
  expectStorage({stored("alpha.txt", 0)}, "after Close from the file menu");
  closeEditor();
}

}  // namespace
}  // namespace quorvel::editor
