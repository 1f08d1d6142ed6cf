// A folder's closed documents opened again from its menu: "Close All in Folder" followed by
// "Reopen Closed Documents" gives back the same tree, order and expanded states, with the
// editor's tabs in tree order and the keyboard in the tree; the entry is disabled while the
// folder has nothing to reopen; a subfolder reopens only its own; files that are gone are named
// once in one message and forgotten.
#include <gtest/gtest.h>

#include <cstring>

#include "drag.h"
#include "menu_capture.h"
#include "sync_test_support.h"

namespace quorvel {
namespace {

using namespace synctest;
using menutest::describeMenu;
using menutest::MenuCapture;
using Lines = std::vector<std::string>;

constexpr int closeAllCommand = 40107;
constexpr int reopenCommand = 40130;
constexpr int editorClose = 41003;

const char* const reopenOff = "Reopen Closed Documents [40130] (off)";
const char* const reopenOn = "Reopen Closed Documents [40130]";

class PanelReopenTest : public SyncScenario {
 protected:
  // a #0, Work #1 (open) [b #2, Sub #3 (open) [c #4, d #5], Shut #6 (closed) [x #7], e #8],
  // Other #9 [g #10], f #11; all open in the main view in that order.
  void SetUp() override {
    SyncScenario::SetUp();
    for (const char* name : {"a", "b", "c", "d", "x", "e", "g", "f"}) {
      paths[name] = settings().createDocument(std::wstring(name, name + 1) + L".txt");
    }
    const auto file = [this](const char* name, int order) { return storedFile(paths[name], order); };
    const json sub = storedFolder("Sub", 3, json::array({file("c", 4), file("d", 5)}), json::array(), true);
    const json shut = storedFolder("Shut", 6, json::array({file("x", 7)}), json::array(), false);
    const json work = storedFolder("Work", 1, json::array({file("b", 2), file("e", 8)}),
                                   json::array({sub, shut}), true);
    const json other = storedFolder("Other", 9, json::array({file("g", 10)}), json::array(), false);
    settings().writeStorageFile(
        storedRoot(json::array({file("a", 0), file("f", 11)}), json::array({work, other})).dump());
    std::vector<standin::SessionDocument> session;
    for (const char* name : {"a", "b", "c", "d", "x", "e", "g", "f"}) {
      session.push_back({paths[name]});
      host().addDocument(paths[name], mainView);
    }
    settings().writeSessionFile(sessionXml(session));
    // The editor's close acts on its current document, as File > Close does.
    host().setMenuCommandHandler([this](WPARAM, int command) -> LRESULT {
      if (command == editorClose) host().close(host().currentBuffer(), host().currentView());
      return TRUE;
    });
    loadPlugin();
    showPanel();
  }

  // Each item as its outline line with "+" when it shows expanded.
  Lines shownWithStates() {
    Lines lines;
    for (const ShownItem& shown : items()) {
      lines.push_back(outline({shown}).front() + (shown.expanded ? " +" : ""));
    }
    return lines;
  }
  // The stored folders' expanded states, in the order of the outline.
  Lines storedStates() {
    Lines lines;
    collectStates(stored(), lines);
    return lines;
  }
  static void collectStates(const json& folder, Lines& lines) {
    for (const json& sub : folder["folderList"]) {
      lines.push_back(sub["name"].get<std::string>() + (sub["isExpanded"].get<bool>() ? " +" : " -"));
      collectStates(sub, lines);
    }
  }

  HTREEITEM itemOf(const std::wstring& text) { return item(text).item; }
  // The folder's menu opened by a right click on its label; chosen: that entry is clicked.
  Lines folderMenu(const std::wstring& folder, std::optional<int> chosen = std::nullopt) {
    MenuCapture menu(host().panel(), chosen);
    RECT label{};
    const HTREEITEM target = itemOf(folder);
    std::memcpy(&label, &target, sizeof(target));
    SendMessageW(tree(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label));
    POINT screen{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
    const LPARAM at = MAKELPARAM(screen.x, screen.y);
    ClientToScreen(tree(), &screen);
    SetCursorPos(screen.x, screen.y);
    PostMessageW(tree(), WM_RBUTTONUP, 0, at);
    SendMessageW(tree(), WM_RBUTTONDOWN, MK_RBUTTON, at);
    host().pumpMessages();
    return menu.shown() ? describeMenu(menu.items()) : Lines{"(no menu)"};
  }
  // The entry of that menu line, "-" when the menu has no such entry.
  static std::string reopenLine(const Lines& menu) {
    for (const std::string& line : menu) {
      if (line.find("[40130]") != std::string::npos) return line;
    }
    return "-";
  }
  void closeAllIn(const std::wstring& folder) {
    SendMessageW(tree(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(itemOf(folder)));
    host().pumpMessages();
    SendMessageW(host().panel(), WM_COMMAND, MAKEWPARAM(closeAllCommand, 0), 0);
    host().pumpMessages();
  }
  // The paths of the main view's tabs, in tab order.
  std::vector<std::wstring> tabPaths() {
    std::vector<std::wstring> open;
    for (BufferId buffer : host().tabs(mainView)) open.push_back(host().document(buffer)->path);
    return open;
  }
  std::wstring placesFile() { return settings().pluginsConfigDir() + L"\\Quorvel\\Coffers-places.json"; }

  std::map<std::string, std::wstring> paths;
};

const Lines initialTree = {"a.txt #0",        "Work #1 +",      "  b.txt #2",  "  Sub #3 +",
                           "    c.txt #4",    "    d.txt #5",   "  Shut #6",   "    x.txt #7",
                           "  e.txt #8",      "Other #9",       "  g.txt #10", "f.txt #11"};
const Lines initialStates = {"Work +", "Sub +", "Shut -", "Other -"};

TEST_F(PanelReopenTest, CloseAllInFolderThenReopenGivesBackTheTreeOrderAndExpandedStates) {
  ASSERT_EQ(shownWithStates(), initialTree);
  EXPECT_EQ(reopenLine(folderMenu(L"Work")), reopenOff) << "nothing closed from it yet";

  closeAllIn(L"Work");
  ASSERT_EQ(shown(), (Lines{"a.txt #0", "Work #1", "  Sub #2", "  Shut #3", "Other #4", "  g.txt #5",
                            "f.txt #6"}));
  for (const char* name : {"b", "c", "d", "x", "e"}) EXPECT_EQ(host().findBuffer(paths[name]), 0u) << name;
  EXPECT_EQ(reopenLine(folderMenu(L"Work")), reopenOn);
  EXPECT_EQ(reopenLine(folderMenu(L"Sub")), reopenOn);
  EXPECT_EQ(reopenLine(folderMenu(L"Other")), reopenOff) << "nothing was closed from it";

  // The user works on in the editor, then reopens Work's documents from its menu.
  host().activate(host().findBuffer(paths["f"]), mainView);
  host().pumpMessages();
  folderMenu(L"Work", reopenCommand);
  EXPECT_EQ(shownWithStates(), initialTree);
  EXPECT_EQ(storedOutline(), shown());
  EXPECT_EQ(storedStates(), initialStates);
  EXPECT_EQ(tabPaths(), (std::vector<std::wstring>{paths["a"], paths["g"], paths["f"], paths["b"],
                                                   paths["c"], paths["d"], paths["x"], paths["e"]}))
      << "opened in tree order";
  EXPECT_EQ(selectedText(), L"Work");
  EXPECT_EQ(GetFocus(), tree()) << "the user goes on in the tree";
  EXPECT_TRUE(dialogs().messageBoxes().empty());
  EXPECT_EQ(reopenLine(folderMenu(L"Work")), reopenOff) << "each place is used once";
  const json places = readJson(settings().readFile(placesFile()));
  EXPECT_EQ(places["places"], json::array());
}

TEST_F(PanelReopenTest, ASubfolderReopensOnlyWhatWasClosedFromIt) {
  closeAllIn(L"Work");
  folderMenu(L"Sub", reopenCommand);
  EXPECT_EQ(shown(), (Lines{"a.txt #0", "Work #1", "  Sub #2", "    c.txt #3", "    d.txt #4", "  Shut #5",
                            "Other #6", "  g.txt #7", "f.txt #8"}));
  EXPECT_EQ(reopenLine(folderMenu(L"Sub")), reopenOff);
  EXPECT_EQ(reopenLine(folderMenu(L"Work")), reopenOn) << "b, x and e are still to come";
  folderMenu(L"Work", reopenCommand);
  EXPECT_EQ(shownWithStates(), initialTree);
  EXPECT_EQ(storedOutline(), shown());
}

TEST_F(PanelReopenTest, FilesThatAreGoneAreNamedOnceInOneMessageAndForgotten) {
  closeAllIn(L"Work");
  ASSERT_TRUE(DeleteFileW(paths["c"].c_str()));
  ASSERT_TRUE(DeleteFileW(paths["e"].c_str()));
  dialogs().answerMessageBox(IDOK);
  folderMenu(L"Work", reopenCommand);
  EXPECT_EQ(shown(), (Lines{"a.txt #0", "Work #1", "  b.txt #2", "  Sub #3", "    d.txt #4", "  Shut #5",
                            "    x.txt #6", "Other #7", "  g.txt #8", "f.txt #9"}));
  EXPECT_EQ(storedOutline(), shown());
  ASSERT_EQ(dialogs().messageBoxes().size(), 1u);
  const standin::MessageBoxRecord& box = dialogs().messageBoxes().front();
  EXPECT_EQ(box.text, L"These documents were not opened again: their files no longer exist.\n\n" +
                          paths["c"] + L"\n" + paths["e"])
      << "in the order they were closed";
  EXPECT_EQ(box.icon, static_cast<UINT>(MB_ICONWARNING));
  for (const char* gone : {"c", "e"}) {
    EXPECT_EQ(host().findBuffer(paths[gone]), 0u) << gone;
  }
  for (const auto& request : host().pathRequests()) {
    EXPECT_NE(request.path, paths["c"]) << "a file that is gone is not asked for";
  }
  EXPECT_EQ(reopenLine(folderMenu(L"Work")), reopenOff) << "the files that are gone are forgotten";
}

// The editor refuses the opens (another program holds the files): nothing changes in the tree,
// the documents are named once in one message, and their places wait for a later try, which
// gives the folder back whole.
TEST_F(PanelReopenTest, DocumentsTheEditorWillNotOpenAreNamedOnceAndKeepTheirPlaces) {
  closeAllIn(L"Work");
  const Lines closed = shown();
  const std::string placesBefore = settings().readFile(placesFile());
  host().setOpenRequestsPerformed(false);
  dialogs().answerMessageBox(IDOK);
  folderMenu(L"Work", reopenCommand);
  EXPECT_EQ(shown(), closed);
  EXPECT_EQ(storedOutline(), closed);
  ASSERT_EQ(dialogs().messageBoxes().size(), 1u);
  const standin::MessageBoxRecord& box = dialogs().messageBoxes().front();
  EXPECT_EQ(box.text, L"The editor could not open these documents; they are still remembered for this folder:\n\n" +
                          paths["b"] + L"\n" + paths["c"] + L"\n" + paths["d"] + L"\n" + paths["x"] +
                          L"\n" + paths["e"])
      << "in tree order";
  EXPECT_EQ(box.icon, static_cast<UINT>(MB_ICONWARNING));
  EXPECT_EQ(settings().readFile(placesFile()), placesBefore);
  EXPECT_EQ(reopenLine(folderMenu(L"Work")), reopenOn);

  host().setOpenRequestsPerformed(true);
  folderMenu(L"Work", reopenCommand);
  EXPECT_EQ(shownWithStates(), initialTree);
  EXPECT_EQ(storedOutline(), shown());
  EXPECT_EQ(dialogs().messageBoxes().size(), 1u) << "the second try tells nothing";
}

TEST_F(PanelReopenTest, TheClosedDocumentsFollowTheirFolderRenamedAndMovedAndGoWithItWhenUnwrapped) {
  closeAllIn(L"Work");
  // Sub renamed through its menu's dialog, then dragged into Other.
  dialogs().handleDialog([](HWND dialog) -> std::optional<INT_PTR> {
    standin::setControlText(dialog, 1024, L"Notes");
    standin::clickButton(dialog, IDOK);
    return std::nullopt;
  });
  folderMenu(L"Sub", 40103);
  ASSERT_NE(itemOf(L"Notes"), nullptr) << "not renamed";
  ASSERT_TRUE(standin::pressAndStartDrag(tree(), itemOf(L"Notes")));
  standin::moveOnto(tree(), itemOf(L"Other"), standin::Spot::middle);
  standin::release(tree());
  host().pumpMessages();
  ASSERT_EQ(shown(), (Lines{"a.txt #0", "Work #1", "  Shut #2", "Other #3", "  g.txt #4", "  Notes #5",
                            "f.txt #6"}));
  EXPECT_EQ(reopenLine(folderMenu(L"Other")), reopenOn) << "Notes took c and d along";
  folderMenu(L"Notes", reopenCommand);
  EXPECT_EQ(shown(), (Lines{"a.txt #0", "Work #1", "  Shut #2", "Other #3", "  g.txt #4", "  Notes #5",
                            "    c.txt #6", "    d.txt #7", "f.txt #8"}));

  // Shut unwrapped: x, closed from it, is forgotten once the tree is written; b and e stay Work's.
  folderMenu(L"Shut", 40104);
  (void)storedText();  // the tree written now, as the panel's timer writes it a moment later
  const json places = readJson(settings().readFile(placesFile()));
  std::vector<std::string> remembered;
  for (const json& place : places["places"]) remembered.push_back(place["path"].get<std::string>());
  EXPECT_EQ(remembered, (std::vector<std::string>{toUtf8(paths["e"]), toUtf8(paths["b"])}));
  folderMenu(L"Work", reopenCommand);
  EXPECT_EQ(shown(), (Lines{"a.txt #0", "Work #1", "  b.txt #2", "  e.txt #3", "Other #4", "  g.txt #5",
                            "  Notes #6", "    c.txt #7", "    d.txt #8", "f.txt #9"}));
  EXPECT_EQ(storedOutline(), shown());
}

TEST_F(PanelReopenTest, APlacesFileOfAnEarlierRunIsUsedAndThePlacesOfFoldersThatAreGoneAreDropped) {
  ASSERT_TRUE(host().exit());
  // The last run closed c and d from Sub and x from a folder it then removed; the places file is
  // as the plugin has always written it.
  const auto file = [this](const char* name, int order) { return storedFile(paths[name], order); };
  const json work = storedFolder("Work", 1, json::array({file("b", 2), file("e", 5)}),
                                 json::array({storedFolder("Sub", 3, json::array(), json::array(), true),
                                              storedFolder("Shut", 4, json::array(), json::array(), false)}),
                                 true);
  settings().writeStorageFile(
      storedRoot(json::array({file("a", 0), file("f", 8)}),
                 json::array({work, storedFolder("Other", 6, json::array({file("g", 7)}), json::array(), false)}))
          .dump());
  json earlier = {{"places", json::array()}};
  earlier["places"].push_back({{"path", toUtf8(paths["x"])}, {"folders", json::array({"Gone"})}});
  earlier["places"].push_back(
      {{"path", toUtf8(paths["d"])}, {"folders", json::array({"Work", "Sub"})}, {"after", "c.txt"}});
  earlier["places"].push_back({{"path", toUtf8(paths["c"])}, {"folders", json::array({"Work", "Sub"})}});
  settings().writeFile(placesFile(), earlier.dump(4));
  std::vector<standin::SessionDocument> session;
  for (const char* name : {"a", "b", "e", "g", "f"}) {
    session.push_back({paths[name]});
    host().addDocument(paths[name], mainView);
  }
  settings().writeSessionFile(sessionXml(session));
  loadPlugin();
  showPanel();

  const json read = readJson(settings().readFile(placesFile()));
  ASSERT_EQ(read["places"].size(), 2u) << read.dump();
  EXPECT_EQ(read["places"][0]["path"], toUtf8(paths["d"])) << "x's folder is gone: x is forgotten";
  EXPECT_EQ(read["places"][1]["path"], toUtf8(paths["c"]));
  EXPECT_EQ(reopenLine(folderMenu(L"Other")), reopenOff);
  folderMenu(L"Work", reopenCommand);
  EXPECT_EQ(shown(), (Lines{"a.txt #0", "Work #1", "  b.txt #2", "  Sub #3", "    c.txt #4", "    d.txt #5",
                            "  Shut #6", "  e.txt #7", "Other #8", "  g.txt #9", "f.txt #10"}));
  EXPECT_EQ(storedOutline(), shown());
  EXPECT_EQ(host().findBuffer(paths["x"]), 0u);
}

}  // namespace
}  // namespace quorvel
