// A user's documents keep their folders across closing and opening them again: closed from a
// nested folder and opened again (File > Open, in the editor's order of notifications), the
// document is back after the node that was in front of it, or at the folder's end; also after
// the editor was restarted; at the end of the root once its folder is gone; never with
// "rememberFolders" off; a damaged places file is kept aside; the editor's own closes at
// shutdown leave no places behind.
#include <gtest/gtest.h>

#include "sync_test_support.h"

namespace quorvel {
namespace {

using namespace synctest;
using Lines = std::vector<std::string>;

constexpr int unwrapCommand = 40104;

class SyncPlacesTest : public SyncScenario {
 protected:
  // a.txt #0, Work #1 [b.txt #2, Sub #3 [c.txt #4, d.txt #5]], e.txt #6; all open.
  void SetUp() override {
    SyncScenario::SetUp();
    for (const wchar_t* name : {L"a.txt", L"work\\b.txt", L"sub\\c.txt", L"sub\\d.txt", L"e.txt"}) {
      paths.push_back(settings().createDocument(name));
    }
    const json sub = storedFolder("Sub", 3, json::array({storedFile(c(), 4), storedFile(d(), 5)}),
                                  json::array(), true);
    settings().writeStorageFile(
        storedRoot(json::array({storedFile(a(), 0), storedFile(e(), 6)}),
                   json::array({storedFolder("Work", 1, json::array({storedFile(b(), 2)}),
                                             json::array({sub}), true)}))
            .dump());
  }

  // The editor with every document open and the panel shown, as after a start.
  void startWithPanel(const std::vector<std::wstring>& open) {
    std::vector<standin::SessionDocument> session(open.begin(), open.end());
    settings().writeSessionFile(sessionXml(session));
    for (const std::wstring& path : open) host().addDocument(path, mainView);
    loadPlugin();
    showPanel();
  }
  void startWithPanel() { startWithPanel(paths); }

  void close(const std::wstring& path) { host().close(host().findBuffer(path), mainView); }

  std::wstring placesFile() {
    return settings().pluginsConfigDir() + L"\\Quorvel\\Coffers-places.json";
  }
  // The paths the places file remembers, most recently closed first; "missing" without a file.
  std::vector<std::string> rememberedPaths() {
    if (!settings().exists(placesFile())) return {"missing"};
    const json file = readJson(settings().readFile(placesFile()));
    std::vector<std::string> remembered;
    if (!file.is_object() || !file["places"].is_array()) return {"unreadable"};
    for (const json& place : file["places"]) remembered.push_back(place["path"].get<std::string>());
    return remembered;
  }

  // The path as a JSON string's content.
  static std::string jsonPath(const std::wstring& path) {
    std::string escaped;
    for (char ch : toUtf8(path)) {
      if (ch == '\\') escaped += '\\';
      escaped += ch;
    }
    return escaped;
  }

  void expectDamagedFileKeptAside(const std::string& bytes) {
    settings().writeFile(placesFile(), bytes);
    startWithPanel({a(), b(), c(), e()});
    EXPECT_EQ(settings().readFile(placesFile() + L".bad"), bytes);
    EXPECT_FALSE(settings().exists(placesFile())) << "moved aside, not read again";
    host().openFile(d());
    EXPECT_EQ(shown().back(), "d.txt #6") << "nothing of the file is used";
    // What is closed from now on is remembered as usual.
    close(c());
    EXPECT_EQ(rememberedPaths(), std::vector<std::string>{toUtf8(c())});
    host().openFile(c());
    EXPECT_EQ(shown(), (Lines{"a.txt #0", "Work #1", "  b.txt #2", "  Sub #3", "    c.txt #4",
                              "e.txt #5", "d.txt #6"}));
    EXPECT_EQ(storedOutline(), shown());
  }

  std::wstring a() const { return paths[0]; }
  std::wstring b() const { return paths[1]; }
  std::wstring c() const { return paths[2]; }
  std::wstring d() const { return paths[3]; }
  std::wstring e() const { return paths[4]; }
  std::vector<std::wstring> paths;
};

const Lines initialTree = {"a.txt #0", "Work #1", "  b.txt #2", "  Sub #3", "    c.txt #4",
                           "    d.txt #5", "e.txt #6"};

TEST_F(SyncPlacesTest, ADocumentClosedInANestedFolderComesBackAfterItsNeighbourOrAtTheFolderEnd) {
  startWithPanel();
  ASSERT_EQ(shown(), initialTree);

  close(d());
  EXPECT_EQ(shown(), (Lines{"a.txt #0", "Work #1", "  b.txt #2", "  Sub #3", "    c.txt #4",
                            "e.txt #5"}));
  EXPECT_EQ(rememberedPaths(), std::vector<std::string>{toUtf8(d())});

  // File > Open: BL, BO, the tab, FO, BA. It goes after c, where it was, and is selected.
  host().openFile(d());
  EXPECT_EQ(shown(), initialTree);
  EXPECT_EQ(selectedText(), L"d.txt");
  EXPECT_EQ(storedOutline(), shown());
  EXPECT_EQ(rememberedPaths(), std::vector<std::string>{}) << "a place is used once";

  // c, in front of d, is closed too; d comes back first: c is gone, so d goes to Sub's end.
  close(d());
  close(c());
  EXPECT_EQ(rememberedPaths(), (std::vector<std::string>{toUtf8(c()), toUtf8(d())}));
  host().openFile(d());
  EXPECT_EQ(shown(), (Lines{"a.txt #0", "Work #1", "  b.txt #2", "  Sub #3", "    d.txt #4",
                            "e.txt #5"}));
  // c was Sub's first node: it goes back in front of d.
  host().openFile(c());
  EXPECT_EQ(shown(), initialTree);
  EXPECT_EQ(selectedText(), L"c.txt");
  EXPECT_EQ(storedOutline(), shown());
  EXPECT_EQ(item(L"c.txt").data, 4);
}

TEST_F(SyncPlacesTest, ThePlacesFileBringsADocumentBackAfterARestart) {
  startWithPanel();
  close(d());
  // The editor exits with the other documents open and starts again with them.
  ASSERT_TRUE(host().exit());
  startWithPanel({a(), b(), c(), e()});
  EXPECT_EQ(shown(), (Lines{"a.txt #0", "Work #1", "  b.txt #2", "  Sub #3", "    c.txt #4",
                            "e.txt #5"}));
  host().openFile(d());
  EXPECT_EQ(shown(), initialTree);
  EXPECT_EQ(storedOutline(), shown());
}

TEST_F(SyncPlacesTest, ADocumentOpenedBeforeThePanelIsShownGoesBackAtTheFirstShow) {
  startWithPanel();
  close(d());
  ASSERT_TRUE(host().exit());
  // The next start does not show the panel; d is opened before the user shows it.
  settings().writeSessionFile(sessionXml({{a()}, {b()}, {c()}, {e()}}));
  for (const std::wstring& path : {a(), b(), c(), e()}) host().addDocument(path, mainView);
  loadPlugin();
  host().openFile(d());
  showPanel();
  EXPECT_EQ(shown(), initialTree);
  EXPECT_EQ(storedOutline(), shown());
  EXPECT_EQ(rememberedPaths(), std::vector<std::string>{});
}

TEST_F(SyncPlacesTest, ASessionDocumentTheStoredTreeLacksGoesBackWhenThePanelIsRestored) {
  // The tree was stored without d (the editor ended before its last save), the places file
  // still knows where d was, and the editor restores the panel before the session's documents.
  settings().writeStorageFile(
      storedRoot(json::array({storedFile(a(), 0), storedFile(e(), 5)}),
                 json::array({storedFolder("Work", 1, json::array({storedFile(b(), 2)}),
                                           json::array({storedFolder("Sub", 3,
                                                                     json::array({storedFile(c(), 4)}),
                                                                     json::array(), true)}),
                                           true)}))
          .dump());
  settings().writeFile(placesFile(), "{\"places\": [{\"path\": \"" + jsonPath(d()) +
                                         "\", \"folders\": [\"Work\", \"Sub\"], \"after\": \"c.txt\"}]}");
  settings().writeConfigFile(R"({"*ConfigurationFor*": "Quorvel", "QuorvelTabSelected": true})");
  std::vector<standin::SessionDocument> session(paths.begin(), paths.end());
  settings().writeSessionFile(sessionXml(session));
  standin::StartUp how;
  how.panelWasShowing = true;
  how.session.mainFiles = paths;
  ASSERT_TRUE(host().startUp(how)) << host().loadError();
  ASSERT_NE(tree(), nullptr) << "the panel was not restored";
  EXPECT_EQ(shown(), initialTree);
  EXPECT_EQ(storedOutline(), shown());
  // Bound to its tab: its close takes its entry.
  close(d());
  EXPECT_EQ(shown().size(), initialTree.size() - 1);
}

TEST_F(SyncPlacesTest, AFolderUnwrappedMeanwhileLeavesTheDocumentAtTheEndOfTheRoot) {
  startWithPanel();
  close(d());
  selectItem(tree(), item(L"Sub").item);
  host().pumpMessages();
  SendMessageW(host().panel(), WM_COMMAND, MAKEWPARAM(unwrapCommand, 0), 0);
  ASSERT_EQ(shown(), (Lines{"a.txt #0", "Work #1", "  b.txt #2", "  c.txt #3", "e.txt #4"}));

  host().openFile(d());
  EXPECT_EQ(shown(), (Lines{"a.txt #0", "Work #1", "  b.txt #2", "  c.txt #3", "e.txt #4",
                            "d.txt #5"}));
  EXPECT_EQ(storedOutline(), shown());
  EXPECT_EQ(rememberedPaths(), std::vector<std::string>{}) << "the place is gone with its folder";
}

TEST_F(SyncPlacesTest, WithRememberingTurnedOffAReopenedDocumentGoesToTheEndOfTheRoot) {
  settings().writeConfigFile(R"({"*ConfigurationFor*": "Quorvel", "rememberFolders": false})");
  startWithPanel();
  close(d());
  EXPECT_EQ(rememberedPaths(), std::vector<std::string>{"missing"});
  host().openFile(d());
  EXPECT_EQ(shown(), (Lines{"a.txt #0", "Work #1", "  b.txt #2", "  Sub #3", "    c.txt #4",
                            "e.txt #5", "d.txt #6"}));
  EXPECT_EQ(storedOutline(), shown());
}

TEST_F(SyncPlacesTest, APlacesFileThatIsNotJsonIsKeptAsideAndIgnored) {
  expectDamagedFileKeptAside("{\"places\": [{\"path\": ");
}

TEST_F(SyncPlacesTest, APlacesFileOfTheWrongTypeIsKeptAsideAndIgnored) {
  // A place for d that would send it into "Work" if a part of the file were trusted.
  expectDamagedFileKeptAside("{\"places\": [{\"path\": \"" + jsonPath(d()) +
                             "\", \"folders\": [\"Work\"]}, {\"path\": 5}]}");
}

TEST_F(SyncPlacesTest, TheEditorsClosesAtShutdownLeaveNothingToRemember) {
  startWithPanel();
  host().shutdown();
  EXPECT_EQ(rememberedPaths(), std::vector<std::string>{"missing"});
  // The tree keeps those documents for the next start.
  const json root = stored();
  EXPECT_EQ(storedOutline(), initialTree);
  EXPECT_TRUE(root.is_object());
}

}  // namespace
}  // namespace quorvel
