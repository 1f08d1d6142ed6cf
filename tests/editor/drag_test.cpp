// A document dragged into a folder with the mouse, as a user does it in the real editor: the
// pointer put on the entry, the button pressed, the pointer moved onto the folder's middle and
// the button let go, all as system mouse input.
#include "scenario.h"

#include <cstring>
#include <optional>
#include <thread>

#include <commctrl.h>

#include "real_input.h"
#include "stored_files.h"

namespace quorvel::editor {
namespace {

// The items in display order, as readPanelTree lists them.
void collectHandles(HWND tree, LRESULT first, std::vector<HTREEITEM>& out) {
  for (LRESULT handle = first; handle != 0;
       handle = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, handle)) {
    out.push_back(reinterpret_cast<HTREEITEM>(handle));
    const LRESULT child = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, handle);
    if (child != 0) collectHandles(tree, child, out);
  }
}

// The middle of an item's text, in screen coordinates; the rectangle is asked for in the
// editor's memory.
std::optional<POINT> itemMiddle(const RunningEditor& editor, HWND tree, HTREEITEM item) {
  RemoteBlock block(editor.process(), sizeof(RECT));
  RECT rect{};
  std::memcpy(&rect, &item, sizeof(item));
  if (!block.write(&rect, sizeof rect) ||
      !SendMessageW(tree, TVM_GETITEMRECT, TRUE, block.address()) || !block.read(&rect, sizeof rect)) {
    return std::nullopt;
  }
  POINT middle{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  ClientToScreen(tree, &middle);
  return middle;
}

void mouse(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof input);
  std::this_thread::sleep_for(Milliseconds(60));
}

void pointerTo(POINT at) {
  SetCursorPos(at.x, at.y);
  mouse(MOUSEEVENTF_MOVE);  // a zero move: the system tells the window under the pointer
}

class Dragging : public EditorScenario {
 protected:

  // The button pressed on alpha.txt and the pointer moved, beyond the drag distance first, then
  // on in small steps onto Box's middle, where it stays with the button still down.
  void pressAlphaAndMoveOntoBox(HWND panelTree) {
    std::vector<HTREEITEM> items;
    collectHandles(panelTree, SendMessageW(panelTree, TVM_GETNEXTITEM, TVGN_ROOT, 0), items);
    ASSERT_EQ(items.size(), 4u);
    const auto from = itemMiddle(editor(), panelTree, items[0]);
    const auto onto = itemMiddle(editor(), panelTree, items[1]);
    ASSERT_TRUE(from && onto);
    pointerTo(*from);
    mouse(MOUSEEVENTF_LEFTDOWN);
    const int steps = 6;
    for (int step = 1; step <= steps; ++step) {
      pointerTo({from->x, from->y + (onto->y - from->y) * step / steps});
    }
    pointerTo(*onto);
  }
};

TEST_F(Dragging, AFileDraggedOntoAFolderBecomesItsLastEntry) {
  ASSERT_NO_FATAL_FAILURE(startWithBetaInBox());
  TreeEntry box = entry(L"Box", 1);
  TreeEntry beta = entry(L"beta.txt", 2);
  beta.depth = 1;
  expectTree({entry(L"alpha.txt", 0), box, beta, entry(L"gamma.txt", 3, false, true)},
             "at the show");

  HWND panelTree = findPanelTree(editor());
  SetForegroundWindow(editor().window());
  ASSERT_NO_FATAL_FAILURE(pressAlphaAndMoveOntoBox(panelTree));
  mouse(MOUSEEVENTF_LEFTUP);

  TreeEntry movedAlpha = entry(L"alpha.txt", 2);
  movedAlpha.depth = 1;
  box.order = 0;
  beta.order = 1;
  expectTree({box, beta, movedAlpha, entry(L"gamma.txt", 3, false, true)}, "after the drop");
  const StoredEntry storedBox{"Box", 0, 0, true};
  expectStorage({storedBox, stored("beta.txt", 1), stored("alpha.txt", 2), stored("gamma.txt", 3)},
                "after the drop");

  closeEditor();
}

// The keyboard in the document when the drag starts: Esc still ends the drag, nothing is typed
// into the document, the release drops nothing and the tree keeps the keyboard.
TEST_F(Dragging, EscEndsADragStartedWithTheKeyboardInTheEditor) {
  ASSERT_NO_FATAL_FAILURE(startWithBetaInBox());
  TreeEntry box = entry(L"Box", 1);
  TreeEntry beta = entry(L"beta.txt", 2);
  beta.depth = 1;
  const std::vector<TreeEntry> shown{entry(L"alpha.txt", 0), box, beta, entry(L"gamma.txt", 3, false, true)};
  expectTree(shown, "at the show");

  SetForegroundWindow(editor().window());
  HWND view = editor().currentScintilla();
  ASSERT_NE(view, nullptr);
  RECT text{};
  GetWindowRect(view, &text);
  clickAt({(text.left + text.right) / 2, (text.top + text.bottom) / 2});
  ASSERT_TRUE(waitFor([&] { return editorFocus(editor()) == view; }, Milliseconds(5000)))
      << "the click put the keyboard in the document";

  HWND panelTree = findPanelTree(editor());
  ASSERT_NO_FATAL_FAILURE(pressAlphaAndMoveOntoBox(panelTree));
  EXPECT_TRUE(waitFor([&] { return editorFocus(editor()) == panelTree; }, Milliseconds(5000)))
      << "the drag took the keyboard";
  typeKey(VK_ESCAPE);
  mouse(MOUSEEVENTF_LEFTUP);

  expectTree(shown, "after Esc and the release");
  expectStorage({stored("alpha.txt", 0), StoredEntry{"Box", 1, 0, true}, stored("beta.txt", 2),
                 stored("gamma.txt", 3)},
                "after Esc and the release");
  constexpr UINT sciGetModify = 2159;
  EXPECT_EQ(SendMessageW(view, sciGetModify, 0, 0), 0) << "Esc reached the document";
  EXPECT_EQ(editorFocus(editor()), panelTree);
  closeEditor();
}

}  // namespace
}  // namespace quorvel::editor
