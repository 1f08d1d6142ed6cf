// A folder's documents closed and opened again from its menu in the real editor, with real
// input: a right click on the folder, the menu's entries picked with the arrow keys and Enter.
// "Close All in Folder" then "Reopen Closed Documents" gives back the same tree, order and
// expanded states, the editor's tabs in tree order, and the tree keeps the keyboard.
#include "scenario.h"

#include <commctrl.h>

#include "real_input.h"
#include "stored_files.h"

namespace quorvel::editor {
namespace {

class ReopenClosed : public EditorScenario {
 protected:
  HTREEITEM next(HTREEITEM item, UINT how) {
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
  }
  HTREEITEM work() { return next(next(nullptr, TVGN_ROOT), TVGN_NEXT); }
  bool expanded(HTREEITEM item) {
    return (SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) &
            TVIS_EXPANDED) != 0;
  }
  // The folders' stored expanded states, "name +" or "name -", in the order of the file.
  std::vector<std::string> storedStates() {
    std::vector<std::string> states;
    const auto root = readJsonFile(copy_.storageFile());
    if (!root) return {"unreadable"};
    collect(*root, states);
    return states;
  }
  static void collect(const nlohmann::json& folder, std::vector<std::string>& states) {
    for (const nlohmann::json& sub : folder["folderList"]) {
      states.push_back(sub["name"].get<std::string>() + (sub["isExpanded"].get<bool>() ? " +" : " -"));
      collect(sub, states);
    }
  }
  // A right click on Work with the mouse, then its folder menu's entry at that place (counted
  // from the top, separators left out) picked with the arrow keys and Enter.
  void pickFromWorksMenu(int downs) {
    const auto label = itemLabelMiddle(editor(), tree, work());
    ASSERT_TRUE(label);
    clickAt(*label, true);
    HWND menu = nullptr;
    ASSERT_TRUE(waitFor(
        [&] { return (menu = shownPopupMenu(editor())) != nullptr; },
        Milliseconds(5000)))
        << "no folder menu after the right click";
    for (int i = 0; i < downs; ++i) typeKey(VK_DOWN);
    pauseForScreenshot();
    typeKey(VK_RETURN);
  }
  std::vector<std::wstring> tabNames() {
    std::vector<std::wstring> names;
    for (const Tab& tab : editor().tabs(0)) names.push_back(standin::lastComponent(tab.path));
    return names;
  }

  HWND tree = nullptr;
};

TEST_F(ReopenClosed, CloseAllInFolderThenReopenClosedDocumentsFromTheFolderMenu) {
  const auto paths = prepareLastSession({L"alpha.txt", L"beta.txt", L"gamma.txt", L"delta.txt"}, {0, 2, 4, 5});
  ASSERT_EQ(paths.size(), 4u);
  // alpha.txt, then Work (open) holding beta.txt, Shut (closed) holding gamma.txt, and delta.txt.
  using standin::json;
  const json shut = standin::storedFolder("Shut", 3, json::array({standin::storedFile(paths[2], 4)}),
                                          json::array(), false);
  const json workFolder = standin::storedFolder(
      "Work", 1, json::array({standin::storedFile(paths[1], 2), standin::storedFile(paths[3], 5)}),
      json::array({shut}), true);
  ASSERT_TRUE(writeFileText(copy_.storageFile(),
                            standin::storedRoot(json::array({standin::storedFile(paths[0], 0)}),
                                                json::array({workFolder}))
                                .dump(4)));
  ASSERT_NO_FATAL_FAILURE(startEditor({L"-multiInst"}));
  ASSERT_TRUE(waitFor([&] { return editor().tabs(0).size() == 4; }, Milliseconds(10000)));
  ASSERT_NO_FATAL_FAILURE(showPanel());
  tree = findPanelTree(editor());
  ASSERT_NE(tree, nullptr);
  const std::vector<StoredEntry> whole = {stored("alpha.txt", 0), storedFolder("Work", 1), stored("beta.txt", 2),
                                          storedFolder("Shut", 3), stored("gamma.txt", 4),
                                          stored("delta.txt", 5)};
  expectStorage(whole, "at the show");
  SetForegroundWindow(editor().window());

  // Unwrap, Rename, Close All in Folder.
  ASSERT_NO_FATAL_FAILURE(pickFromWorksMenu(3));
  ASSERT_TRUE(waitFor([&] { return editor().tabs(0).size() == 1; }, Milliseconds(10000)))
      << "Close All in Folder left " << editor().tabs(0).size() << " tabs";
  expectStorage({stored("alpha.txt", 0), storedFolder("Work", 1), storedFolder("Shut", 2)},
                "after Close All in Folder");

  // Unwrap, Rename, Close All in Folder, Reopen Closed Documents.
  ASSERT_NO_FATAL_FAILURE(pickFromWorksMenu(4));
  ASSERT_TRUE(waitFor([&] { return editor().tabs(0).size() == 4; }, Milliseconds(10000)))
      << "Reopen Closed Documents left " << editor().tabs(0).size() << " tabs";
  expectTree({entry(L"alpha.txt", 0), nested(L"Work", 1, 0, true), nested(L"beta.txt", 2, 1),
              nested(L"Shut", 3, 1), nested(L"gamma.txt", 4, 2), nested(L"delta.txt", 5, 1)},
             "after Reopen Closed Documents");
  expectStorage(whole, "after Reopen Closed Documents");
  EXPECT_TRUE(expanded(work()));
  EXPECT_FALSE(expanded(next(next(work(), TVGN_CHILD), TVGN_NEXT))) << "Shut stays closed";
  EXPECT_EQ(storedStates(), (std::vector<std::string>{"Work +", "Shut -"}));
  EXPECT_EQ(tabNames(), (std::vector<std::wstring>{L"alpha.txt", L"beta.txt", L"gamma.txt", L"delta.txt"}))
      << "opened in tree order";
  EXPECT_TRUE(waitFor([&] { return editorFocus(editor()) == tree; }, Milliseconds(3000)))
      << "after the reopening the keyboard is in a " << utf8(windowClass(editorFocus(editor())));
  closeEditor();
}

}  // namespace
}  // namespace quorvel::editor
