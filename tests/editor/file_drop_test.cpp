// Two files dropped from the file manager onto a folder of the tree in the real editor: both open
// in the editor, their entries end in that folder, the storage file says so and the keyboard is
// in the editor's view afterwards. Wine's file manager offers no drag that a test could drive, so
// the drop arrives as the shell delivers it: WM_DROPFILES posted to the tree view, with the
// DROPFILES block in the editor's memory.
#include "scenario.h"

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <commctrl.h>

#include <cstring>
#include <optional>
#include <vector>

#include "real_input.h"
#include "stored_files.h"

namespace quorvel::editor {
namespace {

// The middle of the item's text, in the tree view's client coordinates.
std::optional<POINT> itemMiddle(const RunningEditor& editor, HWND tree, HTREEITEM item) {
  RemoteBlock block(editor.process(), sizeof(RECT));
  RECT rect{};
  std::memcpy(&rect, &item, sizeof(item));
  if (!block.write(&rect, sizeof rect) ||
      !SendMessageW(tree, TVM_GETITEMRECT, TRUE, block.address()) || !block.read(&rect, sizeof rect)) {
    return std::nullopt;
  }
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// DROPFILES, then the paths, each ended by a null, and a null after the last.
std::vector<char> dropBlock(POINT point, const std::vector<std::wstring>& paths) {
  std::size_t characters = 1;
  for (const std::wstring& path : paths) characters += path.size() + 1;
  std::vector<char> bytes(sizeof(DROPFILES) + characters * sizeof(wchar_t), 0);
  DROPFILES header{};
  header.pFiles = sizeof(DROPFILES);
  header.pt = point;
  header.fWide = TRUE;
  std::memcpy(bytes.data(), &header, sizeof header);
  std::size_t at = sizeof(DROPFILES);
  for (const std::wstring& path : paths) {
    std::memcpy(bytes.data() + at, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
    at += (path.size() + 1) * sizeof(wchar_t);
  }
  return bytes;
}

class FileDrop : public EditorScenario {};

TEST_F(FileDrop, TwoFilesDroppedOntoAFolderOpenAndEndInIt) {
  const auto paths = prepareLastSession({L"alpha.txt", L"beta.txt", L"gamma.txt"}, {0, 2, 3});
  ASSERT_EQ(paths.size(), 3u);
  const nlohmann::json boxTree = standin::storedRoot(
      nlohmann::json::array({standin::storedFile(paths[0], 0), standin::storedFile(paths[2], 3)}),
      nlohmann::json::array({standin::storedFolder(
          "Box", 1, nlohmann::json::array({standin::storedFile(paths[1], 2)}),
          nlohmann::json::array(), true)}));
  ASSERT_TRUE(writeFileText(copy_.storageFile(), boxTree.dump(4)));
  const std::wstring delta = copy_.writeDocument(L"delta.txt", "delta\r\n");
  const std::wstring epsilon = copy_.writeDocument(L"epsilon.txt", "epsilon\r\n");
  ASSERT_FALSE(delta.empty() || epsilon.empty());
  ASSERT_NO_FATAL_FAILURE(startEditor({L"-multiInst"}));
  ASSERT_TRUE(waitFor([&] { return editor().tabs(0).size() == 3; }, Milliseconds(10000)));
  ASSERT_NO_FATAL_FAILURE(showPanel());

  HWND tree = findPanelTree(editor());
  ASSERT_NE(tree, nullptr);
  const auto first = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
  const auto box = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, first);
  const std::optional<POINT> onBox = itemMiddle(editor(), tree, reinterpret_cast<HTREEITEM>(box));
  ASSERT_TRUE(onBox);

  // The file manager has the foreground while the user drags from it.
  SetForegroundWindow(GetDesktopWindow());
  const std::vector<char> block = dropBlock(*onBox, {delta, epsilon});
  RemoteBlock drop(editor().process(), block.size());
  ASSERT_TRUE(drop.write(block.data(), block.size()));
  ASSERT_TRUE(PostMessageW(tree, WM_DROPFILES, static_cast<WPARAM>(drop.address()), 0));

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
  // A drop is the mouse's: the keyboard goes to the document the editor opened.
  EXPECT_TRUE(waitFor([&] { return editorFocus(editor()) == editor().currentScintilla(); },
                      Milliseconds(5000)));
  EXPECT_TRUE(editor().dialogTitles().empty());
  pauseForScreenshot();
  closeEditor();
}

}  // namespace
}  // namespace quorvel::editor
