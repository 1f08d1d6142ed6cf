// The tree against the documents the editor really has open: the merge of a panel shown once
// the editor is ready, entries of placeholders the editor replaces or hides, and deletions that
// must not move the user's selection to a third document.
#include "sync_support.h"

#include "sync/merge.h"

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

std::string outline() {
  std::string out;
  for (VBase* node : allNodesSorted(vData.rootCoffer)) {
    if (!out.empty()) out += ' ';
    out += node->name + ":" + std::to_string(node->order);
    if (auto* file = dynamic_cast<VFile*>(node)) {
      if (file->view == 1) out += "/2";
      if (file->isActive) out += "*";
    }
  }
  return out;
}

TEST_F(SyncTest, OpenDocumentsAreListedInTabOrderWithoutAHiddenViewsPlaceholder) {
  const BufferId a = editor.open("C:\\a.txt", 0);
  const BufferId b = editor.open("C:\\b.txt", 0);
  const BufferId placeholder = editor.open("new 1", 1);
  editor.activate(a, 0);

  struct Case {
    bool secondHidden;
    std::vector<BufferId> listed;
  };
  for (const Case& c : {Case{true, {a, b}}, Case{false, {a, b, placeholder}}}) {
    SCOPED_TRACE(c.secondHidden ? "second view hidden" : "both views shown");
    editor.hidden[1] = c.secondHidden;
    const std::vector<OpenDocument> documents = openDocuments(editor);
    std::vector<BufferId> listed;
    for (const OpenDocument& document : documents) listed.push_back(document.bufferId);
    EXPECT_EQ(listed, c.listed);
    ASSERT_GE(documents.size(), 2u);
    EXPECT_EQ(documents[1].path, "C:\\b.txt");
    // Only what the current view shows is active.
    for (const OpenDocument& document : documents) {
      EXPECT_EQ(document.isActive, document.bufferId == a) << document.path;
    }
    // The paths the session reading takes as there without asking: the untitled one has none.
    EXPECT_EQ(savedDocumentPaths(documents), (OpenPaths{"C:\\a.txt", "C:\\b.txt"}));
  }
}

TEST_F(SyncTest, MergingWithOpenDocumentsKeepsTheirPlacesDropsTheRestAndAppendsNewOnes) {
  Coffer& work = addFolder("Work");
  addEntry("C:\\w\\b.txt", 0, 0, &work);
  addEntry("C:\\w\\gone.txt", 0, 0, &work);
  addEntry("C:\\a.txt", 0);
  addEntry("new 1", 0);
  addEntry("C:\\c.txt", 0, 1);
  addEntry("C:\\a.txt", 0);  // a second entry of the same document and view
  const BufferId stale = 0xBAD;
  addEntry("C:\\closed.txt", stale);  // bound to a buffer the editor no longer has

  // The editor's tabs: main a, b, new 1, x; second c and a clone of b; c is active.
  const std::vector<OpenDocument> documents = {
      {0x10, 0, "C:\\a.txt", false},  {0x11, 0, "C:\\w\\b.txt", false},
      {0x12, 0, "new 1", false},      {0x13, 0, "C:\\x.txt", false},
      {0x14, 1, "C:\\c.txt", true},   {0x11, 1, "C:\\w\\b.txt", false},
  };
  // The session file knows what the editor does not say: a backup and a read-only mark.
  std::vector<VFile> session(2);
  session[0].path = "new 1";
  session[0].backupFilePath = "C:\\backup\\new 1@2026";
  session[0].isEdited = true;
  session[1].path = "C:\\a.txt";
  session[1].isReadOnly = true;
  EXPECT_TRUE(reconcileWithOpenDocuments(documents, session));
  sortTree(vData.rootCoffer);

  EXPECT_EQ(outline(), "Work:0 b.txt:1 b.txt:2/2 a.txt:3 new 1:4 c.txt:5/2* x.txt:6");
  for (const OpenDocument& document : documents) {
    const VFile* entry = findFileByBufferIdAndView(vData.rootCoffer, document.bufferId, document.view);
    ASSERT_NE(entry, nullptr) << document.path;
    EXPECT_EQ(entry->path, document.path);
  }
  EXPECT_EQ(findFileByBufferId(vData.rootCoffer, stale), nullptr);
  const VFile* untitled = findFileByBufferId(vData.rootCoffer, 0x12);
  EXPECT_EQ(untitled->backupFilePath, session[0].backupFilePath);
  EXPECT_TRUE(untitled->isEdited);
  EXPECT_TRUE(findFileByBufferId(vData.rootCoffer, 0x10)->isReadOnly);
  EXPECT_FALSE(findFileByBufferId(vData.rootCoffer, 0x13)->isReadOnly);
  items.populate(vData.rootCoffer);
  expectConsistent();

  // Asked again with the same documents, nothing changes.
  const std::string before = outline();
  EXPECT_FALSE(reconcileWithOpenDocuments(documents, session));
  EXPECT_EQ(outline(), before);
}

// Two entries bound to one document and view already (a tree saved while it was doubled): one
// stays, the first in traversal order, where the root's own list comes first. The entry of the
// other view is a clone's and stays too.
TEST_F(SyncTest, MergingWithOpenDocumentsKeepsOneOfTwoEntriesBoundToTheSameDocumentAndView) {
  Coffer& work = addFolder("Work");
  addEntry("C:\\a.txt", 0x10, 0, &work);
  addEntry("C:\\a.txt", 0x10, 1, &work);
  addEntry("C:\\a.txt", 0x10);
  const std::vector<OpenDocument> documents = {{0x10, 0, "C:\\a.txt", true}, {0x10, 1, "C:\\a.txt", false}};
  EXPECT_TRUE(reconcileWithOpenDocuments(documents, {}));
  sortTree(vData.rootCoffer);
  EXPECT_EQ(outline(), "Work:0 a.txt:1/2 a.txt:2*");
  EXPECT_EQ(filesByBufferId(vData.rootCoffer, 0x10).size(), 2u);
  items.populate(vData.rootCoffer);
  expectConsistent();
}

TEST_F(SyncTest, MergingWithOpenDocumentsFollowsAPathTheTreeMissedAndEmptiesOnNoDocuments) {
  Coffer& notes = addFolder("Notes");
  addEntry("C:\\old name.txt", 0x20, 0, &notes);
  addEntry("C:\\other.txt", 0x21);

  EXPECT_TRUE(reconcileWithOpenDocuments({{0x20, 0, "C:\\new name.txt", true}}, {}));
  sortTree(vData.rootCoffer);
  EXPECT_EQ(outline(), "Notes:0 new name.txt:1*");
  EXPECT_EQ(vData.rootCoffer.folderList.at(0).fileList.at(0).path, "C:\\new name.txt");

  // Nothing open at all: the folders stay, as the user made them.
  EXPECT_TRUE(reconcileWithOpenDocuments({}, {}));
  EXPECT_EQ(outline(), "Notes:0");
}

TEST_F(SyncTest, OpeningAFileOverTheCleanUntitledTabDropsThatTabsEntry) {
  const BufferId placeholder = editor.open("new 1", 0);
  sync.syncActiveDocument(placeholder, 0);
  ASSERT_EQ(outline(), "new 1:0*");

  // The editor puts the file into the untitled tab and frees the untitled buffer, silently.
  editor.closeTab(placeholder, 0);
  const BufferId file = editor.open("C:\\report.txt", 0);
  sync.syncActiveDocument(file, 0);
  sync.dropReplacedEntries(file, 0);
  EXPECT_EQ(items.describe(), "report.txt:0");
  expectConsistent();
  EXPECT_EQ(stored().fileList.size(), 1u);

  // With more than one tab nothing was replaced: the entries stay.
  const BufferId second = editor.open("C:\\second.txt", 0);
  sync.syncActiveDocument(second, 0);
  sync.dropReplacedEntries(second, 0);
  EXPECT_EQ(items.describe(), "report.txt:0 second.txt:1");
}

TEST_F(SyncTest, AHiddenViewsPlaceholderLeavesTheTreeAtTheNextActivation) {
  // The last document of the second view moved away: the view got a placeholder, which was
  // activated (and listed) while the view was still shown, and then the view was hidden.
  const BufferId a = editor.open("C:\\a.txt", 0);
  sync.syncActiveDocument(a, 0);
  const BufferId placeholder = editor.open("new 2", 1);
  editor.open("C:\\filler.txt", 1);
  editor.activate(placeholder, 1);
  sync.syncActiveDocument(placeholder, 1);
  ASSERT_NE(findFileByBufferIdAndView(vData.rootCoffer, placeholder, 1), nullptr);

  editor.activate(a, 0);
  sync.syncActiveDocument(a, 0);
  sync.dropHiddenViewEntries(0);  // the second view is still shown
  EXPECT_NE(findFileByBufferIdAndView(vData.rootCoffer, placeholder, 1), nullptr);

  editor.hidden[1] = true;
  sync.dropHiddenViewEntries(0);
  EXPECT_EQ(findFileByBufferIdAndView(vData.rootCoffer, placeholder, 1), nullptr);
  EXPECT_EQ(items.describe(), "a.txt:0");
  expectConsistent();
}

TEST_F(SyncTest, DeletingTheSelectedEntryLeavesTheTreesOwnSelectionToBeIgnored) {
  const BufferId a = editor.open("C:\\a.txt");
  const BufferId b = editor.open("C:\\b.txt");
  addEntry("C:\\a.txt", a);
  addEntry("C:\\b.txt", b);
  addEntry("C:\\c.txt", 0x30);
  items.populate(vData.rootCoffer);
  sync.syncActiveDocument(b, 0);

  editor.closeTab(b, 0);
  sync.removeClosedFile(b, 0);
  ASSERT_EQ(items.selectedByTree.size(), 1u);
  EXPECT_TRUE(items.selectedByTree[0].whileSyncing);
  EXPECT_FALSE(syncSelecting);
  EXPECT_EQ(items.describe(), "a.txt:0 c.txt:1");
}

}  // namespace
}  // namespace quorvel::test
