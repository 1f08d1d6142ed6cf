// A user's day with the panel open: documents opened, switched to, closed and renamed, cloned
// and moved between the views, and the editor shut down. The panel and the storage file have to
// follow every step.
#include <gtest/gtest.h>

#include "sync_test_support.h"

namespace quorvel {
namespace {

using namespace synctest;
using Lines = std::vector<std::string>;

const std::string closedLine = "File closed and removed from tree panel";
const std::string notFoundRaw = "File not found in vData\n";
const std::string renamedRaw = "File renamed and tree panel updated\n";

class SyncDocumentsTest : public SyncScenario {};

TEST_F(SyncDocumentsTest, OpeningSwitchingClosingAndRenamingKeepPanelAndFileInStep) {
  const std::wstring a = settings().createDocument(L"a.txt");
  const std::wstring b = settings().createDocument(L"work\\b.txt");
  const std::wstring c = settings().createDocument(L"c.txt");
  settings().writeStorageFile(
      storedRoot(json::array({storedFile(a, 0)}),
                 json::array({storedFolder("Work", 1, json::array({storedFile(b, 2)}), json::array(), true)}))
          .dump());
  settings().writeSessionFile(sessionXml({{a}, {b}}));
  host().addDocument(a, mainView);
  const BufferId bufB = host().addDocument(b, mainView);
  loadPlugin();
  showPanel();
  ASSERT_EQ(shown(), (Lines{"a.txt #0", "Work #1", "  b.txt #2"}));

  // A new document goes to the end of the top level, selected, and into the file at once.
  const BufferId bufC = host().openFile(c);
  EXPECT_EQ(shown(), (Lines{"a.txt #0", "Work #1", "  b.txt #2", "c.txt #3"}));
  EXPECT_EQ(selectedText(), L"c.txt");
  EXPECT_EQ(storedOutline(), shown());
  const json storedC = storedFiles().back();
  EXPECT_EQ(storedC["path"], toUtf8(c));
  EXPECT_EQ(storedC["isActive"], true);
  EXPECT_EQ(storedC["session"], 0);
  EXPECT_EQ(storedC["view"], 0);

  // Switching tabs moves the selection and writes nothing.
  const std::string fileBefore = storedText();
  host().activate(bufB, mainView);
  EXPECT_EQ(selectedText(), L"b.txt");
  EXPECT_EQ(storedText(), fileBefore);

  // An untitled document is named by its title.
  const BufferId untitled = host().openFile(L"new 1");
  EXPECT_EQ(shown().back(), "new 1 #4");
  EXPECT_EQ(storedFiles().back()["path"], "new 1");

  // Closing b closes the gap it leaves; the second view had no entry of it.
  log().clear();
  host().close(bufB, mainView);
  EXPECT_EQ(shown(), (Lines{"a.txt #0", "Work #1", "c.txt #2", "new 1 #3"}));
  EXPECT_EQ(storedOutline(), shown());
  EXPECT_EQ(log().count(logLine(closedLine)), 1u);
  EXPECT_EQ(log().count(notFoundRaw), 1u);
  EXPECT_EQ(selectedText(), L"new 1");  // the editor's next tab
  EXPECT_EQ(host().currentBuffer(), untitled);

  // A rename shows the new last component and is stored with the new path.
  log().clear();
  const std::wstring renamed = docPath(L"renamed.txt");
  host().rename(bufC, renamed);
  EXPECT_EQ(shown(), (Lines{"a.txt #0", "Work #1", "renamed.txt #2", "new 1 #3"}));
  EXPECT_EQ(storedFiles()[1]["path"], toUtf8(renamed));
  EXPECT_EQ(storedOutline(), shown());
  EXPECT_EQ(log().outputs(), (Lines{renamedRaw}));

  // A document the tree never held: neither view has an entry to remove.
  log().clear();
  const BufferId stranger = host().addDocument(L"C:\\elsewhere\\x.txt", mainView);
  host().close(stranger, mainView);
  EXPECT_EQ(log().count(notFoundRaw), 2u);
  EXPECT_EQ(storedOutline(), shown());
}

TEST_F(SyncDocumentsTest, UntitledDocumentsAreMatchedByNameAndSavedOnesByTheirExactPath) {
  const std::wstring plan = settings().createDocument(L"Plan.txt");
  std::wstring otherCase = plan;
  otherCase.replace(otherCase.size() - 8, 8, L"plan.txt");
  const std::wstring draftBackup = settings().root() + L"\\backup\\new 2@2024-05-01";
  // Stored: the file under another spelling, the untitled draft, the file as the editor has it.
  json draft = storedFile(L"new 2", 1);
  draft["backupFilePath"] = toUtf8(draftBackup);
  settings().writeStorageFile(
      storedRoot(json::array({storedFile(otherCase, 0), draft, storedFile(plan, 2)})).dump());
  settings().writeSessionFile(sessionXml({{plan}, {L"new 2", draftBackup}}));
  const BufferId bufPlan = host().addDocument(plan, mainView);
  host().addDocument(L"new 2", mainView);
  loadPlugin();
  showPanel();

  // The editor takes both spellings for one file, the tree compares paths byte for byte: the
  // other spelling has no document behind it. The draft is found by its name.
  EXPECT_EQ(shown(), (Lines{"new 2 #0", "Plan.txt #1"}));
  EXPECT_EQ(storedOutline(), shown());
  EXPECT_EQ(storedFiles()[0]["backupFilePath"], toUtf8(draftBackup));
  EXPECT_EQ(item(L"new 2").image, 4);  // its unsaved text is kept in the backup

  // Both are bound to their tabs: a close takes the entry with it.
  log().clear();
  host().close(bufPlan, mainView);
  EXPECT_EQ(shown(), (Lines{"new 2 #0"}));
  EXPECT_EQ(log().count(logLine(closedLine)), 1u);
  EXPECT_EQ(storedOutline(), shown());
}

TEST_F(SyncDocumentsTest, CloningAndMovingBetweenViewsKeepOneEntryPerViewInItsPlace) {
  const std::wstring a = settings().createDocument(L"a.txt");
  const std::wstring b = settings().createDocument(L"b.txt");
  const std::wstring c = settings().createDocument(L"c.txt");
  settings().writeStorageFile(
      storedRoot(json::array({storedFile(c, 3)}),
                 json::array({storedFolder("Work", 0, json::array({storedFile(a, 1), storedFile(b, 2)}),
                                           json::array(), true)}))
          .dump());
  settings().writeSessionFile(sessionXml({{a}, {b}, {c}}));
  const BufferId bufA = host().addDocument(a, mainView);
  const BufferId bufB = host().addDocument(b, mainView);
  const BufferId bufC = host().addDocument(c, mainView);
  loadPlugin();
  showPanel();
  ASSERT_EQ(shown(), (Lines{"Work #0", "  a.txt #1", "  b.txt #2", "c.txt #3"}));

  // A clone gets its own entry right after the first, marked with the second view's image.
  host().activate(bufA, mainView);
  host().cloneToOtherView(bufA, mainView);
  EXPECT_EQ(shown(), (Lines{"Work #0", "  a.txt #1", "  a.txt #2", "  b.txt #3", "c.txt #4"}));
  std::vector<ShownItem> now = items();
  EXPECT_EQ(now[1].stateImage, 0);
  EXPECT_EQ(now[2].stateImage, 7);
  EXPECT_EQ(storedOutline(), shown());
  EXPECT_EQ(storedFiles()[1]["view"], 1);

  // Closing the clone's tab takes its entry only. It was the second view's only tab, so the
  // editor puts a placeholder there and hides the view: no entry for that.
  log().clear();
  host().close(bufA, secondView);
  EXPECT_FALSE(host().viewVisible(secondView));
  EXPECT_EQ(shown(), (Lines{"Work #0", "  a.txt #1", "  b.txt #2", "c.txt #3"}));
  EXPECT_TRUE(log().contains(logLine("REMOVE sub")));
  EXPECT_EQ(items()[1].stateImage, 0);
  EXPECT_EQ(storedOutline(), shown());

  // A move: the editor puts b into the other view silently, closes it here (the neighbour's
  // activation comes before the close) and activates it there. One entry stays where it was,
  // now marked with the second view's image.
  log().clear();
  host().activate(bufB, mainView);
  ASSERT_TRUE(host().moveToOtherView(bufB, mainView));
  EXPECT_EQ(shown(), (Lines{"Work #0", "  a.txt #1", "  b.txt #2", "c.txt #3"}));
  EXPECT_EQ(items()[2].stateImage, 7);
  EXPECT_EQ(storedFiles()[1]["view"], 1);
  EXPECT_EQ(storedOutline(), shown());
  EXPECT_EQ(selectedText(), L"b.txt");

  // The same for c, and back again: the single entry turns over, in place.
  host().activate(bufC, mainView);
  ASSERT_TRUE(host().moveToOtherView(bufC, mainView));
  EXPECT_EQ(item(L"c.txt").stateImage, 7);
  EXPECT_EQ(item(L"c.txt").data, 3);
  EXPECT_EQ(storedFiles()[2]["view"], 1);

  ASSERT_TRUE(host().moveToOtherView(bufC, secondView));
  EXPECT_EQ(item(L"c.txt").stateImage, 0);
  EXPECT_EQ(item(L"c.txt").data, 3);
  EXPECT_EQ(storedFiles()[2]["view"], 0);
  EXPECT_EQ(shown(), (Lines{"Work #0", "  a.txt #1", "  b.txt #2", "c.txt #3"}));
  EXPECT_EQ(storedOutline(), shown());

  // A close reported while the document is still in both views changes nothing.
  log().clear();
  host().addDocument(c, secondView);
  const Lines before = shown();
  host().notify(npp::NPPN_FILECLOSED, bufC);
  EXPECT_EQ(log().outputs(), (Lines{logLine("IMPOSSIBLE situation 2")}));
  EXPECT_EQ(shown(), before);
  EXPECT_EQ(storedOutline(), before);
}

TEST_F(SyncDocumentsTest, ShutdownLeavesTheTreeAsItWasAndSavesConfigurationAndTree) {
  const std::wstring a = settings().createDocument(L"a.txt");
  const std::wstring b = settings().createDocument(L"b.txt");
  settings().writeSessionFile(sessionXml({{a}, {b}}));
  host().addDocument(a, mainView);
  host().addDocument(b, mainView);
  loadPlugin();
  showPanel();
  const Lines before = shown();
  ASSERT_EQ(before, (Lines{"a.txt #0", "b.txt #1"}));
  const std::string storedBefore = storedText();
  // Removed, so that the file seen afterwards can only come from the save at shutdown.
  ASSERT_TRUE(DeleteFileW(settings().storageFile().c_str()));

  log().clear();
  host().shutdown();  // every tab closes after NPPN_BEFORESHUTDOWN

  EXPECT_EQ(shown(), before);
  EXPECT_FALSE(log().contains(logLine(closedLine)));
  EXPECT_EQ(settings().readFile(settings().storageFile()), storedBefore) << "written by the shutdown itself";
  const json config = readJson(settings().readFile(settings().configFile()));
  ASSERT_TRUE(config.is_object());
  EXPECT_EQ(config["QuorvelTabSelected"], true);
  EXPECT_EQ(config["*ConfigurationFor*"], "Quorvel");
}

TEST_F(SyncDocumentsTest, ClosesDuringACancelledShutdownAreLostButLaterOnesCount) {
  const std::wstring a = settings().createDocument(L"a.txt");
  const std::wstring b = settings().createDocument(L"b.txt");
  settings().writeSessionFile(sessionXml({{a}, {b}}));
  const BufferId bufA = host().addDocument(a, mainView);
  const BufferId bufB = host().addDocument(b, mainView);
  loadPlugin();
  showPanel();

  host().beforeShutdown();
  host().close(bufA, mainView);
  host().cancelShutdown();
  EXPECT_EQ(shown(), (Lines{"a.txt #0", "b.txt #1"}));
  // b was the view's last tab: the editor puts a clean "new 1" in its place, a document of
  // the visible view like any other.
  host().close(bufB, mainView);
  EXPECT_EQ(shown(), (Lines{"a.txt #0", "new 1 #1"}));
  EXPECT_EQ(storedOutline(), shown());

  // A file opened now takes the placeholder's tab without a close of it: its entry goes, and
  // with it a.txt's, whose buffer is gone too (its close came while the editor was shutting
  // down and was not followed then).
  host().openFile(settings().createDocument(L"c.txt"));
  EXPECT_EQ(shown(), (Lines{"c.txt #0"}));
  EXPECT_EQ(storedOutline(), shown());
}

}  // namespace
}  // namespace quorvel
