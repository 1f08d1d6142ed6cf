// Opening, activating, cloning, closing and renaming documents against a fake editor and tree.
#include "sync_support.h"

#include "sync/names.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quorvel::test {
namespace {

TEST(SyncNames, SplitPathsTheWayTheEditorReportsThem) {
  struct Case {
    const char* path;
    bool untitled;
    const char* afterSeparator;
    const char* fileName;
  };
  const Case cases[] = {
      {"C:\\work\\notes.txt", false, "notes.txt", "notes.txt"},
      {"C:/work/mixed\\last.md", false, "last.md", "last.md"},
      {"new 3", true, "new 3", "new 3"},
      {"C:notes.txt", true, "C:notes.txt", "notes.txt"},
      {"\\\\server\\share\\plan.txt", false, "plan.txt", "plan.txt"},
      {"\\\\server", false, "server", ""},
      {"C:\\folder\\", false, "", ""},
      {"", true, "", ""},
      {"a/b", true, "b", "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(isUntitledPath(c.path), c.untitled);
    EXPECT_EQ(nameAfterLastSeparator(c.path), c.afterSeparator);
    EXPECT_EQ(fileNameOfPath(c.path), c.fileName);
  }
}

TEST_F(SyncTest, OpeningDocumentsAppendsThemAtTheEndAndSelectsThem) {
  Coffer& folder = addFolder("Work");
  addEntry("C:\\w\\inner.txt", 0x77, 0, &folder);  // a stored entry with orders 0 and 1
  items.populate(vData.rootCoffer);

  const BufferId first = editor.open("C:\\docs\\first.txt");
  sync.syncActiveDocument(first, 0);
  const BufferId second = editor.open("new 1");
  sync.syncActiveDocument(second, 0);

  EXPECT_EQ(items.describe(), "Work:0[inner.txt:1] first.txt:2 new 1:3");
  expectConsistent();
  const VFile* added = findFileByBufferId(vData.rootCoffer, second);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->name, "new 1");
  EXPECT_EQ(added->path, "new 1");
  EXPECT_TRUE(added->isActive);
  EXPECT_EQ(added->session, 0);
  // Selected by the insertion itself, so no selection of our own followed.
  EXPECT_EQ(items.selected, FakeItems::id(added->treeItem));
  EXPECT_TRUE(items.selectedWhileSyncing.empty());
  EXPECT_FALSE(syncSelecting);
  EXPECT_EQ(saves(), 2u);

  Coffer back = stored();
  ASSERT_EQ(back.fileList.size(), 2u);
  EXPECT_EQ(back.fileList[0].path, "C:\\docs\\first.txt");
  EXPECT_EQ(back.fileList[0].order, 2);
  EXPECT_EQ(back.fileList[1].name, "new 1");
  EXPECT_TRUE(back.fileList[1].isActive);
}

TEST_F(SyncTest, ActivatingAKnownDocumentSelectsItsEntryUnderTheSyncFlag) {
  const BufferId a = editor.open("C:\\a.txt");
  const BufferId b = editor.open("C:\\b.txt");
  addEntry("C:\\a.txt", a);
  addEntry("C:\\b.txt", b);
  items.populate(vData.rootCoffer);

  sync.syncActiveDocument(a, 0);
  ASSERT_EQ(items.selectedWhileSyncing, std::vector<bool>{true});
  EXPECT_EQ(items.selected, FakeItems::id(vData.rootCoffer.fileList[0].treeItem));
  EXPECT_FALSE(syncSelecting);

  sync.syncActiveDocument(a, 0);  // already selected: left alone
  EXPECT_EQ(items.selectedWhileSyncing.size(), 1u);

  editor.activate(b, 0);
  sync.syncActiveDocument(0, 0);  // 0 stands for the editor's current buffer
  EXPECT_EQ(items.selected, FakeItems::id(vData.rootCoffer.fileList[1].treeItem));
  EXPECT_EQ(saves(), 0u);
}

// A selection of ours that fails must not leave the flag set: the user's next click would then be
// taken for ours and swallowed.
TEST_F(SyncTest, AFailedSelectionOfOurOwnClearsTheSyncFlag) {
  const BufferId a = editor.open("C:\\a.txt");
  addEntry("C:\\a.txt", a);
  items.populate(vData.rootCoffer);
  items.failSelections = true;
  EXPECT_THROW(sync.syncActiveDocument(a, 0), std::runtime_error);
  EXPECT_FALSE(syncSelecting);
}

TEST_F(SyncTest, ASelectionOfOurOwnStillPendingSwallowsTheNextActivation) {
  const BufferId a = editor.open("C:\\a.txt");
  syncSelecting = true;
  sync.syncActiveDocument(a, 1);
  EXPECT_FALSE(syncSelecting);
  EXPECT_EQ(currentView, 1);
  EXPECT_TRUE(vData.rootCoffer.fileList.empty());
  EXPECT_TRUE(editor.calls.empty());
}

TEST_F(SyncTest, DocumentsTheEditorDoesNotHaveOrThatSitAloneInTheSecondViewAreNotAdded) {
  sync.syncActiveDocument(0xDEAD, 1);  // unknown to the editor
  EXPECT_EQ(currentView, 1);
  EXPECT_TRUE(vData.rootCoffer.fileList.empty());

  // The main view shows a document of its own (not in the tree), so the second view's only tab
  // is the placeholder of a view about to be hidden.
  editor.open("C:\\main.txt", 0);
  const BufferId lone = editor.open("C:\\lone.txt", 1);
  sync.syncActiveDocument(lone, 1);
  EXPECT_TRUE(vData.rootCoffer.fileList.empty());

  const BufferId other = editor.open("C:\\other.txt", 1);  // now two in the second view
  sync.syncActiveDocument(other, 1);
  ASSERT_EQ(vData.rootCoffer.fileList.size(), 1u);
  EXPECT_EQ(vData.rootCoffer.fileList[0].view, 1);
  EXPECT_TRUE(items.item(vData.rootCoffer.fileList[0].treeItem).secondView);
  EXPECT_EQ(saves(), 1u);
}

// Found by the soak test: with the main view hidden, the second view's last document closed
// leaves a new untitled tab there, the one document on screen; it stayed out of the tree.
TEST_F(SyncTest, TheSecondViewsOnlyTabGetsItsEntryWhileTheMainViewIsHidden) {
  const BufferId hiddenPlaceholder = editor.open("new 1", 0);
  addEntry("C:\\a.txt", editor.open("C:\\a.txt", 1), 1);
  items.populate(vData.rootCoffer);
  editor.hidden[0] = true;
  editor.closeTab(vData.rootCoffer.fileList[0].bufferId, 1);
  sync.removeClosedFile(vData.rootCoffer.fileList[0].bufferId, 1);
  const BufferId shown = editor.open("new 1", 1);
  sync.syncActiveDocument(shown, 1);
  const VFile* entry = findFileByBufferIdAndView(vData.rootCoffer, shown, 1);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->name, "new 1");
  EXPECT_EQ(findFileByBufferId(vData.rootCoffer, hiddenPlaceholder), nullptr);
  EXPECT_EQ(items.describe(), "new 1:0");
  EXPECT_TRUE(items.item(entry->treeItem).secondView);
  expectConsistent();
}

// Found by the soak test: the last tab closed, an untitled "new 1" with unsaved changes, makes
// way for a new untitled tab of the same name, activated before the old one's close arrives.
// The new document was taken for the old one's entry, and the close left it without any.
TEST_F(SyncTest, ANewDocumentNamedLikeOneStillBoundGetsAnEntryOfItsOwn) {
  const BufferId closing = editor.open("new 1");
  addEntry("new 1", closing);
  items.populate(vData.rootCoffer);
  editor.closeTab(closing, 0);
  const BufferId successor = editor.open("new 1");
  sync.syncActiveDocument(successor, 0);
  sync.removeClosedFile(closing, 0);
  const VFile* entry = findFileByBufferId(vData.rootCoffer, successor);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->name, "new 1");
  EXPECT_EQ(findFileByBufferId(vData.rootCoffer, closing), nullptr);
  EXPECT_EQ(items.describe(), "new 1:0");
  EXPECT_EQ(items.selected, FakeItems::id(entry->treeItem));
  expectConsistent();
}

TEST_F(SyncTest, UnboundEntriesAreFoundByNameWhenUntitledAndByExactPathOtherwise) {
  addEntry("new 2", 0);
  addEntry("C:\\Docs\\Plan.txt", 0);
  addEntry("C:\\Docs\\Other.txt", 0, 1);  // a second-view entry only
  items.populate(vData.rootCoffer);

  struct Case {
    const char* path;
    int view;
    int selectedOrder;  // -1: a new entry was appended
    bool bound;         // the stored entry now answers to the document's buffer
  };
  const Case cases[] = {
      {"new 2", 0, 0, true},
      // A main-view entry stands for the document in the second view too, but stays unbound:
      // it is not that view's entry.
      {"C:\\Docs\\Plan.txt", 1, 1, false},
      {"C:\\docs\\plan.txt", 0, -1, false},   // paths compare byte for byte
      {"C:\\Docs\\Other.txt", 0, -1, false},  // its only entry belongs to the second view
      {"C:\\Docs\\Other.txt", 1, 2, true},    // where it is found in its own view
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " in view " + std::to_string(c.view));
    const std::size_t before = vData.rootCoffer.fileList.size();
    editor.open(c.path, 0);
    editor.open("C:\\filler.txt", 1);  // keeps the second view from holding just one tab
    const BufferId buffer = editor.open(c.path, c.view);
    sync.syncActiveDocument(buffer, c.view);
    if (c.selectedOrder >= 0) {
      EXPECT_EQ(vData.rootCoffer.fileList.size(), before);
      EXPECT_EQ(items.item(items.selectedItem()).data, c.selectedOrder);
      const VFile* entry = findFileByOrder(vData.rootCoffer, c.selectedOrder);
      EXPECT_EQ(entry->bufferId, c.bound ? buffer : 0u);
      EXPECT_EQ(currentView, entry->view);
      findFileByOrder(vData.rootCoffer, c.selectedOrder)->bufferId = 0;  // for the next cases
    } else {
      ASSERT_EQ(vData.rootCoffer.fileList.size(), before + 1);
      EXPECT_EQ(vData.rootCoffer.fileList.back().bufferId, buffer);
    }
  }
  expectConsistent();
}

TEST_F(SyncTest, ACloneGetsATwinRightAfterItsEntryAndLaterOrdersMoveUp) {
  Coffer& folder = addFolder("Project");
  const BufferId cloned = editor.open("C:\\p\\main.cpp");
  addEntry("C:\\p\\main.cpp", cloned, 0, &folder);
  addEntry("C:\\p\\util.cpp", 0x51, 0, &folder);
  addEntry("C:\\readme.md", 0x52);
  items.populate(vData.rootCoffer);
  ASSERT_EQ(items.describe(), "Project:0[main.cpp:1 util.cpp:2] readme.md:3");

  editor.addTab(cloned, 1);
  editor.activate(cloned, 1);
  sync.syncActiveDocument(cloned, 1);

  EXPECT_EQ(items.describe(), "Project:0[main.cpp:1 main.cpp:2 util.cpp:3] readme.md:4");
  expectConsistent();
  const VFile* twin = findFileByBufferIdAndView(vData.rootCoffer, cloned, 1);
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(twin->order, 2);
  EXPECT_EQ(twin->path, "C:\\p\\main.cpp");
  EXPECT_TRUE(items.item(twin->treeItem).secondView);
  EXPECT_EQ(items.selected, FakeItems::id(twin->treeItem));
  EXPECT_EQ(currentView, 1);
  EXPECT_EQ(saves(), 1u);

  // Both entries now exist: activating a view selects that view's entry.
  sync.syncActiveDocument(cloned, 0);
  EXPECT_EQ(items.item(items.selectedItem()).data, 1);
  EXPECT_EQ(currentView, 0);
  sync.syncActiveDocument(cloned, 1);
  EXPECT_EQ(items.selected, FakeItems::id(findFileByBufferIdAndView(vData.rootCoffer, cloned, 1)->treeItem));
  EXPECT_EQ(currentView, 1);
  EXPECT_EQ(saves(), 1u);
}

TEST_F(SyncTest, ClosingRemovesTheEntryAndClosesTheGap) {
  Coffer& folder = addFolder("F");
  const BufferId a = editor.open("C:\\a.txt");
  addEntry("C:\\a.txt", a, 0, &folder);
  addEntry("C:\\a.txt", a, 1, &folder);
  addEntry("C:\\b.txt", 0x99);
  items.populate(vData.rootCoffer);

  editor.closeTab(a, 0);
  sync.removeClosedFile(a, 0);
  sync.removeClosedFile(a, 1);
  EXPECT_EQ(items.describe(), "F:0 b.txt:1");
  expectConsistent();
  EXPECT_EQ(saves(), 2u);
  EXPECT_EQ(logLines(), std::vector<std::string>(2, logLine(syncTexts::fileClosed)));
  EXPECT_EQ(stored().fileList.at(0).order, 1);

  debug.lines.clear();
  sync.removeClosedFile(a, 0);  // nothing left for it
  EXPECT_EQ(logLines(), std::vector<std::string>{"File not found in vData\n"});
  EXPECT_EQ(saves(), 2u);
}

TEST_F(SyncTest, AnEntryWithoutItemSurvivesTheCloseOfItsDocument) {
  const BufferId a = editor.open("C:\\a.txt");
  addEntry("C:\\a.txt", a);
  sync.removeClosedFile(a, 0);
  EXPECT_EQ(vData.rootCoffer.fileList.size(), 1u);
  EXPECT_EQ(saves(), 0u);
  EXPECT_TRUE(logLines().empty());
}

TEST_F(SyncTest, RenamesFollowTheEditorOnceReady) {
  const BufferId saved = editor.open("C:\\old\\name.txt");
  const BufferId untitled = editor.open("new 1");
  addEntry("C:\\old\\name.txt", saved);
  addEntry("C:\\old\\name.txt", saved, 1);  // its twin: the same document in the other view
  VFile& unsaved = addEntry("new 1", untitled);
  unsaved.backupFilePath = "C:\\backup\\new 1@2024";
  items.populate(vData.rootCoffer);

  vData.pluginReady = false;
  editor.paths[saved] = "D:\\new\\renamed.txt";
  sync.renameFile(saved);
  EXPECT_EQ(vData.rootCoffer.fileList[0].name, "name.txt");
  EXPECT_TRUE(editor.calls.empty());

  vData.pluginReady = true;
  sync.renameFile(saved);
  EXPECT_EQ(vData.rootCoffer.fileList[0].name, "renamed.txt");
  EXPECT_EQ(vData.rootCoffer.fileList[0].path, "D:\\new\\renamed.txt");
  // Both tabs of a clone show the new name in the editor, and so do both entries (the soak
  // test found the twin left with the old one).
  EXPECT_EQ(vData.rootCoffer.fileList[1].name, "renamed.txt");
  EXPECT_EQ(vData.rootCoffer.fileList[1].path, "D:\\new\\renamed.txt");
  EXPECT_EQ(items.describe(), "renamed.txt:0 renamed.txt:1 new 1:2");

  editor.paths[untitled] = "C:\\kept\\draft.txt";
  sync.renameFile(untitled);
  EXPECT_EQ(vData.rootCoffer.fileList[2].name, "C:\\kept\\draft.txt");
  EXPECT_EQ(saves(), 2u);
  EXPECT_EQ(logLines(), std::vector<std::string>(2, "File renamed and tree panel updated\n"));
  EXPECT_EQ(stored().fileList.at(0).name, "renamed.txt");

  debug.lines.clear();
  const BufferId stranger = editor.open("C:\\stranger.txt");
  sync.renameFile(stranger);
  EXPECT_EQ(logLines(), std::vector<std::string>{logLine("File not found in vData")});
  sync.renameFile(0xBAD);  // open nowhere: nothing at all
  EXPECT_EQ(logLines().size(), 1u);
}

TEST_F(SyncTest, ARenameWithoutItemStaysInMemoryUntilTheNextSave) {
  const BufferId a = editor.open("C:\\a.txt");
  addEntry("C:\\a.txt", a);
  editor.paths[a] = "C:\\b.txt";
  sync.renameFile(a);
  EXPECT_EQ(vData.rootCoffer.fileList[0].name, "b.txt");
  EXPECT_EQ(saves(), 0u);
  EXPECT_TRUE(logLines().empty());
}

TEST_F(SyncTest, OpenDocumentsAreListedMainViewFirst) {
  const BufferId m0 = editor.open("C:\\m0.txt", 0);
  const BufferId s0 = editor.open("new 4", 1);
  const BufferId m1 = editor.open("C:\\m1.txt", 0);
  editor.calls.clear();
  const std::vector<OpenDocument> documents = openDocuments(editor);
  ASSERT_EQ(documents.size(), 3u);
  EXPECT_EQ(documents[0].bufferId, m0);
  EXPECT_EQ(documents[1].bufferId, m1);
  EXPECT_EQ(documents[2].bufferId, s0);
  EXPECT_EQ(documents[2].view, 1);
  EXPECT_EQ(documents[2].path, "new 4");
  EXPECT_EQ(editor.calls.at(0), "count 0");
  EXPECT_EQ(editor.calls.at(1), "count 1");
}

}  // namespace
}  // namespace quorvel::test
