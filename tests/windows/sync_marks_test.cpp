// The marks on file entries (edited, read-only, second view) following the editor's save points
// and saves, long names, and the editor's ready sequence with a panel that already exists.
#include <gtest/gtest.h>

#include "sync_test_support.h"

namespace quorvel {
namespace {

using namespace synctest;
using Lines = std::vector<std::string>;

// Image ids of the panel's image list.
constexpr int plainLight = 2;
constexpr int plainDark = 3;
constexpr int edited = 4;
constexpr int readOnlyDark = 5;
constexpr int readOnlyLight = 6;
constexpr int secondViewState = 7;

class SyncMarksTest : public SyncScenario {};

TEST_F(SyncMarksTest, SavePointsBackupsReadOnlyAndSavesShowOnTheEntries) {
  const std::wstring plain = settings().createDocument(L"plain.txt");
  const std::wstring locked = settings().createDocument(L"locked.txt");
  const std::wstring left = settings().createDocument(L"left.txt");
  const std::wstring right = settings().createDocument(L"right.txt");
  const std::wstring backup = settings().root() + L"\\backup\\new 3@1";
  settings().writeSessionFile(sessionXml({{plain}, {L"new 3", backup}, {locked, L"", true}},
                                         {{left}, {right}}));
  const BufferId bufPlain = host().addDocument(plain, mainView);
  const BufferId bufDraft = host().addDocument(L"new 3", mainView);
  const BufferId bufLocked = host().addDocument(locked, mainView);
  host().addDocument(left, secondView);
  host().addDocument(right, secondView);
  host().activate(bufPlain, mainView);
  loadPlugin();
  showPanel();
  ASSERT_EQ(shown(), (Lines{"plain.txt #0", "new 3 #1", "locked.txt #2", "left.txt #3",
                            "right.txt #4"}));
  EXPECT_EQ(item(L"plain.txt").image, plainLight);
  EXPECT_EQ(item(L"new 3").image, edited);  // restored from its backup
  EXPECT_EQ(item(L"locked.txt").image, readOnlyLight);
  EXPECT_EQ(item(L"left.txt").image, plainLight);
  EXPECT_EQ(item(L"left.txt").stateImage, secondViewState);
  EXPECT_EQ(item(L"plain.txt").stateImage, 0);

  // Typing and undoing back to the save point.
  host().setSavePoint(bufPlain, false);
  EXPECT_EQ(item(L"plain.txt").image, edited);
  host().setSavePoint(bufPlain, true);
  EXPECT_EQ(item(L"plain.txt").image, plainLight);
  host().setDarkMode(true);
  host().setSavePoint(bufPlain, false);
  EXPECT_EQ(item(L"plain.txt").image, edited);
  host().setSavePoint(bufPlain, true);
  EXPECT_EQ(item(L"plain.txt").image, plainDark);

  // The backup's mark holds whatever the save points say; read-only wins over changes.
  host().activate(bufDraft, mainView);
  host().setSavePoint(bufDraft, true);
  EXPECT_EQ(item(L"new 3").image, edited);
  host().activate(bufLocked, mainView);
  host().setSavePoint(bufLocked, false);
  EXPECT_EQ(item(L"locked.txt").image, readOnlyDark);
  host().setDarkMode(false);

  // The draft is cloned (both entries edited), then saved under a name: both entries follow.
  host().activate(bufDraft, mainView);
  host().cloneToOtherView(bufDraft, mainView);
  ASSERT_EQ(shown()[2], "new 3 #2");
  std::vector<ShownItem> now = items();
  EXPECT_EQ(now[2].image, edited);
  EXPECT_EQ(now[2].stateImage, secondViewState);
  const HTREEITEM selectedBefore = selectedItem();
  const std::wstring saved = docPath(L"draft.txt");
  host().saveAs(bufDraft, saved);
  now = items();
  EXPECT_EQ(now[1].text, L"draft.txt");
  EXPECT_EQ(now[2].text, L"draft.txt");
  EXPECT_EQ(now[1].image, plainLight);
  EXPECT_EQ(now[2].image, plainLight);
  EXPECT_EQ(now[1].stateImage, 0);
  EXPECT_EQ(now[2].stateImage, secondViewState);
  EXPECT_EQ(selectedItem(), selectedBefore);
  const std::vector<json> files = storedFiles();
  for (int i : {1, 2}) {
    EXPECT_EQ(files[static_cast<std::size_t>(i)]["path"], toUtf8(saved));
    EXPECT_EQ(files[static_cast<std::size_t>(i)]["name"], "draft.txt");
    EXPECT_EQ(files[static_cast<std::size_t>(i)]["backupFilePath"], "");
    EXPECT_EQ(files[static_cast<std::size_t>(i)]["isEdited"], false);
    EXPECT_EQ(files[static_cast<std::size_t>(i)]["isReadOnly"], false);
  }

  // Saving a read-only document through the editor takes its padlock away.
  host().activate(bufLocked, mainView);
  host().save(bufLocked);
  EXPECT_EQ(item(L"locked.txt").image, plainLight);
  EXPECT_EQ(storedFiles()[3]["isReadOnly"], false);
}

// The editor holds locked.txt open, but its file has gone from the disk since: the panel shown
// now still gives it the session file's read-only mark, as to any open document.
TEST_F(SyncMarksTest, AnOpenDocumentWhoseFileIsGoneKeepsTheSessionsReadOnlyMark) {
  const std::wstring plain = settings().createDocument(L"plain.txt");
  const std::wstring locked = settings().createDocument(L"locked.txt");
  settings().writeSessionFile(sessionXml({{plain}, {locked, L"", true}}));
  const BufferId bufPlain = host().addDocument(plain, mainView);
  host().addDocument(locked, mainView);
  host().activate(bufPlain, mainView);
  loadPlugin();
  ASSERT_TRUE(DeleteFileW(locked.c_str()));
  showPanel();
  EXPECT_EQ(shown(), (Lines{"plain.txt #0", "locked.txt #1"}));
  EXPECT_EQ(item(L"locked.txt").image, readOnlyLight);
  const std::vector<json> files = storedFiles();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0]["isReadOnly"], false);
  EXPECT_EQ(files[1]["isReadOnly"], true);
}

TEST_F(SyncMarksTest, SavingEverythingClearsTheMarkOfTheDocumentShownInTheOtherView) {
  loadPlugin();
  showPanel();
  // left in the main view; filler and right moved to the second view.
  const BufferId left = host().openFile(L"C:\\d\\left.txt", mainView);
  const BufferId filler = host().openFile(L"C:\\d\\filler.txt", mainView);
  const BufferId right = host().openFile(L"C:\\d\\right.txt", mainView);
  host().activate(filler, mainView);
  ASSERT_TRUE(host().moveToOtherView(filler, mainView));
  host().activate(right, mainView);
  ASSERT_TRUE(host().moveToOtherView(right, mainView));
  ASSERT_EQ(shown(), (Lines{"left.txt #0", "filler.txt #1", "right.txt #2"}));
  host().typeInto(right);
  host().activate(left, mainView);
  host().typeInto(left);
  ASSERT_EQ(item(L"right.txt").image, edited);

  // Saved while the main view is current: the second view reports its own document's save
  // point, and the editor's hidden window reports each save as well.
  host().save(right);
  EXPECT_EQ(item(L"right.txt").image, plainLight);
  EXPECT_EQ(item(L"left.txt").image, edited);
  host().save(left);
  EXPECT_EQ(item(L"left.txt").image, plainLight);
}

TEST_F(SyncMarksTest, ANameTooLongForTheItemBufferIsCutBeforeAWholeCharacter) {
  loadPlugin();
  showPanel();
  // 253 letters, then a character outside the basic plane that would straddle the limit.
  const std::wstring longName = std::wstring(253, L'n') + L"\U0001F600" + std::wstring(40, L'z');
  const BufferId buffer = host().openFile(L"C:\\long\\" + longName);
  host().setSavePoint(buffer, false);  // the refresh sets the whole text again

  EXPECT_EQ(items().at(0).text, std::wstring(253, L'n') + L"\u2026");
  EXPECT_EQ(items().at(0).image, edited);
  EXPECT_EQ(storedFiles().at(0)["name"], toUtf8(longName));  // the tree keeps the whole name

  const std::wstring fits(255, L'f');
  host().rename(buffer, L"C:\\long\\" + fits);
  EXPECT_EQ(items().at(0).text, fits);
}

TEST_F(SyncMarksTest, TheReadySequenceBindsSelectsAndRestoresTheFolders) {
  const std::wstring a = settings().createDocument(L"a.txt");
  const std::wstring b = settings().createDocument(L"b.txt");
  const std::wstring c = settings().createDocument(L"c.txt");
  const std::wstring d = settings().createDocument(L"d.txt");
  settings().writeConfigFile(R"({"*ConfigurationFor*": "Quorvel", "QuorvelTabSelected": true})");
  settings().writeStorageFile(
      storedRoot(json::array({storedFile(d, 5)}),
                 json::array({storedFolder("Open", 0, json::array({storedFile(a, 1), storedFile(b, 2)}),
                                           json::array(), true),
                              storedFolder("Shut", 3, json::array({storedFile(c, 4)}))}))
          .dump());
  settings().writeSessionFile(sessionXml({{a}, {b}, {c}, {d}}));
  host().addDocument(a, mainView);
  host().addDocument(b, mainView);
  host().addDocument(c, mainView);
  loadPlugin(false);
  showPanel();  // early in the editor's start, before it is ready
  ASSERT_EQ(shown(), (Lines{"Open #0", "  a.txt #1", "  b.txt #2", "Shut #3", "  c.txt #4",
                            "d.txt #5"}));
  // Opened by hand before the plugin is ready: the model does not hear of it.
  SendMessageW(tree(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item(L"Shut").item));
  // d opens without the plugin knowing; its stored entry is not bound yet.
  const BufferId bufD = host().addDocument(d, mainView);
  host().clearRecords();

  host().sendReady();

  bool tabBroughtForward = false;
  for (const standin::DockingCall& call : host().dockingCalls()) {
    tabBroughtForward |= call.message == npp::NPPM_DMMVIEWOTHERTAB && call.name == L"Quorvel";
  }
  EXPECT_TRUE(tabBroughtForward);
  EXPECT_EQ(selectedText(), L"d.txt");
  EXPECT_TRUE(item(L"Open").expanded);
  EXPECT_FALSE(item(L"Shut").expanded);

  // Bound at ready: its close now takes the entry away.
  log().clear();
  host().close(bufD, mainView);
  EXPECT_TRUE(log().contains(logLine("File closed and removed from tree panel")));
  EXPECT_EQ(shown().back(), "  c.txt #4");
}

}  // namespace
}  // namespace quorvel
