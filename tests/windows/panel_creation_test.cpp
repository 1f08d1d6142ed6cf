// The first showing of the panel: what a user finds in it after the tree was loaded, merged with
// the editor's session, checked and saved; and the panel hidden and shown again.
#include <gtest/gtest.h>

#include "panel_test_support.h"

namespace quorvel {
namespace {

using namespace paneltest;
using standin::mainView;

// The first run of this command creates and docks the panel; later runs hide and show it in turn.
constexpr int panelCommand = 0;

class PanelCreationTest : public standin::StandinTest {
 protected:
  json storedTree() { return readJson(storedText()); }
};

// The language file and its name are in place before the plugin loads, so the localised title has
// to be there at the first registration. With neither a stored tree nor a session file written,
// the single entry comes from the editor's open tab.
TEST_F(PanelCreationTest, FirstShowWithNothingStoredListsTheEditorsOnlyTabUnderTheLocalisedTitle) {
  host().setNativeLanguageFileName("german.xml");
  settings().writePluginLanguageFile(
      L"german.xml",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Language><Menu>"
      "<Item id=\"IDM_PLUGIN_TITLE\" text=\"Eigener Baum\"/></Menu></Language>");
  loadPlugin();
  // Loading alone makes no panel, so what is checked below is the work of the first command.
  ASSERT_EQ(host().panel(), nullptr);

  host().runCommand(panelCommand);

  ASSERT_EQ(host().dockingRegistrations().size(), 1u);
  const standin::DockingRegistration& docking = host().dockingRegistrations().front();
  EXPECT_EQ(docking.name, L"Eigener Baum");
  EXPECT_EQ(docking.moduleName, L"Quorvel.dll");
  EXPECT_EQ(docking.record.dlgID, 0);
  EXPECT_EQ(docking.record.uMask, 1u);
  // The tab shows the folder icon: LoadIconW hands out one shared handle per icon resource,
  // which the editor's DestroyIcon leaves alone; the tab shows the editor's own copy.
  EXPECT_EQ(docking.pluginIcon, LoadIconW(host().module(), MAKEINTRESOURCEW(140)));
  // GetIconInfo succeeds only for a live icon, which shows that the tab's handle is still valid.
  // It also creates two bitmaps that belong to the caller, hence the two deletions.
  ICONINFO copy{};
  ASSERT_TRUE(GetIconInfo(docking.record.hIconTab, &copy));
  DeleteObject(copy.hbmColor);
  DeleteObject(copy.hbmMask);
  EXPECT_NE(docking.record.hIconTab, docking.pluginIcon);
  EXPECT_EQ(docking.addInfo, L"");
  EXPECT_TRUE(host().panelVisible());

  HWND tree = treeOf(host());
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 1);  // the editor's one tab, "new 1"
  EXPECT_EQ(SendMessageW(tree, TVM_GETITEMHEIGHT, 0, 0), 20);
  // Buttons, lines at the root, the selection always shown, the entries' tooltips asked of the
  // panel, full-row selection, no horizontal scrolling.
  EXPECT_EQ(GetWindowLongW(tree, GWL_STYLE) & 0xFFFF, 0x9825);
  // One list of the eight 16 x 16 icons serves as the normal and the state images.
  const auto imageList = [tree](WPARAM which) {
    return reinterpret_cast<HIMAGELIST>(SendMessageW(tree, TVM_GETIMAGELIST, which, 0));
  };
  const HIMAGELIST images = imageList(TVSIL_NORMAL);
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(imageList(TVSIL_STATE), images);
  EXPECT_EQ(ImageList_GetImageCount(images), 8);
  int iconWidth = 0;
  int iconHeight = 0;
  ASSERT_TRUE(ImageList_GetIconSize(images, &iconWidth, &iconHeight));
  EXPECT_EQ(iconWidth, 16);
  EXPECT_EQ(iconHeight, 16);

  // The first save writes the editor's one document over the missing file.
  const json stored = storedTree();
  ASSERT_TRUE(stored.is_object());
  ASSERT_EQ(stored["fileList"].size(), 1u);
  EXPECT_EQ(stored["fileList"][0]["path"], "new 1");
  EXPECT_TRUE(stored["folderList"].empty());

  // The request may stand anywhere among those recorded, so the loop collects a match on flags and
  // window instead of relying on a position.
  bool themedAtCreation = false;
  for (const standin::ThemeRequest& request : host().themeRequests()) {
    themedAtCreation |= request.flags == 11 && request.window == host().panel();
  }
  EXPECT_TRUE(themedAtCreation);
  EXPECT_TRUE(log().contains(standin::LogCapture::logLine("Finished checking rootCoffer JSON: [false]")));
  EXPECT_TRUE(log().contains(standin::LogCapture::logLine("Tree Panel Created")));
}

// Orders are counted across all levels, not per folder: a.txt 0, Work 1, b.txt 2, Deep 3, c.txt 4,
// d.txt 5. The file and folder arrays are stored separately, so only these numbers put Work
// between a.txt and d.txt. A new session document takes the highest order plus one, here 5 + 1 =
// 6, and goes to the root.
TEST_F(PanelCreationTest, FirstShowMergesTheSessionAndShowsEveryNodeInGlobalOrder) {
  const std::wstring a = settings().createDocument(L"a.txt");
  const std::wstring b = settings().createDocument(L"work\\b.txt");
  const std::wstring c = settings().createDocument(L"work\\deep\\c.txt");
  const std::wstring d = settings().createDocument(L"d.txt");
  const std::wstring e = settings().createDocument(L"e.txt");
  settings().writeStorageFile(
      storedRoot(json::array({storedFile(a, 0), storedFile(d, 5)}),
                 json::array({storedFolder("Work", 1, json::array({storedFile(b, 2)}),
                                           json::array({storedFolder("Deep", 3,
                                                                     json::array({storedFile(c, 4)}))}),
                                           true)}))
          .dump());
  // e.txt is new in the session.
  settings().writeSessionFile(sessionXml({{a}, {b}, {c}, {d}, {e}}));
  // The stored tree, the session file and the editor's open tabs all use the same path strings.
  // Four of the five documents are known to all three and must still appear once each in the
  // outline.
  for (const std::wstring& path : {a, b, c, d, e}) host().addDocument(path, mainView);
  loadPlugin();

  host().runCommand(panelCommand);

  const std::vector<ShownItem> items = shownItems(treeOf(host()));
  EXPECT_EQ(outline(items), (std::vector<std::string>{"a.txt #0", "Work #1", "  b.txt #2",
                                                      "  Deep #3", "    c.txt #4", "d.txt #5",
                                                      "e.txt #6"}));
  // Saved as merged: e.txt appended with the next order.
  const json stored = storedTree();
  ASSERT_TRUE(stored.is_object());
  ASSERT_EQ(stored["fileList"].size(), 3u);
  // Index 2 is the third root file, after a.txt and d.txt; the documents inside Work and Deep are
  // not counted in this array.
  EXPECT_EQ(stored["fileList"][2]["name"], "e.txt");
  EXPECT_EQ(stored["fileList"][2]["order"], 6);
  EXPECT_EQ(stored["folderList"][0]["isExpanded"], true);
  EXPECT_EQ(stored["folderList"][0]["folderList"][0]["fileList"][0]["order"], 4);
  EXPECT_TRUE(log().contains(standin::LogCapture::logLine("Finished checking rootCoffer JSON: [false]")));
  // Orders without a gap open no report, unlike the stored tree in the next test.
  EXPECT_TRUE(dialogs().dialogs().empty());
}

// The stored orders 0, 1, 3 lack a 2. The repair closes the gap by moving c.txt from 3 to 2, keeps
// the sequence of the files, and is written back to the storage file.
TEST_F(PanelCreationTest, StoredTreeWithAGapOpensTheReportThenShowsTheRepairedOrders) {
  const std::wstring a = settings().createDocument(L"a.txt");
  const std::wstring b = settings().createDocument(L"b.txt");
  const std::wstring c = settings().createDocument(L"c.txt");
  settings().writeStorageFile(
      storedRoot(json::array({storedFile(a, 0), storedFile(b, 1), storedFile(c, 3)})).dump());
  settings().writeSessionFile(sessionXml({{a}, {b}, {c}}));
  for (const std::wstring& path : {a, b, c}) host().addDocument(path, mainView);
  bool treeEmptyWhileReportOpen = false;
  // The handler runs inside runCommand, while the report is open, so it can see the tree at a
  // moment the test body cannot. The flag starts as false, so the later expectation also fails if
  // the handler was never called.
  dialogs().handleDialog([&](HWND) -> std::optional<INT_PTR> {
    HWND tree = treeOf(host());
    treeEmptyWhileReportOpen = tree == nullptr || SendMessageW(tree, TVM_GETCOUNT, 0, 0) == 0;
    return 1;  // Close
  });
  loadPlugin();

  host().runCommand(panelCommand);

  ASSERT_EQ(dialogs().dialogs().size(), 1u);
  EXPECT_TRUE(treeEmptyWhileReportOpen);
  EXPECT_TRUE(log().contains(standin::LogCapture::logLine("checkRootCofferJSON: Gaps in orders")));
  EXPECT_EQ(outline(shownItems(treeOf(host()))),
            (std::vector<std::string>{"a.txt #0", "b.txt #1", "c.txt #2"}));
  const json stored = storedTree();
  ASSERT_TRUE(stored.is_object());
  EXPECT_EQ(stored["fileList"][2]["order"], 2);
  // The report delays the showing but does not lead to a second docking.
  EXPECT_EQ(host().dockingRegistrations().size(), 1u);
}

TEST_F(PanelCreationTest, StorageFolderThatCannotBeMadeIsReportedAndTheEditorGoesOn) {
  // A file where the folder should be.
  settings().writeFile(settings().pluginsConfigDir() + L"\\Quorvel", "not a folder");
  // One answer is queued for each of the two tries below, since each try shows one box.
  dialogs().answerMessageBox(IDOK);
  dialogs().answerMessageBox(IDOK);
  loadPlugin();

  host().runCommand(panelCommand);

  ASSERT_EQ(dialogs().messageBoxes().size(), 1u);
  const standin::MessageBoxRecord& box = dialogs().messageBoxes().front();
  EXPECT_NE(box.text.find(settings().pluginsConfigDir() + L"\\Quorvel"), std::wstring::npos);
  EXPECT_EQ(box.icon, static_cast<UINT>(MB_ICONERROR));
  EXPECT_EQ(box.owner, host().window());
  // The failure comes before the docking: the editor has no registration, and the creation line is
  // missing from the log.
  EXPECT_TRUE(host().dockingRegistrations().empty());
  EXPECT_FALSE(log().contains(standin::LogCapture::logLine("Tree Panel Created")));

  // The next try starts afresh and says so again, instead of showing a panel nobody docked.
  host().runCommand(panelCommand);
  EXPECT_EQ(dialogs().messageBoxes().size(), 2u);
  EXPECT_TRUE(host().dockingRegistrations().empty());
}

TEST_F(PanelCreationTest, HidingAndShowingFollowsTheCommandAndRecordsTheTabSetting) {
  loadPlugin();
  host().runCommand(panelCommand);
  ASSERT_TRUE(host().panelVisible());
  // Drops the calls made while the panel was created, so the recorded sequence starts with the
  // first hide. The registration itself stays on record, as the count of one further down shows.
  host().clearRecords();

  host().runCommand(panelCommand);
  EXPECT_FALSE(host().panelVisible());
  host().runCommand(panelCommand);
  EXPECT_TRUE(host().panelVisible());
  host().runCommand(panelCommand);
  host().runCommand(panelCommand);

  std::vector<UINT> calls;
  for (const standin::DockingCall& call : host().dockingCalls()) {
    EXPECT_EQ(call.window, host().panel());
    calls.push_back(call.message);
  }
  // Four runs from the visible state give hide, show, hide, show, each sent for the same panel
  // window.
  EXPECT_EQ(calls, (std::vector<UINT>{npp::NPPM_DMMHIDE, npp::NPPM_DMMSHOW, npp::NPPM_DMMHIDE,
                                      npp::NPPM_DMMSHOW}));
  EXPECT_EQ(log().count(standin::LogCapture::logLine("Tree Panel Hide")), 2u);
  EXPECT_EQ(log().count(standin::LogCapture::logLine("Tree Panel Show")), 2u);
  EXPECT_EQ(host().dockingRegistrations().size(), 1u);

  // Hidden at the end of the session: the setting goes to the configuration file as false.
  host().runCommand(panelCommand);
  host().shutdown();
  const json config = readJson(settings().readFile(settings().configFile()));
  ASSERT_TRUE(config.is_object());
  EXPECT_EQ(config["QuorvelTabSelected"], false);
}

// The tree holds 82 rows: the files at 0 to 79, the folder at 80 and inside.txt at 81. In the
// session inside.txt has index 80, because folders are not counted there, while its stored order
// is 81. That is why sessionXml is given 80 as the active document.
TEST_F(PanelCreationTest, TheActiveDocumentIsSelectedAndScrolledIntoView) {
  // Eighty documents, then a collapsed folder holding the active one.
  std::vector<SessionDocument> session;
  json files = json::array();
  for (int i = 0; i < 80; ++i) {
    const std::wstring path = settings().createDocument(L"doc " + std::to_wstring(i) + L".txt");
    session.push_back({path});
    files.push_back(storedFile(path, i));
    host().addDocument(path, mainView);
  }
  const std::wstring inside = settings().createDocument(L"inside.txt");
  session.push_back({inside});
  host().addDocument(inside, mainView);
  settings().writeStorageFile(
      storedRoot(files, json::array({storedFolder("Later", 80, json::array({storedFile(inside, 81)}))}))
          .dump());
  settings().writeSessionFile(sessionXml(session, {}, 0, 80));
  loadPlugin();

  host().runCommand(panelCommand);

  HWND tree = treeOf(host());
  const std::vector<ShownItem> items = shownItems(tree);
  ASSERT_EQ(items.size(), 82u);
  ASSERT_EQ(items[81].text, L"inside.txt");
  HTREEITEM active = items[81].item;
  EXPECT_EQ(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0), reinterpret_cast<LRESULT>(active));
  // The folder was stored collapsed, so it is the selection of the document inside it that opened
  // it.
  EXPECT_TRUE(items[80].expanded);
  RECT row{};
  // TVM_GETITEMRECT expects the item's handle in the first bytes of the rectangle that it then
  // fills. The copy puts it there without a pointer cast.
  std::memcpy(&row, &active, sizeof(active));
  // The message fails for an item below a collapsed folder, but succeeds for one that is merely
  // scrolled out of sight. The comparison with the client area is therefore needed as well.
  ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&row)));
  RECT client{};
  GetClientRect(tree, &client);
  EXPECT_GE(row.top, client.top);
  EXPECT_LE(row.bottom, client.bottom);
}

TEST_F(PanelCreationTest, NextAndPreviousTabCommandsReachingTheTreeAreLoggedAndSwallowed) {
  loadPlugin();
  host().runCommand(panelCommand);
  HWND tree = treeOf(host());
  // Both records are emptied after the panel is up, so the exact comparison of the log below sees
  // only what the three messages caused.
  log().clear();
  host().clearRecords();

  EXPECT_EQ(SendMessageW(tree, WM_COMMAND, npp::IDM_VIEW_TAB_NEXT, 0), 0);
  EXPECT_EQ(SendMessageW(tree, WM_COMMAND, npp::IDM_VIEW_TAB_PREV, 0), 0);
  // The id just past the pair, 44097, is the counter-example: the log must hold lines for 44095
  // and 44096 and none for this one.
  SendMessageW(tree, WM_COMMAND, npp::IDM_VIEW_TAB_PREV + 1, 0);

  EXPECT_EQ(log().outputs(),
            (std::vector<std::string>{standin::LogCapture::logLine("Keyboard Shortcut: [44095]"),
                                      standin::LogCapture::logLine("Keyboard Shortcut: [44096]")}));
  // Swallowed means that the tree does not ask the editor to switch documents either.
  EXPECT_EQ(host().countHostCalls(npp::NPPM_ACTIVATEDOC), 0u);
}

// The name becomes the last part of the test's name, so it may hold only letters, digits and
// underscores. It tells what the click does, the opposite of the stored state: Expand starts from
// a collapsed folder.
struct ExpansionCase {
  const char* name;
  bool storedExpanded;
};

class PanelExpansionTest : public standin::StandinTest,
                           public ::testing::WithParamInterface<ExpansionCase> {};

TEST_P(PanelExpansionTest, FolderShowsItsStoredStateAndTheUsersChangeIsKept) {
  const ExpansionCase& c = GetParam();
  const std::wstring inside = settings().createDocument(L"inside.txt");
  const std::wstring top = settings().createDocument(L"top.txt");
  settings().writeStorageFile(
      storedRoot(json::array({storedFile(top, 2)}),
                 json::array({storedFolder("Notes", 0, json::array({storedFile(inside, 1)}),
                                           json::array(), c.storedExpanded)}))
          .dump());
  // top.txt is the active document, so no selection opens the folder.
  settings().writeSessionFile(sessionXml({{inside}, {top}}, {}, 0, 1));
  host().addDocument(inside, mainView);
  host().addDocument(top, mainView);
  loadPlugin();
  host().runCommand(panelCommand);
  HWND tree = treeOf(host());
  const std::vector<ShownItem> items = shownItems(tree);
  // Three items are expected in both cases, so the children of a collapsed folder are listed too.
  // By order they are Notes 0, inside.txt 1 and top.txt 2, which puts the folder at index 0.
  ASSERT_EQ(items.size(), 3u);
  ASSERT_EQ(items[0].text, L"Notes");
  EXPECT_EQ(items[0].expanded, c.storedExpanded);

  ASSERT_TRUE(clickExpandButton(tree, items[0].item));
  const bool expanded = !c.storedExpanded;
  // The item is read again through its handle, because the list taken before the click still holds
  // the old state.
  EXPECT_EQ(readShownItem(tree, items[0].item, 0).expanded, expanded);
  host().shutdown();  // the last save of the session stores the state
  const json stored = readJson(storedText());
  ASSERT_TRUE(stored.is_object());
  EXPECT_EQ(stored["folderList"][0]["isExpanded"], expanded);
}

// The two cases cover both directions, so a state that is stuck at one value, on screen or in the
// file, fails at least one of them.
INSTANTIATE_TEST_SUITE_P(Panel, PanelExpansionTest,
                         ::testing::Values(ExpansionCase{"Expand", false},
                                           ExpansionCase{"Collapse", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel
