// Documents moving between the views, and the edited, read-only and second-view marks.
#include "sync_support.h"

#include "sync/marks.h"
#include "sync/view_change.h"

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

using Action = ViewChangeAction;

TEST(SyncViewChange, DecidesByWhereTheBufferLivesAndWhichEntriesExist) {
  struct Case {
    int mainFirst, secondFirst;
    bool hasMain, hasSecond;
    const char* message;
    Action action;
    int currentView;  // -1: unchanged
  };
  const Case cases[] = {
      {0, 0, true, true, "REMOVE sub", Action::removeSecondEntry, 0},
      {0, 0, false, true, "TOGGLE sub to main", Action::secondEntryToMain, 0},
      {0, 0, true, false, "IMPOSSIBLE situation 1", Action::none, -1},
      {0, 0, false, false, "IMPOSSIBLE situation 1", Action::none, -1},
      {0, 1, true, true, "IMPOSSIBLE situation 2", Action::none, -1},
      {0, 1, false, false, "IMPOSSIBLE situation 2", Action::none, -1},
      {1, 1, true, true, "REMOVE main", Action::removeMainEntry, 1},
      {1, 1, true, false, "TOGGLE main to sub", Action::mainEntryToSecond, 1},
      {1, 1, false, true, "IMPOSSIBLE situation 3", Action::none, -1},
      {1, 1, false, false, "IMPOSSIBLE situation 3", Action::none, -1},
      {1, 0, true, true, "", Action::none, -1},
      {3, 3, true, true, "", Action::none, -1},  // the bits of -1: open nowhere
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mainFirst << c.secondFirst << c.hasMain << c.hasSecond);
    const ViewChangeDecision decision =
        decideViewChange(c.mainFirst, c.secondFirst, c.hasMain, c.hasSecond);
    EXPECT_EQ(decision.message, c.message);
    EXPECT_EQ(decision.action, c.action);
    EXPECT_EQ(decision.currentView.value_or(-1), c.currentView);
  }
}

TEST(SyncMarks, ReadOnlyBeatsEditedWhichBeatsTheSavePoint) {
  struct Case {
    bool readOnly, edited, leftSavePoint, dark;
    int icon;
  };
  const Case cases[] = {
      {false, false, false, false, 2}, {false, false, false, true, 3},
      {false, false, true, false, 4},  {false, false, true, true, 4},
      {false, true, false, false, 4},  {false, true, false, true, 4},
      {true, true, true, false, 6},    {true, false, false, true, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fileItemIcon(c.readOnly, c.edited, c.leftSavePoint, c.dark), c.icon)
        << c.readOnly << c.edited << c.leftSavePoint << c.dark;
  }
}

// Found by the soak test: moves and folder commands make a document's item anew, and the item
// lost the edited mark of a document typed into, which only the editor's save-point report
// carries. The icon of any item made or redrawn takes that report into account.
TEST_F(SyncTest, AnEntrysIconTakesTheEditorsLastSavePointReportOfItsDocument) {
  const BufferId typed = editor.open("C:\\typed.txt");
  const BufferId saved = editor.open("C:\\saved.txt");
  const BufferId other = editor.open("C:\\other.txt");
  sync.onSavePoint(typed, false, 0);
  sync.onSavePoint(saved, false, 0);
  sync.onSavePoint(saved, true, 0);
  struct Case {
    const char* name;
    BufferId buffer;
    bool readOnly, edited, dark;
    int icon;
  };
  const Case cases[] = {
      {"typed into", typed, false, false, false, fileIcons::edited},
      {"typed into, dark", typed, false, false, true, fileIcons::edited},
      {"typed into and read-only", typed, true, false, false, fileIcons::readOnlyLight},
      {"back at its save point", saved, false, false, false, fileIcons::plainLight},
      {"no report", other, false, false, true, fileIcons::plainDark},
      {"no report, edited in the last session", other, false, true, false, fileIcons::edited},
      {"unbound entry", 0, false, false, false, fileIcons::plainLight},
  };
  for (const Case& c : cases) {
    VFile entry;
    entry.bufferId = c.buffer;
    entry.isReadOnly = c.readOnly;
    entry.isEdited = c.edited;
    EXPECT_EQ(entryIcon(entry, c.dark), c.icon) << c.name;
  }
}

class SyncViewTest : public SyncTest {
 protected:
  // A folder holding a.txt and the document d.txt, then b.txt at the top.
  void SetUp() override {
    SyncTest::SetUp();
    Coffer& folder = addFolder("F");
    addEntry("C:\\a.txt", editor.open("C:\\a.txt"), 0, &folder);
    doc = editor.open("C:\\d.txt");
    addEntry("C:\\d.txt", doc, 0, &folder);
    addEntry("C:\\b.txt", editor.open("C:\\b.txt"));
    items.populate(vData.rootCoffer);
  }
  BufferId doc = 0;
};

TEST_F(SyncViewTest, AMoveWithBothNotificationsLeavesOneEntryInTheTargetViewInPlace) {
  editor.addTab(doc, 1);
  editor.activate(doc, 1);
  sync.syncActiveDocument(doc, 1);  // the twin comes first
  ASSERT_EQ(items.describe(), "F:0[a.txt:1 d.txt:2 d.txt:3] b.txt:4");

  editor.closeTab(doc, 0);
  sync.resolveViewChange(doc);
  EXPECT_EQ(items.describe(), "F:0[a.txt:1 d.txt:2] b.txt:3");
  expectConsistent();
  const VFile* left = findFileByBufferId(vData.rootCoffer, doc);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->view, 1);
  EXPECT_EQ(left->order, 2);
  EXPECT_TRUE(items.item(left->treeItem).secondView);
  EXPECT_EQ(currentView, 1);
  EXPECT_EQ(logLines(), (std::vector<std::string>{logLine("REMOVE main"),
                                                  logLine("File closed and removed from tree panel")}));
  EXPECT_EQ(stored().folderList.at(0).fileList.at(1).view, 1);
}

// Found by the soak test: a clone or a move into a view whose only tab was a clean untitled
// document replaces that tab without a notification, and its entry stayed behind.
class SyncPlaceholderTest : public SyncTest {
 protected:
  void SetUp() override {
    SyncTest::SetUp();
    addEntry("C:\\a.txt", 0x31);
    doc = editor.open("C:\\d.txt");
    addEntry("C:\\d.txt", doc);
    placeholder = editor.open("new 1", 1);
    addEntry("new 1", placeholder, 1);
    items.populate(vData.rootCoffer);
    editor.addTab(doc, 1);
    editor.closeTab(placeholder, 1);  // replaced, and freed silently
  }
  BufferId doc = 0;
  BufferId placeholder = 0;
};

TEST_F(SyncPlaceholderTest, ACloneDropsTheReplacedPlaceholdersEntry) {
  editor.activate(doc, 1);
  sync.syncActiveDocument(doc, 1);
  EXPECT_EQ(findFileByBufferId(vData.rootCoffer, placeholder), nullptr);
  EXPECT_EQ(items.describe(), "a.txt:0 d.txt:1 d.txt:2");
  expectConsistent();
}

// Found by the soak test: a file opened into the second view, where it took the place of the
// lone clean untitled tab, got no entry (it was taken for the view's placeholder).
TEST_F(SyncPlaceholderTest, AFileOpenedAsTheSecondViewsOnlyTabGetsItsEntry) {
  const BufferId opened = editor.open("C:\\e.txt", 1);
  editor.closeTab(doc, 1);
  editor.activate(opened, 1);
  sync.syncActiveDocument(opened, 1);  // an activation alone: the view's placeholder
  EXPECT_EQ(findFileByBufferId(vData.rootCoffer, opened), nullptr);
  sync.syncActiveDocument(opened, 1, true);  // its opening
  sync.dropReplacedEntries(opened, 1);
  const VFile* entry = findFileByBufferIdAndView(vData.rootCoffer, opened, 1);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->name, "e.txt");
  EXPECT_EQ(findFileByBufferId(vData.rootCoffer, placeholder), nullptr);
  expectConsistent();
}

TEST_F(SyncPlaceholderTest, AMoveDropsTheReplacedPlaceholdersEntry) {
  editor.closeTab(doc, 0);
  sync.resolveViewChange(doc);
  EXPECT_EQ(findFileByBufferId(vData.rootCoffer, placeholder), nullptr);
  EXPECT_EQ(items.describe(), "a.txt:0 d.txt:1");
  expectConsistent();
}

// Found by the soak test: the editor's read-only toggle left the mark as it was.
TEST_F(SyncViewTest, TheReadOnlyMarkFollowsTheEditorOnBothEntries) {
  editor.addTab(doc, 1);
  editor.activate(doc, 1);
  sync.syncActiveDocument(doc, 1);
  const std::size_t savesBefore = saves();
  const TreeItem main = findFileByBufferIdAndView(vData.rootCoffer, doc, 0)->treeItem;
  const TreeItem second = findFileByBufferIdAndView(vData.rootCoffer, doc, 1)->treeItem;

  sync.onReadOnlyChanged(doc, true);
  EXPECT_EQ(items.item(main).icon, 6);
  EXPECT_EQ(items.item(second).icon, 6);
  EXPECT_TRUE(findFileByBufferIdAndView(vData.rootCoffer, doc, 1)->isReadOnly);
  EXPECT_EQ(saves(), savesBefore + 1);

  sync.onReadOnlyChanged(doc, true);  // the same value again: nothing to store
  EXPECT_EQ(saves(), savesBefore + 1);

  sync.onReadOnlyChanged(doc, false);
  EXPECT_EQ(items.item(main).icon, 2);
  EXPECT_EQ(items.item(second).icon, 2);
  EXPECT_EQ(saves(), savesBefore + 2);
}

TEST_F(SyncViewTest, ClosingTheSecondTabOfACloneKeepsTheMainEntry) {
  editor.addTab(doc, 1);
  editor.activate(doc, 1);
  sync.syncActiveDocument(doc, 1);
  editor.closeTab(doc, 1);
  editor.activate(doc, 0);
  sync.resolveViewChange(doc);
  EXPECT_EQ(items.describe(), "F:0[a.txt:1 d.txt:2] b.txt:3");
  EXPECT_EQ(findFileByBufferId(vData.rootCoffer, doc)->view, 0);
  EXPECT_EQ(currentView, 0);
  EXPECT_EQ(logLines().front(), logLine("REMOVE sub"));
}

TEST_F(SyncViewTest, AMoveWhoseActivationWasMissedTurnsTheEntryOver) {
  editor.addTab(doc, 1);
  editor.closeTab(doc, 0);
  sync.resolveViewChange(doc);
  const VFile* entry = findFileByBufferId(vData.rootCoffer, doc);
  EXPECT_EQ(entry->view, 1);
  EXPECT_EQ(entry->order, 2);
  EXPECT_TRUE(items.item(entry->treeItem).secondView);
  EXPECT_EQ(logLines(), std::vector<std::string>{logLine("TOGGLE main to sub")});
  EXPECT_EQ(currentView, 1);

  editor.addTab(doc, 0);  // and back again
  editor.closeTab(doc, 1);
  sync.resolveViewChange(doc);
  entry = findFileByBufferId(vData.rootCoffer, doc);
  EXPECT_EQ(entry->order, 2);
  EXPECT_EQ(entry->view, 0);
  EXPECT_FALSE(items.item(entry->treeItem).secondView);
  EXPECT_EQ(logLines().back(), logLine("TOGGLE sub to main"));
  EXPECT_EQ(currentView, 0);
  EXPECT_EQ(saves(), 2u);
  expectConsistent();
}

TEST_F(SyncViewTest, ACloseForADocumentStillInBothViewsChangesNothing) {
  editor.addTab(doc, 1);
  currentView = 1;
  const std::string before = items.describe();
  sync.resolveViewChange(doc);
  EXPECT_EQ(items.describe(), before);
  EXPECT_EQ(logLines(), std::vector<std::string>{logLine("IMPOSSIBLE situation 2")});
  EXPECT_EQ(currentView, 1);
  EXPECT_EQ(items.renders, 1);  // the main entry; the second has none
  EXPECT_EQ(saves(), 1u);
}

// Found by the soak test: the clone of a document with unsaved changes showed as unchanged.
TEST_F(SyncViewTest, ACloneOfAnEditedDocumentShowsItsChanges) {
  const TreeItem item = findFileByBufferId(vData.rootCoffer, doc)->treeItem;
  editor.activate(doc, 0);
  sync.onSavePoint(0, false, 0);
  ASSERT_EQ(items.item(item).icon, 4);

  editor.addTab(doc, 1);
  editor.activate(doc, 1);
  sync.syncActiveDocument(doc, 1);
  const VFile* twin = findFileByBufferIdAndView(vData.rootCoffer, doc, 1);
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(items.item(twin->treeItem).icon, 4);
  EXPECT_EQ(items.item(item).icon, 4);
}

TEST_F(SyncViewTest, SavePointsSwitchTheIconAndEditedEntriesKeepTheirMark) {
  VFile& restored = vData.rootCoffer.fileList.at(0);  // b.txt, restored from a backup
  const BufferId backup = editor.open("C:\\b.txt");
  restored.bufferId = backup;
  restored.isEdited = true;

  const TreeItem item = findFileByBufferId(vData.rootCoffer, doc)->treeItem;
  editor.activate(doc, 0);
  sync.onSavePoint(0, false, 0);
  EXPECT_EQ(items.item(item).icon, 4);
  sync.onSavePoint(0, true, 0);
  EXPECT_EQ(items.item(item).icon, 2);
  editor.dark = true;
  sync.onSavePoint(doc, true, 1);  // a non-zero id is taken as the buffer
  EXPECT_EQ(items.item(item).icon, 3);

  editor.activate(backup, 0);
  sync.onSavePoint(0, true, 0);
  EXPECT_EQ(items.item(restored.treeItem).icon, 4);
  restored.isReadOnly = true;
  sync.refreshFileItem(backup, 0);
  EXPECT_EQ(items.item(restored.treeItem).icon, 5);
  editor.dark = false;
  sync.refreshFileItem(backup, 0);
  EXPECT_EQ(items.item(restored.treeItem).icon, 6);

  vData.pluginReady = false;
  editor.activate(doc, 0);
  sync.onSavePoint(0, false, 0);
  EXPECT_EQ(items.item(item).icon, 3);  // dropped before the plugin is ready
  EXPECT_EQ(vData.savePointStates[doc], true);
  EXPECT_EQ(saves(), 0u);
}

TEST_F(SyncViewTest, ASavePointCountsForTheDocumentItsViewShows) {
  const BufferId other = editor.open("C:\\other.txt", 1);
  items.insertFile(addEntry("C:\\other.txt", other, 1), nullptr, nullptr, false);
  editor.activate(doc, 0);  // the main view is current
  sync.onSavePoint(0, false, 0);
  sync.onSavePoint(0, false, 1);
  EXPECT_EQ(items.item(findFileByBufferId(vData.rootCoffer, other)->treeItem).icon, 4);

  // Saving everything: the second view reports its own document back at the save point.
  sync.onSavePoint(0, true, 1);
  EXPECT_EQ(vData.savePointStates.at(other), true);
  EXPECT_EQ(vData.savePointStates.at(doc), false);
  EXPECT_EQ(items.item(findFileByBufferId(vData.rootCoffer, other)->treeItem).icon, 2);
  EXPECT_EQ(items.item(findFileByBufferId(vData.rootCoffer, doc)->treeItem).icon, 4);
}

TEST_F(SyncViewTest, SavingClearsTheMarksOfBothEntriesAndTakesTheNewPath) {
  editor.addTab(doc, 1);
  editor.activate(doc, 1);
  sync.syncActiveDocument(doc, 1);
  for (VFile* entry : filesByBufferId(vData.rootCoffer, doc)) {
    entry->isEdited = true;
    entry->isReadOnly = true;
    entry->isActive = false;
    entry->backupFilePath = "C:\\backup\\d.txt@1";
  }
  vData.savePointStates[doc] = true;
  const std::size_t savesBefore = saves();
  editor.paths[doc] = "E:\\saved\\as.txt";
  sync.onFileSaved(doc);

  for (int view = 0; view <= 1; ++view) {
    const VFile* entry = findFileByBufferIdAndView(vData.rootCoffer, doc, view);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->path, "E:\\saved\\as.txt");
    EXPECT_EQ(entry->name, "as.txt");
    EXPECT_TRUE(entry->backupFilePath.empty());
    EXPECT_FALSE(entry->isEdited);
    EXPECT_FALSE(entry->isReadOnly);
    EXPECT_TRUE(entry->isActive);
    EXPECT_EQ(items.item(entry->treeItem).icon, 2);
    EXPECT_EQ(items.item(entry->treeItem).text, "as.txt");
    EXPECT_EQ(items.item(entry->treeItem).secondView, view == 1);
  }
  EXPECT_EQ(saves(), savesBefore + 1);
  const std::size_t selections = items.selections.size();

  sync.onFileSaved(0x4242);  // no entry: saved all the same
  EXPECT_EQ(saves(), savesBefore + 2);
  EXPECT_EQ(items.selections.size(), selections);
}

}  // namespace
}  // namespace quorvel::test

namespace quorvel::test {
namespace {

TEST_F(SyncTest, TheEditorsReadOnlyStateIsSetOnBothEntriesNotInverted) {
  const BufferId cloned = editor.open("C:\\locked.txt");
  editor.addTab(cloned, 1);
  addEntry("C:\\locked.txt", cloned, 0);
  addEntry("C:\\locked.txt", cloned, 1);
  addEntry("C:\\other.txt", 0x44);
  items.populate(vData.rootCoffer);
  const auto icons = [this] {
    std::vector<int> shown;
    for (const VFile& file : vData.rootCoffer.fileList) shown.push_back(items.item(file.treeItem).icon);
    return shown;
  };

  struct Step {
    bool readOnly;
    std::vector<int> icons;  // read-only 6, plain 2 (light theme)
    std::size_t saves;
  };
  // Told twice with the same value: set both times, saved once.
  const Step steps[] = {{true, {6, 6, 2}, 1}, {true, {6, 6, 2}, 1}, {false, {2, 2, 2}, 2}};
  for (const Step& step : steps) {
    sync.onReadOnlyChanged(cloned, step.readOnly);
    EXPECT_EQ(icons(), step.icons);
    EXPECT_EQ(saves(), step.saves);
    EXPECT_EQ(stored().fileList.at(1).isReadOnly, step.readOnly);
  }
  sync.onReadOnlyChanged(0x999, true);  // a buffer the tree does not hold
  EXPECT_EQ(saves(), 2u);
}

}  // namespace
}  // namespace quorvel::test
