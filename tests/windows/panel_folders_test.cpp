// Wrapping a file in a new folder and unwrapping a folder, through the panel's commands and
// Ctrl+Shift+N: the items, the storage file and the orders after each, and which items kept
// their handles.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "panel_folders_support.h"

namespace quorvel {
namespace {

using namespace paneltest;

const std::vector<std::string>& initialTree = foldersAtStart;

TEST_F(PanelFoldersTest, TheFixtureShowsTheStoredTree) {
  EXPECT_EQ(shown(), initialTree);
  EXPECT_EQ(storedOutline(stored()), initialTree);
}

// A wrap adds one node and an unwrap removes one, so the orders behind it shift by one: wrapping
// d.txt gives the new folder 5, d.txt 6, Empty 7 and e.txt 8. The kept lists leave out items that
// move to another parent, such as a.txt when it is wrapped, or all of Group's contents when Group
// is unwrapped.
TEST_F(PanelFoldersTest, WrapAndUnwrapRebuildOnlyTheItemsTheyChange) {
  struct Case {
    const char* name;
    const char* item;
    int command;
    std::vector<std::string> expected;
    std::vector<std::wstring> kept;  // items that must keep their handles
  };
  const Case cases[] = {
      {"wrap the first file of the root", "a.txt #0", wrapCommand,
       {"New Folder #0", "  a.txt #1", "Group #2", "  b.txt #3", "  Sub #4", "    c.txt #5",
        "  d.txt #6", "Empty #7", "e.txt #8"},
       {L"Group", L"b.txt", L"Sub", L"c.txt", L"d.txt", L"Empty", L"e.txt"}},
      {"wrap a file inside a folder", "  d.txt #5", wrapCommand,
       {"a.txt #0", "Group #1", "  b.txt #2", "  Sub #3", "    c.txt #4", "  New Folder #5",
        "    d.txt #6", "Empty #7", "e.txt #8"},
       {L"a.txt", L"Group", L"b.txt", L"Sub", L"c.txt", L"Empty", L"e.txt"}},
      {"unwrap a folder with files and a subfolder", "Group #1", unwrapCommand,
       {"a.txt #0", "b.txt #1", "Sub #2", "  c.txt #3", "d.txt #4", "Empty #5", "e.txt #6"},
       {L"a.txt", L"Empty", L"e.txt"}},
      {"unwrap a folder inside a folder", "  Sub #3", unwrapCommand,
       {"a.txt #0", "Group #1", "  b.txt #2", "  c.txt #3", "  d.txt #4", "Empty #5", "e.txt #6"},
       {L"a.txt", L"Group", L"b.txt", L"d.txt", L"Empty", L"e.txt"}},
      {"unwrap an empty folder", "Empty #6", unwrapCommand,
       {"a.txt #0", "Group #1", "  b.txt #2", "  Sub #3", "    c.txt #4", "  d.txt #5",
        "e.txt #6"},
       {L"a.txt", L"Group", L"b.txt", L"Sub", L"c.txt", L"d.txt", L"e.txt"}},
      {"wrap on a folder does nothing", "Group #1", wrapCommand, initialTree,
       {L"a.txt", L"Group", L"b.txt", L"Sub", L"c.txt", L"d.txt", L"Empty", L"e.txt"}},
      {"unwrap on a file does nothing", "e.txt #7", unwrapCommand, initialTree,
       {L"a.txt", L"Group", L"b.txt", L"Sub", L"c.txt", L"d.txt", L"Empty", L"e.txt"}},
  };
  for (const Case& step : cases) {
    SCOPED_TRACE(step.name);
    // The framework has already called SetUp once and will call TearDown once more at the end, so
    // each round tears down first and sets up again, which keeps the calls paired. The handles are
    // read after that, because they belong to the newly made tree view.
    TearDown();
    SetUp();
    const auto before = handles();
    runCommandOn(step.item, step.command);
    expectTree(step.expected, before, step.kept);
    // For the last two cases this also shows that a command on the wrong kind of item is ignored
    // silently.
    EXPECT_TRUE(dialogs().messageBoxes().empty());
    // The tree view's own moves of the selection open nothing.
    EXPECT_EQ(log().text().find("Opening file"), std::string::npos) << log().text();
  }
}

TEST_F(PanelFoldersTest, TheNewFolderIsExpandedSelectedAndStoredAsAFolder) {
  runCommandOn("  b.txt #2", wrapCommand);
  const ShownItem* folder = findShown(items(), L"New Folder");
  ASSERT_NE(folder, nullptr);
  EXPECT_TRUE(folder->expanded);
  EXPECT_EQ(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0),
            reinterpret_cast<LRESULT>(folder->item));
  // Kept in a named variable because the reference and the iterator below point into it.
  const json storage = stored();
  const json& made = storage["folderList"][0]["folderList"];
  // Searched by name, since the new folder shares Group's list with Sub and its place there is not
  // what this test is about.
  const auto found = std::find_if(made.begin(), made.end(),
                                  [](const json& f) { return f["name"] == "New Folder"; });
  ASSERT_NE(found, made.end());
  EXPECT_EQ((*found)["isExpanded"], true);
  EXPECT_EQ((*found)["path"], "");
  ASSERT_EQ((*found)["fileList"].size(), 1u);
  EXPECT_EQ((*found)["fileList"][0]["path"], toUtf8(paths["b.txt"]));
  // The editor's documents are not touched: the active one stays active.
  EXPECT_EQ(host().currentBuffer(), host().findBuffer(paths["b.txt"]));
}

TEST_F(PanelFoldersTest, UnwrapKeepsTheSubfoldersExpansionAndSelectsTheEditorsDocument) {
  selectItem(tree, itemAt("  d.txt #5"));  // the user's click makes d.txt the editor's document
  // Selecting Group opens no document, so d.txt is still the editor's current one when the
  // selected folder disappears, and the selection has to land on its item. With Group gone, d.txt
  // moves up to the root and from order 5 to 4.
  runCommandOn("Group #1", unwrapCommand);
  EXPECT_EQ(host().currentBuffer(), host().findBuffer(paths["d.txt"]));
  EXPECT_EQ(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0),
            reinterpret_cast<LRESULT>(itemAt("d.txt #4")));
  const ShownItem* sub = findShown(items(), L"Sub");
  ASSERT_NE(sub, nullptr);
  EXPECT_TRUE(sub->expanded);
  // Sub has risen to the root's list and stands ahead of Empty there.
  EXPECT_EQ(stored()["folderList"][0]["name"], "Sub");
  EXPECT_EQ(stored()["folderList"][0]["isExpanded"], true);
}

TEST_F(PanelFoldersTest, TheNewFolderTakesThePluginLanguagesName) {
  // The change comes after the plugin has loaded, so a name fixed at load time would fail here.
  host().changeNativeLanguage("turkish.xml");
  runCommandOn("e.txt #7", wrapCommand);
  EXPECT_NE(findShown(items(), L"Yeni Klas\u00f6r"), nullptr) << ::testing::PrintToString(shown());
  // Index 2 because Group and Empty come first. The storage file holds UTF-8, where the letter
  // U+00F6 is the two bytes C3 B6, while the item's text above is wide characters.
  EXPECT_EQ(stored()["folderList"][2]["name"], "Yeni Klas\xC3\xB6r");
}


// An entry saved while the user was in it, or saved by Save All from elsewhere, keeps the stored
// active flag, but only the entry of the document the editor shows takes the selection when its
// item is built anew: a move of the folder the user had closed leaves that folder closed, on
// screen as in the storage file, with the moved folder selected and the editor where it was.
struct StaleActiveCase {
  const char* name;
  std::function<void(standin::Host&, standin::BufferId a, standin::BufferId b)> steps;
};

class ActiveEntryTest : public PanelFoldersTest, public ::testing::WithParamInterface<StaleActiveCase> {};

TEST_P(ActiveEntryTest, AMovedFolderStaysClosedAndSelectedWhateverWasSavedInIt) {
  const standin::BufferId a = host().findBuffer(paths["a.txt"]);
  const standin::BufferId b = host().findBuffer(paths["b.txt"]);
  GetParam().steps(host(), a, b);
  host().pumpMessages();
  ASSERT_EQ(host().currentBuffer(), a);

  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(itemAt("Group #1")));
  host().pumpMessages();
  SetFocus(tree);
  pressKey(tree, VK_LEFT);
  ASSERT_FALSE(findShown(items(), L"Group")->expanded);
  pressKey(tree, VK_UP, false, false, true);

  EXPECT_EQ(shown(), (std::vector<std::string>{"Group #0", "  b.txt #1", "  Sub #2", "    c.txt #3",
                                               "  d.txt #4", "a.txt #5", "Empty #6", "e.txt #7"}));
  EXPECT_FALSE(findShown(items(), L"Group")->expanded);
  EXPECT_EQ(stored()["folderList"][0]["isExpanded"], false);
  EXPECT_EQ(selectedOutlineLine(tree), "Group #0");
  EXPECT_EQ(host().currentBuffer(), a);
}

INSTANTIATE_TEST_SUITE_P(
    Stale, ActiveEntryTest,
    ::testing::Values(
        StaleActiveCase{"SavedThenLeft",
                        [](standin::Host& host, standin::BufferId a, standin::BufferId b) {
                          host.activate(b, standin::mainView);
                          host.typeInto(b);
                          host.save(b);
                          host.activate(a, standin::mainView);
                        }},
        StaleActiveCase{"SavedByTheSaveOfAllFromElsewhere",
                        [](standin::Host& host, standin::BufferId, standin::BufferId b) {
                          host.typeInto(b);
                          host.saveAll();
                        }}),
    [](const ::testing::TestParamInfo<StaleActiveCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel
