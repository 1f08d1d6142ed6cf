// The editor's workspace files in the real editor, with the user's keys: a folder exported
// through its menu and the system's save dialog, then opened by the editor's own Project Panel
// with the same folders and files; and a workspace laid out as the editor writes it, imported
// through the panel menu and the open dialog into folders at the tree's end, one Ctrl+Z away.
#include "scenario.h"

#include <commctrl.h>

#include <cstring>
#include <thread>

#include "real_input.h"
#include "stored_files.h"

namespace quorvel::editor {
namespace {

// The editor's View > Project Panels > Project Panel 1, and its workspace menu's
// "Save a Copy As...", which the Project Panel's window takes.
constexpr int projectPanel1 = 44081;
constexpr int projectPanelSaveCopyAs = 3127;

HTREEITEM nextItem(HWND tree, HTREEITEM item, UINT relation) {
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

// Each character typed with the key (and Shift) the keyboard layout gives it, as a user types.
void typePath(const std::wstring& text) {
  for (wchar_t c : text) {
    const SHORT scan = VkKeyScanW(c);
    typeKey(static_cast<WORD>(LOBYTE(scan)), Modifiers{false, (HIBYTE(scan) & 1) != 0, false});
  }
}

struct TreeSearch {
  HWND found = nullptr;
};

BOOL CALLBACK findOtherTree(HWND window, LPARAM data) {
  if (windowClass(window) == WC_TREEVIEWW && GetDlgCtrlID(window) != panelTreeId && IsWindowVisible(window)) {
    reinterpret_cast<TreeSearch*>(data)->found = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK searchTopLevel(HWND window, LPARAM data) {
  EnumChildWindows(window, &findOtherTree, data);
  return reinterpret_cast<TreeSearch*>(data)->found == nullptr;
}

// The texts of a tree view of the editor's process, "  " per level, read in its memory.
std::vector<std::string> treeTexts(const RunningEditor& editor, HWND tree) {
  struct Remote {
    TVITEMW item;
    wchar_t text[260];
  };
  RemoteBlock block(editor.process(), sizeof(Remote));
  std::vector<std::string> lines;
  const std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM first, int depth) {
    for (HTREEITEM item = first; item != nullptr; item = nextItem(tree, item, TVGN_NEXT)) {
      Remote request{};
      request.item.mask = TVIF_HANDLE | TVIF_TEXT;
      request.item.hItem = item;
      request.item.pszText = reinterpret_cast<wchar_t*>(block.address(offsetof(Remote, text)));
      request.item.cchTextMax = 260;
      Remote answer{};
      std::string text = "<unreadable>";
      if (block.write(&request, sizeof request) && SendMessageW(tree, TVM_GETITEMW, 0, block.address()) &&
          block.read(&answer, sizeof answer)) {
        answer.text[259] = L'\0';
        text = utf8(answer.text);
      }
      lines.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + text);
      walk(nextItem(tree, item, TVGN_CHILD), depth + 1);
    }
  };
  walk(nextItem(tree, nullptr, TVGN_ROOT), 0);
  return lines;
}

class WorkspaceFiles : public EditorScenario {
 protected:
  // The menu of the tree opened with the menu key (or a right click at a point), then the item
  // that many Up presses from the menu's end, chosen with Enter.
  void chooseFromMenu(int upPresses) {
    HWND menu = nullptr;
    ASSERT_TRUE(waitFor(
        [&] { return (menu = shownPopupMenu(editor())) != nullptr; },
        Milliseconds(5000)))
        << "no menu opened";
    pauseForScreenshot();
    for (int i = 0; i < upPresses; ++i) typeKey(VK_UP);
    typeKey(VK_RETURN);
  }

  // A right click on the empty space below the entries, Up three times to "Import Workspace...",
  // and the path typed into the file dialog.
  void importThroughPanelMenu(const std::wstring& workspace) {
    RECT client{};
    GetClientRect(tree_, &client);
    POINT below{20, client.bottom - 10};
    ClientToScreen(tree_, &below);
    clickAt(below, true);
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(3));
    ASSERT_NO_FATAL_FAILURE(typeIntoFileDialog(L"Open", workspace));
  }

  // The system's file dialog of the editor's process, with a path typed over the proposed name
  // and Enter.
  void typeIntoFileDialog(const std::wstring& title, const std::wstring& path) {
    HWND dialog = nullptr;
    ASSERT_TRUE(waitFor([&] { return (dialog = editor().findWindow(L"#32770", title)) != nullptr; },
                        Milliseconds(15000)))
        << "no dialog \"" << utf8(title) << "\"; open: " << dialogs();
    std::this_thread::sleep_for(Milliseconds(500));
    pauseForScreenshot();
    typeKey(VK_END);
    typeKey(VK_HOME, Modifiers{false, true, false});
    typePath(path);
    typeKey(VK_RETURN);
    EXPECT_TRUE(waitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, Milliseconds(10000)))
        << "the dialog stayed open";
  }

  std::string dialogs() {
    std::string all;
    for (const std::wstring& title : editor().dialogTitles()) all += "\"" + utf8(title) + "\" ";
    return all;
  }

  HWND tree_ = nullptr;
};

TEST_F(WorkspaceFiles, AnExportedFolderOpensInTheEditorsProjectPanel) {
  const auto paths = prepareLastSession({L"alpha.txt", L"beta.txt", L"gamma.txt"}, {0, 3, 2});
  ASSERT_EQ(paths.size(), 3u);
  const nlohmann::json stored = standin::storedRoot(
      nlohmann::json::array({standin::storedFile(paths[0], 0)}),
      nlohmann::json::array({standin::storedFolder(
          "Box", 1, nlohmann::json::array({standin::storedFile(paths[2], 2), standin::storedFile(paths[1], 3)}),
          nlohmann::json::array(), true)}));
  ASSERT_NO_FATAL_FAILURE(tree_ = startWithStoredTree(stored.dump(4), 3));

  // A click on Box, the menu key, Up to the last entry of the folder menu, Enter.
  const HTREEITEM box = nextItem(tree_, nextItem(tree_, nullptr, TVGN_ROOT), TVGN_NEXT);
  const std::optional<POINT> onBox = itemLabelMiddle(editor(), tree_, box);
  ASSERT_TRUE(onBox.has_value());
  clickAt(*onBox);
  std::this_thread::sleep_for(Milliseconds(300));
  typeKey(VK_APPS);
  ASSERT_NO_FATAL_FAILURE(chooseFromMenu(1));
  const std::wstring workspace = copy_.document(L"box.xml");
  ASSERT_NO_FATAL_FAILURE(typeIntoFileDialog(L"Save As", workspace));
  ASSERT_TRUE(waitFor([&] { return readFileText(workspace).has_value(); }, Milliseconds(10000)));
  EXPECT_EQ(*readFileText(workspace),
            "<NotepadPlus>\r\n"
            "    <Project name=\"Box\">\r\n"
            "        <File name=\"gamma.txt\" />\r\n"
            "        <File name=\"beta.txt\" />\r\n"
            "    </Project>\r\n"
            "</NotepadPlus>\r\n");
  // The user goes on in the tree.
  EXPECT_TRUE(waitFor([&] { return editorFocus(editor()) == tree_; }, Milliseconds(5000)))
      << "focus in " << utf8(windowClass(editorFocus(editor())));
  closeEditor();

  // The editor's Project Panel 1 opens the workspace its configuration names.
  const std::wstring configXml = copy_.folder() + L"\\config.xml";
  std::optional<std::string> config = readFileText(configXml);
  ASSERT_TRUE(config.has_value());
  // The editor reads the first <ProjectPanels> only, and writes one (with empty paths) itself.
  const std::string panels = "<ProjectPanels><ProjectPanel id=\"0\" workSpaceFile=\"" + utf8(workspace) +
                             "\" /></ProjectPanels>";
  const std::size_t from = config->find("<ProjectPanels");
  const std::size_t to = config->find("</ProjectPanels>");
  if (from != std::string::npos && to != std::string::npos) {
    config->replace(from, to + std::strlen("</ProjectPanels>") - from, panels);
  } else {
    const std::size_t end = config->rfind("</NotepadPlus>");
    ASSERT_NE(end, std::string::npos);
    config->insert(end, panels + "\r\n");
  }
  ASSERT_TRUE(writeFileText(configXml, *config));
  ASSERT_NO_FATAL_FAILURE(startEditor({L"-multiInst"}));
  editor().postCommand(projectPanel1);
  TreeSearch search;
  ASSERT_TRUE(waitFor(
      [&] {
        search.found = nullptr;
        EnumThreadWindows(editor().threadId(), &searchTopLevel, reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr && nextItem(search.found, nullptr, TVGN_ROOT) != nullptr;
      },
      Milliseconds(15000)))
      << "no Project Panel tree";
  // The workspace's projects come below the root once the panel has read the file.
  std::vector<std::string> texts;
  waitFor([&] { return (texts = treeTexts(editor(), search.found)).size() > 1; }, Milliseconds(10000));
  pauseForScreenshot();
  ASSERT_EQ(texts.size(), 4u) << ::testing::PrintToString(texts);
  EXPECT_EQ(texts.front(), "box.xml");
  EXPECT_EQ(std::vector<std::string>(texts.begin() + 1, texts.end()),
            (std::vector<std::string>{"  Box", "    gamma.txt", "    beta.txt"}));

  // The editor writes it again (its workspace menu's "Save a Copy As..."), and the panel menu's
  // import takes the editor's file back: the same folder with the same documents at the end.
  PostMessageW(GetParent(search.found), WM_COMMAND, MAKEWPARAM(projectPanelSaveCopyAs, 0), 0);
  const std::wstring byEditor = copy_.document(L"by-editor.xml");
  // The editor asks through the newer file dialog, which Wine titles "Save".
  ASSERT_NO_FATAL_FAILURE(typeIntoFileDialog(L"Save", byEditor));
  ASSERT_TRUE(waitFor([&] { return readFileText(byEditor).has_value(); }, Milliseconds(10000)));
  // The Project Panel shares the docked tabs with ours: the editor's menu entry closes it again.
  editor().postCommand(projectPanel1);
  ASSERT_TRUE(waitFor([&] { return (tree_ = findPanelTree(editor())) != nullptr && IsWindowVisible(tree_); },
                      Milliseconds(10000)));
  ASSERT_NO_FATAL_FAILURE(importThroughPanelMenu(byEditor));
  expectStorage({editor::stored("alpha.txt", 0), {"Box", 1, 0, true}, {"Box", 2, 0, true},
                 editor::stored("gamma.txt", 3), editor::stored("beta.txt", 4)},
                "after importing the editor's file");
  EXPECT_EQ(editor().tabs(0).size(), 3u);
  closeEditor();
}

TEST_F(WorkspaceFiles, AWorkspaceLaidOutAsTheEditorWritesItImportsIntoTheTree) {
  const auto paths = prepareLastSession({L"alpha.txt"}, {0});
  ASSERT_EQ(paths.size(), 1u);
  const std::wstring x = copy_.writeDocument(L"x.txt", "x");
  const std::wstring y = copy_.writeDocument(L"y.txt", "y");
  const std::wstring workspace = copy_.document(L"team.xml");
  // As the editor's Project Panel saves a workspace: no declaration, four spaces, CR LF.
  ASSERT_TRUE(writeFileText(workspace,
                            "<NotepadPlus>\r\n"
                            "    <Project name=\"Team\">\r\n"
                            "        <Folder name=\"lib\">\r\n"
                            "            <File name=\"y.txt\" />\r\n"
                            "        </Folder>\r\n"
                            "        <File name=\"x.txt\" />\r\n"
                            "        <File name=\"gone.txt\" />\r\n"
                            "    </Project>\r\n"
                            "</NotepadPlus>\r\n"));
  ASSERT_NO_FATAL_FAILURE(startEditor({L"-multiInst"}));
  ASSERT_NO_FATAL_FAILURE(showPanel());
  tree_ = findPanelTree(editor());
  ASSERT_NE(tree_, nullptr);
  expectTree({entry(L"alpha.txt", 0, false, true)}, "at the show");

  ASSERT_NO_FATAL_FAILURE(importThroughPanelMenu(workspace));

  // The missing file is named; Enter closes the message.
  HWND message = nullptr;
  ASSERT_TRUE(waitFor([&] { return (message = editor().findWindow(L"#32770", L"Quorvel")) != nullptr; },
                      Milliseconds(15000)))
      << "no message; open: " << dialogs();
  pauseForScreenshot();
  typeKey(VK_RETURN);
  EXPECT_TRUE(waitFor([&] { return !IsWindow(message); }, Milliseconds(5000)));

  expectStorage({editor::stored("alpha.txt", 0), {"Team", 1, 0, true}, {"lib", 2, 0, true},
                 editor::stored("y.txt", 3), editor::stored("x.txt", 4)},
                "after the import");
  EXPECT_EQ(editor().tabs(0).size(), 3u);
  EXPECT_TRUE(waitFor([&] { return editorFocus(editor()) == tree_; }, Milliseconds(5000)))
      << "focus in " << utf8(windowClass(editorFocus(editor())));

  // Ctrl+Z on the keyboard: the folders go, the documents stay open at the root's end.
  typeKey('Z', Modifiers{true, false, false});
  expectStorage({editor::stored("alpha.txt", 0), editor::stored("y.txt", 1), editor::stored("x.txt", 2)},
                "after Ctrl+Z");
  EXPECT_EQ(editor().tabs(0).size(), 3u);
  closeEditor();
}

}  // namespace
}  // namespace quorvel::editor
