// Two files dropped from the file manager onto a folder of the tree in the real editor: both open
// in the editor, their entries end in that folder, the storage file says so and the keyboard is
// in the editor's view afterwards. Wine's file manager offers no drag that a test could drive, so
// the drop arrives both ways the shell delivers one: WM_DROPFILES posted to the tree view, with
// the DROPFILES block in the editor's memory; and the system's drag and drop, started in this
// program's window as the file manager starts it, with the pointer moved by real input.
#include "scenario.h"

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <commctrl.h>

#include <optional>
#include <string>
#include <vector>

#include "file_drag_source.h"
#include "real_input.h"
#include "stored_files.h"

namespace quorvel::editor {
namespace {

class FileDrop : public EditorScenario {
 protected:
  // alpha.txt, Box[beta.txt], gamma.txt in the panel, and delta.txt and epsilon.txt on disk,
  // not open. Leaves the tree view and its Box item.
  void startWithBoxTree() {
    delta = copy_.writeDocument(L"delta.txt", "delta\r\n");
    epsilon = copy_.writeDocument(L"epsilon.txt", "epsilon\r\n");
    ASSERT_FALSE(delta.empty() || epsilon.empty());
    tree = startWithBetaInBox();
    ASSERT_NE(tree, nullptr);
    const auto first = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
    box = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, first));
    ASSERT_NE(box, nullptr);
  }

  // Both files opened, in the order given, and their entries at Box's end.
  void expectBothInBox() {
    ASSERT_TRUE(waitFor([&] { return editor().tabs(0).size() == 5; }, Milliseconds(10000)))
        << "both files opened";
    const std::vector<Tab> tabs = editor().tabs(0);
    EXPECT_EQ(tabs[3].path, delta);
    EXPECT_EQ(tabs[4].path, epsilon);
    EXPECT_EQ(editor().activePath(), epsilon);
    expectTree({entry(L"alpha.txt", 0), entry(L"Box", 1), nested(L"beta.txt", 2, 1),
                nested(L"delta.txt", 3, 1), nested(L"epsilon.txt", 4, 1, true), entry(L"gamma.txt", 5)},
               "after the drop");
    expectStorage({stored("alpha.txt", 0), StoredEntry{"Box", 1, 0, true}, stored("beta.txt", 2),
                   stored("delta.txt", 3), stored("epsilon.txt", 4), stored("gamma.txt", 5)},
                  "after the drop");
  }

  std::wstring delta;
  std::wstring epsilon;
  HWND tree = nullptr;
  HTREEITEM box = nullptr;
};

TEST_F(FileDrop, TwoFilesDroppedOntoAFolderOpenAndEndInIt) {
  ASSERT_NO_FATAL_FAILURE(startWithBoxTree());
  std::optional<POINT> onBox = itemLabelMiddle(editor(), tree, box);
  ASSERT_TRUE(onBox);
  ScreenToClient(tree, &*onBox);  // the shell gives the drop point in the window's coordinates

  // The file manager has the foreground while the user drags from it.
  SetForegroundWindow(GetDesktopWindow());
  const std::vector<char> block = filedrag::dropFilesBlock(*onBox, {delta, epsilon});
  RemoteBlock drop(editor().process(), block.size());
  ASSERT_TRUE(drop.write(block.data(), block.size()));
  ASSERT_TRUE(PostMessageW(tree, WM_DROPFILES, static_cast<WPARAM>(drop.address()), 0));

  ASSERT_NO_FATAL_FAILURE(expectBothInBox());
  // A drop is the mouse's: the keyboard goes to the document the editor opened.
  EXPECT_TRUE(waitFor([&] { return editorFocus(editor()) == editor().currentScintilla(); },
                      Milliseconds(5000)));
  EXPECT_TRUE(editor().dialogTitles().empty());
  pauseForScreenshot();
  closeEditor();
}

// The file manager's window: a plain top-level window of this program, out of the editor's
// way, where the drag begins.
class SourceWindow {
 public:
  explicit SourceWindow(RECT at) {
    window_ = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"Files", WS_POPUP | WS_VISIBLE | WS_BORDER,
                              at.left, at.top, at.right - at.left, at.bottom - at.top, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  ~SourceWindow() {
    if (window_ != nullptr) DestroyWindow(window_);
  }
  HWND window() const { return window_; }

 private:
  HWND window_ = nullptr;
};

// The pointer rests near alpha.txt's lower edge, where the insertion line shows below it, then
// on Box's middle: the tree shows Box as the drop's target, the line is gone and the source may
// copy the files there; the release opens them into Box as WM_DROPFILES does. In the editor's
// light mode and in its dark one, where the line takes the panel's light text colour.
class FileDragFromProgram : public FileDrop, public ::testing::WithParamInterface<bool> {};

TEST_P(FileDragFromProgram, TwoFilesShowTheirTargetAndTheLineAndEndInTheFolder) {
  if (GetParam()) {
    ASSERT_TRUE(writeFileText(copy_.folder() + L"\\config.xml",
                              R"(<?xml version="1.0" encoding="UTF-8" ?><NotepadPlus><GUIConfigs>)"
                              R"(<GUIConfig name="DarkMode" enable="yes" colorTone="0" />)"
                              R"(</GUIConfigs></NotepadPlus>)"));
  }
  ASSERT_NO_FATAL_FAILURE(startWithBoxTree());
  const std::optional<POINT> onBox = itemLabelMiddle(editor(), tree, box);
  ASSERT_TRUE(onBox);
  const auto alpha = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  const std::optional<RECT> alphaText = itemLabel(editor(), tree, alpha);
  ASSERT_TRUE(alphaText);
  // Both ends of the bar a line below alpha.txt draws: 4 pixels past its text on each side, on
  // the edge between the rows; in screen coordinates.
  const POINT barEnds[2] = {{alphaText->left - 3, alphaText->bottom}, {alphaText->right + 2, alphaText->bottom}};
  const POINT nearAlphasEdge{(alphaText->left + alphaText->right) / 2, alphaText->bottom - 2};
  const auto textColour = static_cast<COLORREF>(SendMessageW(tree, TVM_GETTEXTCOLOR, 0, 0));
  const COLORREF ink = textColour == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : textColour;
  const bool lightInk = GetRValue(ink) + GetGValue(ink) + GetBValue(ink) > 3 * 128;
  ASSERT_EQ(lightInk, GetParam()) << std::hex << "the tree's text colour 0x" << ink;
  const auto barDrawn = [&] {
    HDC screen = GetDC(nullptr);
    const bool drawn = GetPixel(screen, barEnds[0].x, barEnds[0].y) == ink &&
                       GetPixel(screen, barEnds[1].x, barEnds[1].y) == ink;
    ReleaseDC(nullptr, screen);
    return drawn;
  };
  ASSERT_FALSE(barDrawn()) << "no line before the drag";
  ASSERT_EQ(OleInitialize(nullptr), S_OK);
  struct OleDone {
    ~OleDone() { OleUninitialize(); }
  } oleDone;

  // Beside the editor's window where the screen leaves room, over its status bar's end else.
  RECT frame{};
  GetWindowRect(editor().window(), &frame);
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  const RECT at = frame.right + 80 <= width ? RECT{frame.right, height / 2, width, height / 2 + 60}
                                            : RECT{width - 80, height - 80, width - 20, height - 20};
  SourceWindow source(at);
  ASSERT_NE(source.window(), nullptr);
  SetForegroundWindow(source.window());
  // The press reaches the window as a user's does: its thread then knows the button is down,
  // which the system's drag reads from it.
  const auto pump = [] {
    MSG message{};
    for (int round = 0; round < 10; ++round) {
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
      Sleep(20);
    }
  };
  pump();
  filedrag::pointerTo({(at.left + at.right) / 2, (at.top + at.bottom) / 2});
  filedrag::leftButton(true);
  pump();
  ASSERT_NE(GetKeyState(VK_LBUTTON) & 0x8000, 0) << "the press reached the file manager's window";

  struct Seen {
    DWORD effect = DROPEFFECT_NONE;
    LRESULT highlighted = 0;
    bool line = false;
  };
  std::vector<Seen> seen;
  const filedrag::DragResult drag = filedrag::dragFiles(
      {delta, epsilon}, {nearAlphasEdge, *onBox}, 300, filedrag::Ending::release, [&](DWORD effect) {
        seen.push_back({effect, SendMessageW(tree, TVM_GETNEXTITEM, TVGN_DROPHILITE, 0), barDrawn()});
      });
  pauseForScreenshot();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].effect, static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_TRUE(seen[0].line) << "the line below alpha.txt";
  EXPECT_EQ(seen[1].effect, static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(seen[1].highlighted, reinterpret_cast<LRESULT>(box)) << "Box shown as the drop's target";
  EXPECT_FALSE(seen[1].line) << "the line is gone over Box's middle";
  EXPECT_EQ(drag.result, DRAGDROP_S_DROP);
  EXPECT_EQ(drag.effect, static_cast<DWORD>(DROPEFFECT_COPY));
  ASSERT_NO_FATAL_FAILURE(expectBothInBox());
  EXPECT_EQ(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_DROPHILITE, 0), 0) << "no target left shown";
  EXPECT_TRUE(editor().dialogTitles().empty());
  closeEditor();
}

INSTANTIATE_TEST_SUITE_P(Modes, FileDragFromProgram, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Dark" : "Light");
                         });

}  // namespace
}  // namespace quorvel::editor
