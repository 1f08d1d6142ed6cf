// Files dropped on the tree from the file manager: the drop as the shell hands it over
// (WM_DROPFILES with a DROPFILES block), the documents the editor opens for it, the places of
// their entries, the drops that are refused, and the one step the drop leaves to undo.
#include <gtest/gtest.h>

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <cstring>

#include "drag.h"
#include "file_drag_source.h"
#include "panel_folders_support.h"

namespace quorvel {
namespace {

using namespace paneltest;
using standin::mainView;
using standin::Spot;
using Lines = std::vector<std::string>;

const std::vector<std::string>& initialTree = foldersAtStart;

class PanelFileDropTest : public PanelFoldersTest {
 protected:
  // The files let go over a spot of the item, as the shell delivers them to the tree view.
  void dropOn(const std::string& line, Spot spot, const std::vector<std::wstring>& dropped) {
    const POINT point = standin::spotOf(tree, itemAt(line), spot);
    SendMessageW(tree, WM_DROPFILES, reinterpret_cast<WPARAM>(filedrag::dropFilesMemory(point, dropped)), 0);
    host().pumpMessages();
  }
  std::wstring currentPath() {
    wchar_t path[MAX_PATH] = {};
    SendMessageW(host().window(), npp::NPPM_GETFULLPATHFROMBUFFERID, host().currentBuffer(),
                 reinterpret_cast<LPARAM>(path));
    return path;
  }
};

TEST_F(PanelFileDropTest, FilesDroppedOnAFolderOpenInTheirOrderAndGoToItsEnd) {
  const std::wstring y = settings().createDocument(L"y.txt");
  const std::wstring x = settings().createDocument(L"x.txt");
  const std::size_t tabsBefore = host().tabs(mainView).size();
  dropOn("Group #1", Spot::middle, {y, x});

  EXPECT_EQ(openRequests(), (std::vector<std::wstring>{y, x}));
  EXPECT_EQ(host().tabs(mainView).size(), tabsBefore + 2);
  expectShownAndStored({"a.txt #0", "Group #1", "  b.txt #2", "  Sub #3", "    c.txt #4",
                        "  d.txt #5", "  y.txt #6", "  x.txt #7", "Empty #8", "e.txt #9"});
  // The last file given is the editor's current document, its entry selected, and the keyboard
  // is in the editor, as after the editor's own drop.
  EXPECT_EQ(currentPath(), x);
  EXPECT_EQ(outline(items())[7], "  x.txt #7");
  EXPECT_EQ(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0),
            reinterpret_cast<LRESULT>(itemAt("  x.txt #7")));
  EXPECT_EQ(GetFocus(), host().view(mainView));
  EXPECT_TRUE(dialogs().messageBoxes().empty());
}

TEST_F(PanelFileDropTest, FilesDroppedNearAnEdgeGoBeforeOrAfterThatEntry) {
  const std::wstring x = settings().createDocument(L"x.txt");
  const std::wstring y = settings().createDocument(L"y.txt");
  dropOn("    c.txt #4", Spot::top, {x});
  expectShownAndStored({"a.txt #0", "Group #1", "  b.txt #2", "  Sub #3", "    x.txt #4",
                        "    c.txt #5", "  d.txt #6", "Empty #7", "e.txt #8"});
  // Below a.txt: y first, then e.txt, which was open already and moves up.
  dropOn("a.txt #0", Spot::bottom, {y, paths["e.txt"]});
  expectShownAndStored({"a.txt #0", "y.txt #1", "e.txt #2", "Group #3", "  b.txt #4", "  Sub #5",
                        "    x.txt #6", "    c.txt #7", "  d.txt #8", "Empty #9"});
  EXPECT_TRUE(dialogs().messageBoxes().empty());
}

TEST_F(PanelFileDropTest, AFileAlreadyOpenMovesItsEntryInsteadOfOpeningTwice) {
  const std::size_t tabsBefore = host().tabs(mainView).size();
  const auto before = handles();
  dropOn("Empty #6", Spot::middle, {paths["b.txt"]});
  EXPECT_EQ(host().tabs(mainView).size(), tabsBefore);
  for (const standin::Notification& sent : host().notifications()) {
    EXPECT_NE(sent.code, static_cast<unsigned>(npp::NPPN_FILEOPENED));
  }
  expectShownAndStored({"a.txt #0", "Group #1", "  Sub #2", "    c.txt #3", "  d.txt #4",
                        "Empty #5", "  b.txt #6", "e.txt #7"});
  // The other entries keep their items.
  const auto after = handles();
  for (const wchar_t* kept : {L"a.txt", L"Group", L"Sub", L"c.txt", L"d.txt", L"e.txt"}) {
    EXPECT_EQ(after.at(kept), before.at(kept)) << toUtf8(kept);
  }
  EXPECT_EQ(currentPath(), paths["b.txt"]);
}

TEST_F(PanelFileDropTest, ADropWithAFileThatCannotBeOpenedOrAFolderOpensNothing) {
  const std::wstring x = settings().createDocument(L"x.txt");
  const std::wstring missing = settings().root() + L"\\docs\\gone.txt";
  const std::wstring folder = settings().root() + L"\\docs\\Drawer";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  // Held open by another program that shares it with no one.
  const std::wstring locked = settings().createDocument(L"locked.txt");
  HANDLE lock = CreateFileW(locked.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  const struct {
    const char* name;
    std::vector<std::wstring> dropped;
    std::wstring named;
    const char* text;
  } cases[] = {
      {"a missing file", {x, missing}, missing, "cannot be opened"},
      {"a locked file", {locked, x}, locked, "cannot be opened"},
      {"a folder", {folder}, folder, "not folders"},
      {"a folder among files", {x, folder}, folder, "not folders"},
  };
  const std::string storedBefore = storedText();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs().clear();
    host().clearRecords();
    dialogs().answerMessageBox(IDOK);
    dropOn("Group #1", Spot::middle, c.dropped);
    ASSERT_EQ(dialogs().messageBoxes().size(), 1u);
    const standin::MessageBoxRecord& box = dialogs().messageBoxes()[0];
    EXPECT_NE(box.text.find(c.named), std::wstring::npos) << toUtf8(box.text);
    EXPECT_NE(toUtf8(box.text).find(c.text), std::string::npos) << toUtf8(box.text);
    EXPECT_EQ(box.icon, static_cast<UINT>(MB_ICONWARNING));
    EXPECT_EQ(box.owner, host().window());
    // The other file is not opened either, and the tree and its file stay as they were.
    EXPECT_TRUE(openRequests().empty());
    expectShownAndStored(initialTree);
    EXPECT_EQ(storedText(), storedBefore);
  }
  CloseHandle(lock);
}

// With the editor in Turkish the refusal speaks Turkish, and still names the file.
TEST_F(PanelFileDropTest, TheRefusalIsInTheEditorsLanguage) {
  host().changeNativeLanguage("turkish.xml");
  const std::wstring missing = settings().root() + L"\\docs\\yok.txt";
  dialogs().answerMessageBox(IDOK);
  dropOn("Group #1", Spot::middle, {missing});
  ASSERT_EQ(dialogs().messageBoxes().size(), 1u);
  const std::wstring& text = dialogs().messageBoxes()[0].text;
  EXPECT_EQ(text.rfind(L"Bu dosya a\u00e7\u0131lam\u0131yor", 0), 0u) << toUtf8(text);
  EXPECT_NE(text.find(missing), std::wstring::npos) << toUtf8(text);
  expectShownAndStored(initialTree);
}

TEST_F(PanelFileDropTest, TheWholeDropIsOneStepToUndo) {
  const std::wstring x = settings().createDocument(L"x.txt");
  const std::wstring y = settings().createDocument(L"y.txt");
  dropOn("Empty #6", Spot::middle, {x, paths["a.txt"], y});
  const Lines dropped = {"Group #0", "  b.txt #1", "  Sub #2", "    c.txt #3", "  d.txt #4",
                         "Empty #5", "  x.txt #6", "  a.txt #7", "  y.txt #8", "e.txt #9"};
  expectShownAndStored(dropped);

  // Back to the tree as the editor's openings left it: a.txt in its place, the new documents at
  // the end of the root, where the editor's openings put them. They stay open.
  SetFocus(tree);
  pressKey(tree, 'Z', true);
  expectShownAndStored({"a.txt #0", "Group #1", "  b.txt #2", "  Sub #3", "    c.txt #4",
                        "  d.txt #5", "Empty #6", "e.txt #7", "x.txt #8", "y.txt #9"});
  EXPECT_NE(host().findBuffer(x), 0u);
  EXPECT_NE(host().findBuffer(y), 0u);
  pressKey(tree, 'Y', true);
  expectShownAndStored(dropped);
  // One more undo takes the drop back, the one after it finds nothing of the drop left to undo.
  pressKey(tree, 'Z', true);
  const std::string afterOneUndo = storedText();
  pressKey(tree, 'Z', true);
  EXPECT_EQ(storedText(), afterOneUndo);
}

}  // namespace
}  // namespace quorvel
