// The editor's workspace files through the panel's menus, with the system's file dialogs under
// Wine: a folder and the whole tree exported, a workspace imported into new folders at the
// tree's end (one step of the history), and the messages for what cannot be written or read.
#include <gtest/gtest.h>

#include "panel_folders_support.h"

namespace quorvel {
namespace {

using namespace paneltest;
using Lines = std::vector<std::string>;

constexpr int exportFolderCommand = 40140;
constexpr int exportTreeCommand = 40141;
constexpr int importCommand = 40142;
// The common dialogs' file name box: the combo box of the explorer-style dialog, or the edit of
// the older one.
constexpr int fileNameCombo = 0x47c;
constexpr int fileNameEdit = 0x480;

class PanelWorkspaceTest : public PanelFoldersTest {
 protected:
  // The next file dialog gets this path typed into its name box, then OK.
  void chooseInFileDialog(const std::wstring& path) {
    dialogs().handleDialog([path, this](HWND dialog) -> std::optional<INT_PTR> {
      dialogTitles.push_back(standin::windowText(dialog));
      HWND box = GetDlgItem(dialog, fileNameCombo);
      if (box == nullptr) box = GetDlgItem(dialog, fileNameEdit);
      if (box == nullptr) {
        ADD_FAILURE() << "no file name box in the dialog";
        return IDCANCEL;
      }
      proposed.push_back(standin::windowText(box));
      SetWindowTextW(box, path.c_str());
      standin::clickButton(dialog, IDOK);
      return std::nullopt;
    });
  }
  void cancelFileDialog() {
    dialogs().handleDialog([](HWND dialog) -> std::optional<INT_PTR> {
      standin::clickButton(dialog, IDCANCEL);
      return std::nullopt;
    });
  }
  std::wstring docs(const std::wstring& name) { return settings().root() + L"\\docs\\" + name; }
  std::vector<std::wstring> messages() {
    std::vector<std::wstring> texts;
    for (const auto& box : dialogs().messageBoxes()) texts.push_back(box.text);
    return texts;
  }

  std::vector<std::wstring> dialogTitles;
  std::vector<std::wstring> proposed;  // what the name box held when the dialog opened
};

TEST_F(PanelWorkspaceTest, AFolderIsExportedWithNamesRelativeToTheWorkspace) {
  const std::wstring outside = settings().writeFile(L"elsewhere\\far.txt", "");
  host().openFile(outside, standin::mainView);
  host().pumpMessages();
  chooseInFileDialog(docs(L"group.xml"));
  runCommandOn("Group #1", exportFolderCommand);
  host().pumpMessages();
  EXPECT_EQ(proposed, (std::vector<std::wstring>{L"Group.xml"}));
  EXPECT_EQ(settings().readFile(docs(L"group.xml")),
            "<NotepadPlus>\r\n"
            "    <Project name=\"Group\">\r\n"
            "        <File name=\"b.txt\" />\r\n"
            "        <Folder name=\"Sub\">\r\n"
            "            <File name=\"c.txt\" />\r\n"
            "        </Folder>\r\n"
            "        <File name=\"d.txt\" />\r\n"
            "    </Project>\r\n"
            "</NotepadPlus>\r\n");
  EXPECT_TRUE(messages().empty());
  // The user goes on in the tree, on the folder.
  EXPECT_EQ(GetFocus(), tree);
  EXPECT_EQ(TreeView_GetSelection(tree), itemAt("Group #1"));
}

TEST_F(PanelWorkspaceTest, TheWholeTreeIsOneProjectNamedAfterTheFile) {
  const std::wstring outside = settings().writeFile(L"elsewhere\\far.txt", "");
  host().openFile(outside, standin::mainView);
  host().pumpMessages();
  chooseInFileDialog(docs(L"all of it.xml"));
  SendMessageW(host().panel(), WM_COMMAND, MAKEWPARAM(exportTreeCommand, 0), 0);
  host().pumpMessages();
  const std::string farPath = toUtf8(outside);
  const std::string head =
      "<NotepadPlus>\r\n"
      "    <Project name=\"all of it\">\r\n"
      "        <File name=\"a.txt\" />\r\n"
      "        <Folder name=\"Group\">\r\n"
      "            <File name=\"b.txt\" />\r\n"
      "            <Folder name=\"Sub\">\r\n"
      "                <File name=\"c.txt\" />\r\n"
      "            </Folder>\r\n"
      "            <File name=\"d.txt\" />\r\n"
      "        </Folder>\r\n"
      "        <Folder name=\"Empty\" />\r\n"
      "        <File name=\"e.txt\" />\r\n";
  // far.txt lies outside the workspace's folder: its full path.
  EXPECT_EQ(settings().readFile(docs(L"all of it.xml")),
            head + "        <File name=\"" + farPath + "\" />\r\n    </Project>\r\n</NotepadPlus>\r\n");
}

// The file is replaced only by a complete new one: a write that fails leaves the old file as
// it was and says why.
TEST_F(PanelWorkspaceTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
  const std::wstring target = settings().writeFile(L"docs\\kept.xml", "old workspace");
  // Another program holds the file open and lets no one replace it meanwhile.
  HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  dialogs().answerMessageBox(IDYES);  // the dialog's own "replace it?"
  dialogs().answerMessageBox(IDOK);
  chooseInFileDialog(target);
  runCommandOn("Group #1", exportFolderCommand);
  host().pumpMessages();
  CloseHandle(held);
  EXPECT_EQ(settings().readFile(target), "old workspace");
  const std::vector<std::wstring> texts = messages();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back().rfind(L"The workspace could not be written to " + target + L".\n", 0), 0u)
      << toUtf8(texts.back());
  EXPECT_FALSE(settings().exists(target + L".tmp"));
}

TEST_F(PanelWorkspaceTest, ACancelledDialogWritesAndChangesNothing) {
  const std::string storedBefore = storedText();
  cancelFileDialog();
  runCommandOn("Group #1", exportFolderCommand);
  cancelFileDialog();
  SendMessageW(host().panel(), WM_COMMAND, MAKEWPARAM(importCommand, 0), 0);
  host().pumpMessages();
  EXPECT_EQ(dialogs().dialogs().size(), 2u);
  EXPECT_EQ(storedText(), storedBefore);
  EXPECT_TRUE(messages().empty());
  EXPECT_TRUE(host().pathRequests().empty());
}

TEST_F(PanelWorkspaceTest, AnImportOpensItsFilesIntoNewFoldersAtTheEndAsOneStep) {
  const std::wstring x = settings().createDocument(L"team\\x.txt");
  const std::wstring y = settings().createDocument(L"team\\lib\\y.txt");
  const std::wstring workspace = settings().writeFile(
      L"docs\\team.xml",
      "<NotepadPlus>\r\n"
      "    <Project name=\"Team\">\r\n"
      "        <Folder name=\"lib\">\r\n"
      "            <File name=\"team\\lib\\y.txt\" />\r\n"
      "            <File name=\"team\\lib\\gone.txt\" />\r\n"
      "        </Folder>\r\n"
      "        <File name=\"team\\x.txt\" />\r\n"
      "        <File name=\"a.txt\" />\r\n"
      "        <File name=\"team\\lib\\gone.txt\" />\r\n"
      "    </Project>\r\n"
      "    <Project name=\"Notes\" />\r\n"
      "</NotepadPlus>\r\n");
  dialogs().answerMessageBox(IDOK);
  chooseInFileDialog(workspace);
  SendMessageW(host().panel(), WM_COMMAND, MAKEWPARAM(importCommand, 0), 0);
  host().pumpMessages();
  // a.txt was open already: its entry moves into the project instead of opening twice.
  const Lines imported = {"Group #0", "  b.txt #1", "  Sub #2", "    c.txt #3", "  d.txt #4", "Empty #5",
                          "e.txt #6", "Team #7", "  lib #8", "    y.txt #9", "  x.txt #10", "  a.txt #11",
                          "Notes #12"};
  EXPECT_EQ(shown(), imported);
  EXPECT_EQ(storedOutline(stored()), imported);
  EXPECT_NE(host().findBuffer(x), 0u);
  EXPECT_NE(host().findBuffer(y), 0u);
  // The missing file is named once, after the import was done.
  const std::wstring gone = settings().root() + L"\\docs\\team\\lib\\gone.txt";
  EXPECT_EQ(messages(), (std::vector<std::wstring>{
                            L"These files of the workspace were not found or could not be opened; they were left "
                            L"out:\n" + gone}));
  // The user goes on in the tree, on the first new folder, which is open; its subfolder is not.
  EXPECT_EQ(GetFocus(), tree);
  EXPECT_EQ(TreeView_GetSelection(tree), itemAt("Team #7"));
  EXPECT_TRUE(TreeView_GetItemState(tree, itemAt("Team #7"), TVIS_EXPANDED) & TVIS_EXPANDED);
  const HTREEITEM lib = itemAt("  lib #8");
  EXPECT_FALSE(TreeView_GetItemState(tree, lib, TVIS_EXPANDED) & TVIS_EXPANDED) << storedText();
  EXPECT_NE(TreeView_GetNextVisible(tree, lib), itemAt("    y.txt #9"));

  // One Ctrl+Z takes the new folders away; the documents stay open, at the root's end.
  pressKey(tree, 'Z', true);
  const Lines undone = {"a.txt #0", "Group #1", "  b.txt #2", "  Sub #3", "    c.txt #4", "  d.txt #5",
                        "Empty #6", "e.txt #7", "y.txt #8", "x.txt #9"};
  EXPECT_EQ(shown(), undone);
  EXPECT_EQ(storedOutline(stored()), undone);
  pressKey(tree, 'Y', true);
  EXPECT_EQ(shown(), imported);
}

struct RefusedCase {
  const char* what;
  std::string text;
  std::wstring reason;
};

TEST_F(PanelWorkspaceTest, AFileThatIsNoWorkspaceIsRefusedAndChangesNothing) {
  const RefusedCase cases[] = {
      // The unclosed element's line.
      {"not XML", "<NotepadPlus>\n<Project name=\"P\">\n</NotepadPlus>\n", L"it is not well-formed XML (line 2)"},
      {"another program's XML", "<Workspace><Project name=\"P\"/></Workspace>", L"it has no NotepadPlus element"},
      {"no project", "<NotepadPlus>\n</NotepadPlus>", L"it holds no Project element (line 1)"},
      {"a file without a name", "<NotepadPlus>\n<Project name=\"P\">\n<File/>\n</Project>\n</NotepadPlus>",
       L"a Project, Folder or File element has no name (line 3)"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    settings().createDocument(L"p.txt");
    const std::wstring workspace = settings().writeFile(L"docs\\bad.xml", c.text);
    const std::string storedBefore = storedText();
    dialogs().answerMessageBox(IDOK);
    chooseInFileDialog(workspace);
    SendMessageW(host().panel(), WM_COMMAND, MAKEWPARAM(importCommand, 0), 0);
    host().pumpMessages();
    EXPECT_EQ(messages(), (std::vector<std::wstring>{workspace + L" is not a workspace file: " + c.reason +
                                                     L". Nothing was imported."}));
    EXPECT_EQ(storedText(), storedBefore);
    EXPECT_TRUE(host().pathRequests().empty());
    // Nothing to undo either.
    pressKey(tree, 'Z', true);
    EXPECT_EQ(storedText(), storedBefore);
  }
}

TEST_F(PanelWorkspaceTest, FilesTheEditorDoesNotOpenAreNamedAndLeftOut) {
  const std::wstring x = settings().createDocument(L"x.txt");
  const std::wstring workspace = settings().writeFile(
      L"docs\\w.xml", "<NotepadPlus><Project name=\"W\"><File name=\"x.txt\"/></Project></NotepadPlus>");
  host().setOpenRequestsPerformed(false);
  dialogs().answerMessageBox(IDOK);
  chooseInFileDialog(workspace);
  SendMessageW(host().panel(), WM_COMMAND, MAKEWPARAM(importCommand, 0), 0);
  host().pumpMessages();
  EXPECT_EQ(shown(), (Lines{"a.txt #0", "Group #1", "  b.txt #2", "  Sub #3", "    c.txt #4", "  d.txt #5",
                            "Empty #6", "e.txt #7", "W #8"}));
  EXPECT_EQ(messages(), (std::vector<std::wstring>{
                            L"These files of the workspace were not found or could not be opened; they were left "
                            L"out:\n" + x}));
}

}  // namespace
}  // namespace quorvel
