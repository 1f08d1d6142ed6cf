// Undo and redo of the user's tree edits with the tree's keys, with documents opened and closed
// by the editor in between; the folder menu's commands on a whole folder as the editor receives
// them; expanding and collapsing every folder.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "drag.h"
#include "panel_folders_support.h"

namespace quorvel {
namespace {

using namespace paneltest;
using standin::mainView;
using Lines = std::vector<std::string>;

constexpr int closeAllCommand = 40107;
constexpr int saveAllCommand = 40108;
constexpr int sortCommand = 40109;
constexpr int expandAllCommand = 40110;
constexpr int collapseAllCommand = 40111;

const std::vector<std::string>& initialTree = foldersAtStart;

class PanelUndoTest : public PanelFoldersTest {
 public:
  // For the table's edits.
  using PanelFoldersTest::itemAt;
  using PanelFoldersTest::pressKey;
  using PanelFoldersTest::runCommandOn;
  using PanelFoldersTest::tree;
  using PanelFoldersTest::dialogs;

 protected:
  // Both readings agree and the orders follow the shown pre-order.
  void expectShownAndStored(const Lines& expected) {
    EXPECT_EQ(shown(), expected);
    EXPECT_EQ(storedOutline(stored()), expected);
  }
  void undoKey() { pressKey(tree, 'Z', true); }
  void redoKey() { pressKey(tree, 'Y', true); }
  void redoShiftKey() { pressKey(tree, 'Z', true, true); }
};

TEST_F(PanelUndoTest, ADropIsUndoneAndRedoneAroundDocumentsTheEditorOpenedAndClosed) {
  const HTREEITEM a = itemAt("a.txt #0");
  const HTREEITEM empty = itemAt("Empty #6");
  ASSERT_TRUE(standin::pressAndStartDrag(tree, a));
  standin::moveOnto(tree, empty, standin::Spot::middle);
  standin::release(tree);
  host().pumpMessages();
  const Lines dropped = {"Group #0", "  b.txt #1", "  Sub #2", "    c.txt #3", "  d.txt #4",
                         "Empty #5", "  a.txt #6", "e.txt #7"};
  expectShownAndStored(dropped);

  // The editor opens f.txt (the root's end) and closes b.txt; neither is the user's edit.
  host().openFile(settings().createDocument(L"f.txt"), mainView);
  host().close(host().findBuffer(paths["b.txt"]), mainView);
  host().pumpMessages();
  log().clear();

  const auto before = handles();
  undoKey();
  expectShownAndStored({"a.txt #0", "Group #1", "  Sub #2", "    c.txt #3", "  d.txt #4",
                        "Empty #5", "e.txt #6", "f.txt #7"});
  // Only the entry that moved got a new item; the others are the items they were.
  const auto after = handles();
  for (const wchar_t* kept : {L"Group", L"Sub", L"c.txt", L"d.txt", L"Empty", L"e.txt", L"f.txt"}) {
    EXPECT_EQ(after.at(kept), before.at(kept)) << toUtf8(kept);
  }
  redoKey();
  expectShownAndStored({"Group #0", "  Sub #1", "    c.txt #2", "  d.txt #3", "Empty #4",
                        "  a.txt #5", "e.txt #6", "f.txt #7"});
  undoKey();
  redoShiftKey();
  expectShownAndStored({"Group #0", "  Sub #1", "    c.txt #2", "  d.txt #3", "Empty #4",
                        "  a.txt #5", "e.txt #6", "f.txt #7"});
  // Nothing further to redo: the key changes nothing.
  const std::string storedBefore = settings().readFile(settings().storageFile());
  redoKey();
  EXPECT_EQ(settings().readFile(settings().storageFile()), storedBefore);
  EXPECT_TRUE(dialogs().messageBoxes().empty());
  // The tree view's own selections on the way opened nothing.
  EXPECT_EQ(log().text().find("Opening file"), std::string::npos) << log().text();
}

// While a drag runs, Ctrl+Z changes nothing: the drag ends where the user lets go, and the
// earlier wrap is still there to undo afterwards.
TEST_F(PanelUndoTest, CtrlZWaitsWhileADragRuns) {
  runCommandOn("e.txt #7", wrapCommand);
  ASSERT_TRUE(standin::pressAndStartDrag(tree, itemAt("a.txt #0")));
  undoKey();
  standin::moveOnto(tree, itemAt("Empty #6"), standin::Spot::middle);
  standin::release(tree);
  host().pumpMessages();
  const Lines dropped = {"Group #0", "  b.txt #1", "  Sub #2", "    c.txt #3", "  d.txt #4", "Empty #5",
                         "  a.txt #6", "New Folder #7", "  e.txt #8"};
  expectShownAndStored(dropped);
  undoKey();
  expectShownAndStored({"a.txt #0", "Group #1", "  b.txt #2", "  Sub #3", "    c.txt #4", "  d.txt #5",
                        "Empty #6", "New Folder #7", "  e.txt #8"});
  undoKey();
  expectShownAndStored(initialTree);
}

TEST_F(PanelUndoTest, WrapUnwrapKeyboardMovesAndSortAreEachOneStep) {
  struct Case {
    const char* name;
    std::function<void(PanelUndoTest&)> edit;
    Lines edited;
  };
  const Case cases[] = {
      {"wrap", [](PanelUndoTest& t) { t.runCommandOn("e.txt #7", wrapCommand); },
       {"a.txt #0", "Group #1", "  b.txt #2", "  Sub #3", "    c.txt #4", "  d.txt #5", "Empty #6",
        "New Folder #7", "  e.txt #8"}},
      {"unwrap", [](PanelUndoTest& t) { t.runCommandOn("Group #1", unwrapCommand); },
       {"a.txt #0", "b.txt #1", "Sub #2", "  c.txt #3", "d.txt #4", "Empty #5", "e.txt #6"}},
      {"Alt+Down", [](PanelUndoTest& t) {
         selectItem(t.tree, t.itemAt("a.txt #0"));
         t.pressKey(t.tree, VK_DOWN, false, false, true);
       },
       {"Group #0", "  b.txt #1", "  Sub #2", "    c.txt #3", "  d.txt #4", "a.txt #5", "Empty #6",
        "e.txt #7"}},
      {"sort by name", [](PanelUndoTest& t) { t.runCommandOn("Group #1", sortCommand); },
       {"a.txt #0", "Group #1", "  Sub #2", "    c.txt #3", "  b.txt #4", "  d.txt #5", "Empty #6",
        "e.txt #7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.edit(*this);
    host().pumpMessages();
    expectShownAndStored(c.edited);
    undoKey();
    expectShownAndStored(initialTree);
    redoKey();
    expectShownAndStored(c.edited);
    EXPECT_TRUE(dialogs().messageBoxes().empty());
  }
}

// After Ctrl+Z and Ctrl+Y the selection is on the node the step acted on, wherever the user
// had gone since; when the step took that node away, on the active document's entry. The step
// brings no document to the front and the keyboard stays in the tree.
TEST_F(PanelUndoTest, TheSelectionFollowsTheNodeAStepActedOn) {
  struct Case {
    const char* name;
    std::function<void(PanelUndoTest&)> edit;
    std::string afterUndo;  // the selected entry's name
    std::string afterRedo;
  };
  const Case cases[] = {
      {"a drop", [](PanelUndoTest& t) {
         ASSERT_TRUE(standin::dragAndDrop(t.tree, t.itemAt("a.txt #0"), t.itemAt("Empty #6"), standin::Spot::middle));
       },
       "a.txt", "a.txt"},
      {"Alt+Down", [](PanelUndoTest& t) {
         selectItem(t.tree, t.itemAt("  b.txt #2"));
         t.pressKey(t.tree, VK_DOWN, false, false, true);
       },
       "b.txt", "b.txt"},
      {"sort by name", [](PanelUndoTest& t) { t.runCommandOn("Group #1", sortCommand); }, "Group", "Group"},
      // The new folder is gone after the undo: the active document's entry (d.txt).
      {"wrap", [](PanelUndoTest& t) { t.runCommandOn("e.txt #7", wrapCommand); }, "d.txt", "New Folder"},
      {"unwrap", [](PanelUndoTest& t) { t.runCommandOn("  Sub #3", unwrapCommand); }, "Sub", "d.txt"},
      {"rename", [](PanelUndoTest& t) {
         t.dialogs().handleDialog([](HWND dialog) -> std::optional<INT_PTR> {
           standin::setControlText(dialog, renameEditId, L"Renamed");
           standin::clickButton(dialog, IDOK);
           return std::nullopt;
         });
         t.runCommandOn("  Sub #3", renameCommand);
       },
       "Sub", "Renamed"},
  };
  const auto selectedName = [this] {
    const auto caret = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    for (const ShownItem& item : items()) {
      if (item.item == caret) return toUtf8(item.text);
    }
    return std::string("(nothing)");
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.edit(*this);
    host().pumpMessages();
    // The user goes elsewhere: d.txt is selected and is the active document.
    selectItem(tree, handles().at(L"d.txt"));
    host().pumpMessages();
    SetFocus(tree);
    const standin::BufferId d = host().findBuffer(paths["d.txt"]);
    ASSERT_EQ(host().currentBuffer(), d);
    for (const bool redo : {false, true}) {
      SCOPED_TRACE(redo ? "redo" : "undo");
      host().clearRecords();
      redo ? redoKey() : undoKey();
      host().pumpMessages();
      EXPECT_EQ(selectedName(), redo ? c.afterRedo : c.afterUndo);
      EXPECT_EQ(host().countHostCalls(npp::NPPM_ACTIVATEDOC), 0u);
      EXPECT_EQ(host().countHostCalls(npp::NPPM_SWITCHTOFILE), 0u);
      EXPECT_EQ(host().currentBuffer(), d);
      EXPECT_EQ(GetFocus(), tree);
    }
  }
}

// An edit that leaves the tree as it was is no step: the next Ctrl+Z undoes the wrap before
// it. A sort that changes nothing does not write the storage file either (the text planted in
// it stays); a drop is saved as every drop is.
TEST_F(PanelUndoTest, AnEditThatChangesNothingIsNoStepToUndo) {
  struct Case {
    const char* name;
    std::function<void(PanelUndoTest&)> edit;
    bool saves;
  };
  const Case cases[] = {
      {"sort of a folder in order", [](PanelUndoTest& t) { t.runCommandOn("  Sub #3", sortCommand); }, false},
      {"a document dropped directly above the next entry of its folder",
       [](PanelUndoTest& t) {
         ASSERT_TRUE(standin::dragAndDrop(t.tree, t.itemAt("  b.txt #2"), t.itemAt("  Sub #3"), standin::Spot::top));
       },
       true},
      {"a folder dropped directly above the entry after it",
       [](PanelUndoTest& t) {
         ASSERT_TRUE(standin::dragAndDrop(t.tree, t.itemAt("  Sub #3"), t.itemAt("  d.txt #5"), standin::Spot::top));
       },
       true},
  };
  const Lines wrapped = {"a.txt #0", "Group #1", "  b.txt #2", "  Sub #3", "    c.txt #4", "  d.txt #5",
                         "Empty #6", "New Folder #7", "  e.txt #8"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    runCommandOn("e.txt #7", wrapCommand);
    expectShownAndStored(wrapped);
    const std::string planted = storedText() + " ";
    settings().writeStorageFile(planted);
    c.edit(*this);
    host().pumpMessages();
    EXPECT_EQ(shown(), wrapped);
    if (!c.saves) {
      EXPECT_EQ(storedText(), planted);
    }
    undoKey();
    expectShownAndStored(initialTree);
    EXPECT_TRUE(dialogs().messageBoxes().empty());
  }
}

TEST_F(PanelUndoTest, CloseAllInFolderClosesEveryDocumentOfItsSubtreeThroughTheEditor) {
  // The editor's close acts on its current document, as File > Close does.
  host().setMenuCommandHandler([this](WPARAM, int command) -> LRESULT {
    if (command == 41003) host().close(host().currentBuffer(), host().currentView());
    return TRUE;
  });
  const std::vector<standin::BufferId> expected = {host().findBuffer(paths["b.txt"]),
                                                   host().findBuffer(paths["c.txt"]),
                                                   host().findBuffer(paths["d.txt"])};
  runCommandOn("Group #1", closeAllCommand);
  host().pumpMessages();
  std::vector<standin::BufferId> closed;
  for (const standin::MenuCommand& command : host().menuCommands()) {
    EXPECT_EQ(command.commandId, 41003);
    closed.push_back(command.buffer);
  }
  EXPECT_EQ(closed, expected);
  for (const char* name : {"b.txt", "c.txt", "d.txt"}) EXPECT_EQ(host().findBuffer(paths[name]), 0u) << name;
  for (const char* name : {"a.txt", "e.txt"}) EXPECT_NE(host().findBuffer(paths[name]), 0u) << name;
  expectShownAndStored({"a.txt #0", "Group #1", "  Sub #2", "Empty #3", "e.txt #4"});
}

TEST_F(PanelUndoTest, SaveAllInFolderSendsTheEditorsSaveForEachOfItsDocuments) {
  const standin::BufferId a = host().findBuffer(paths["a.txt"]);
  // b.txt is shown in both views, so the folder holds two entries of it: one document to save.
  const standin::BufferId b = host().findBuffer(paths["b.txt"]);
  host().activate(b, mainView);
  host().cloneToOtherView(b, mainView);
  host().activate(a, mainView);
  host().pumpMessages();
  ASSERT_EQ(shown(), (Lines{"a.txt #0", "Group #1", "  b.txt #2", "  b.txt #3", "  Sub #4", "    c.txt #5",
                            "  d.txt #6", "Empty #7", "e.txt #8"}));
  host().clearRecords();
  runCommandOn("Group #1", saveAllCommand);
  host().pumpMessages();
  std::vector<standin::BufferId> saved;
  for (const standin::MenuCommand& command : host().menuCommands()) {
    EXPECT_EQ(command.commandId, 41006);
    saved.push_back(command.buffer);
  }
  EXPECT_EQ(saved, (std::vector<standin::BufferId>{host().findBuffer(paths["b.txt"]),
                                                   host().findBuffer(paths["c.txt"]),
                                                   host().findBuffer(paths["d.txt"])}));
  // The document the user was on before the command (the click on Group left a.txt current).
  EXPECT_EQ(host().currentBuffer(), a);
}

TEST_F(PanelUndoTest, ExpandAllAndCollapseAllReachEveryFolderAndTheStoredTree) {
  const auto expandedFolders = [this] {
    Lines open;
    for (const ShownItem& item : items()) {
      if (item.expanded) open.push_back(toUtf8(item.text));
    }
    return open;
  };
  // Every stored folder, the nested one too, as "name open" or "name closed" in pre-order.
  const auto storedStates = [](const json& tree) {
    Lines states;
    const std::function<void(const json&)> visit = [&](const json& folder) {
      for (const json& sub : folder.at("folderList")) {
        states.push_back(sub["name"].get<std::string>() + (sub["isExpanded"] == true ? " open" : " closed"));
        visit(sub);
      }
    };
    visit(tree);
    return states;
  };
  SendMessageW(host().panel(), WM_COMMAND, MAKEWPARAM(collapseAllCommand, 0), 0);
  EXPECT_EQ(expandedFolders(), Lines{});
  const json collapsed = stored();
  EXPECT_EQ(storedStates(collapsed), (Lines{"Group closed", "Sub closed", "Empty closed"}));
  SendMessageW(host().panel(), WM_COMMAND, MAKEWPARAM(expandAllCommand, 0), 0);
  // An empty folder has nothing to show open; the stored tree still says it is.
  EXPECT_EQ(expandedFolders(), (Lines{"Group", "Sub"}));
  const json expanded = stored();
  EXPECT_EQ(storedStates(expanded), (Lines{"Group open", "Sub open", "Empty open"}));
}

}  // namespace
}  // namespace quorvel
