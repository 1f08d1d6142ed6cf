// The stand-in's saving, renaming, reloading and read-only changes, its start-up and its
// shutdown, against the editor's own order; rendered as in standin_order_test.cpp.
#include "standin_order_support.h"

namespace quorvel::standin::ordertest {
namespace {

using namespace npp;
using Lines = std::vector<std::string>;

void dirtyB(OrderFixture& t) {  // main [a b], b active and typed into
  t.open(L"a");
  t.open(L"b");
  t.host().typeInto(t.id(L"b"));
}

// Each row holds a name, a setup, the action, the lines expected from the action alone and an
// optional last check, null where the lines say enough. The lines the setup causes are not part of
// the expectation.
const Row saveRows[] = {
    {"save the shown document", dirtyB, [](OrderFixture& t) { t.host().save(t.id(L"b")); },
     {"BS b b.txt", "SPR main", "SPR scratch", "SAVED b b.txt"},
     [](OrderFixture& t) { EXPECT_TRUE(t.host().document(t.id(L"b"))->atSavePoint); }},
    {"save a document shown in both views",
     [](OrderFixture& t) {
       dirtyB(t);
       // With b in a tab of each view, its save point is told for main, for second and then for
       // the hidden scratch window.
       t.host().cloneToOtherView(t.id(L"b"), mainView);
     },
     [](OrderFixture& t) { t.host().save(t.id(L"b")); },
     {"BS b b.txt", "SPR main", "SPR second", "SPR scratch", "SAVED b b.txt"}, nullptr},
    {"save a background document: only the hidden window's save point",
     [](OrderFixture& t) {
       dirtyB(t);
       // Brings a to the front, which leaves b dirty but shown nowhere; that is why no SPR main
       // line is expected.
       t.host().clickTab(mainView, 0);
     },
     [](OrderFixture& t) { t.host().save(t.id(L"b")); },
     {"BS b b.txt", "SPR scratch", "SAVED b b.txt"}, nullptr},
    {"a failed write still ends with FILESAVED", dirtyB,
     [](OrderFixture& t) { t.host().save(t.id(L"b"), true); }, {"BS b b.txt", "SAVED b b.txt"},
     [](OrderFixture& t) { EXPECT_FALSE(t.host().document(t.id(L"b"))->atSavePoint); }},
    {"save of a clean or a read-only document does nothing",
     [](OrderFixture& t) {
       dirtyB(t);
       t.host().setReadOnly(t.id(L"b"), true);
     },
     [](OrderFixture& t) {
       // One row covers both refusals: a was never typed into, and b is dirty but read-only.
       t.host().save(t.id(L"a"));
       t.host().save(t.id(L"b"));
     },
     {}, nullptr},
    {"save as: the old path before, the new one after, no rename", dirtyB,
     [](OrderFixture& t) { EXPECT_TRUE(t.host().saveAs(t.id(L"b"), t.path(L"x"))); },
     {"BS b b.txt", "SPR main", "SPR scratch", "SAVED b x.txt"},
     [](OrderFixture& t) { EXPECT_EQ(t.host().findBuffer(t.path(L"x")), t.host().currentBuffer()); }},
    {"save as onto a file open in another tab activates that tab", dirtyB,
     [](OrderFixture& t) { EXPECT_FALSE(t.host().saveAs(t.id(L"b"), t.path(L"a"))); },
     {"BA a cur=m"}, nullptr},
    {"save all: the dirty tabs of the visible views, main first, nothing activated",
     [](OrderFixture& t) {
       twoByTwo(t);
       t.host().typeInto(t.id(L"a"));  // a background buffer: nobody sees it
       // Typed into before b, yet saved after it: the order follows the views and their tabs, not
       // the typing. Since a sits behind b, it gives only the scratch line, while b and c are
       // shown and add one for their own view. The clean d does not appear.
       t.host().typeInto(t.id(L"c"));
       t.host().typeInto(t.id(L"b"));
     },
     [](OrderFixture& t) { t.host().saveAll(); },
     {"BS a a.txt", "SPR scratch", "SAVED a a.txt", "BS b b.txt", "SPR main", "SPR scratch",
      "SAVED b b.txt", "BS c c.txt", "SPR second", "SPR scratch", "SAVED c c.txt"},
     nullptr},
    {"typing and undoing to the save point in the views showing it",
     [](OrderFixture& t) {
       t.open(L"a");
       t.host().cloneToOtherView(t.id(L"a"), mainView);
     },
     [](OrderFixture& t) {
       t.host().typeInto(t.id(L"a"));
       // Returns to the save point without a save, so there are no BS and SAVED lines and the
       // scratch window is not involved.
       t.host().setSavePoint(t.id(L"a"), true);
     },
     {"SPL main", "SPL second", "SPR main", "SPR second"}, nullptr},
};

// In the rename rows the new name appears only when the move worked: REN carries y.txt, RCANCEL
// still b.txt, and a cancel in the dialog tells nothing. In the reload rows a document of the
// current view becomes the active one, while reloading d in the other view announces the current b
// again.
const Row changeRows[] = {
    {"rename a file on disk", dirtyB,
     [](OrderFixture& t) { t.host().rename(t.id(L"b"), t.path(L"y")); },
     {"BR b b.txt", "REN b y.txt"}, nullptr},
    {"rename whose move fails", dirtyB,
     [](OrderFixture& t) { t.host().rename(t.id(L"b"), t.path(L"y"), RenameOutcome::moveFailed); },
     {"BR b b.txt", "RCANCEL b b.txt"}, nullptr},
    {"rename cancelled in its dialog", dirtyB,
     [](OrderFixture& t) { t.host().rename(t.id(L"b"), t.path(L"y"), RenameOutcome::cancelled); },
     {}, nullptr},
    {"reload of a document in the current view", dirtyB,
     [](OrderFixture& t) { t.host().reload(t.id(L"a")); },
     {"SPL scratch", "SPR scratch", "BA a cur=m"}, nullptr},
    {"reload of a document only in the other view", twoByTwo,
     [](OrderFixture& t) { t.host().reload(t.id(L"d")); },
     {"SPL scratch", "SPR scratch", "BA b cur=m"}, nullptr},
    {"read-only toggle: hwndFrom is the buffer, flags read-only and dirty", dirtyB,
     [](OrderFixture& t) {
       t.host().setReadOnly(t.id(L"b"), true);
       // Setting the same state again is still told, so a listener must cope with repeats. The 3
       // is read-only (1) plus dirty (2); the clean, writable a gives 0.
       t.host().setReadOnly(t.id(L"b"), true);
       t.host().setReadOnly(t.id(L"a"), false);
     },
     {"RO b 3", "RO b 3", "RO a 0"}, nullptr},
    {"read-only for all: a clone gets it twice",
     [](OrderFixture& t) {
       t.open(L"a");
       t.open(L"b");
       // The walk goes tab by tab and not buffer by buffer, so b, with a tab in each view, is told
       // twice.
       t.host().cloneToOtherView(t.id(L"b"), mainView);
     },
     [](OrderFixture& t) { t.host().setReadOnlyForAll(false); },
     {"RO a 0", "RO b 0", "RO b 0"}, nullptr},
    {"read-only for all: every tab, the hidden placeholder too",
     [](OrderFixture& t) {
       t.open(L"a");
       // Gives main an untitled tab. The second view's hidden placeholder carries the same name,
       // hence two lines reading new 1.
       t.host().newFile();
       t.host().clickTab(mainView, 0);
     },
     [](OrderFixture& t) { t.host().setReadOnlyForAll(true); },
     {"RO a 1", "RO new 1 1", "RO new 1 1"}, nullptr},
};

// Every row becomes a test of its own, named through rowName. GoogleTest needs those names to be
// unique within a set, so a new row needs a distinct one.
INSTANTIATE_TEST_SUITE_P(Save, OrderRowTest, testing::ValuesIn(saveRows), rowName);
INSTANTIATE_TEST_SUITE_P(Change, OrderRowTest, testing::ValuesIn(changeRows), rowName);

// For cases that check more than one list of lines: the plugin's own output, the tabs and the
// windows.
class StartUpOrderTest : public OrderFixture {};

// The whole start: the panel restored before any document is in a tab, main's untitled tab,
// the session with a clone of a main document in the second view, the view switches, READY.
TEST_F(StartUpOrderTest, RestoresThePanelThenTheSessionThenSaysReady) {
  StartUp how;
  how.dll = besideProgram(L"StandinFakePlugin.dll");
  how.panelWasShowing = true;
  how.session.mainFiles = {path(L"a"), path(L"b")};
  // Shares b and a with main, in the opposite order, and adds c. The shared two become clones of
  // documents already open; only c has to be loaded.
  how.session.secondFiles = {path(L"b"), path(L"a"), path(L"c")};
  how.session.mainActive = 0;
  how.session.secondActive = 2;
  how.session.activeView = secondView;
  // Shows up as RO b 1 where the other files give 0. It is told once, when main opens b, and not
  // again for the clone.
  how.session.readOnlyFiles = {path(L"b")};
  nameDocuments();
  ASSERT_TRUE(host().startUp(how)) << host().loadError();

  std::vector<std::string> outputs = log().outputs();
  // Guards the three indexed reads below.
  ASSERT_GE(outputs.size(), 3u);
  EXPECT_EQ(outputs[0], "setInfo 1\n");
  EXPECT_EQ(outputs[1], "notified 1002 host view 0\n");  // the menu is built by now
  // No files and index -1: a panel restored at start-up finds no document to list yet and must
  // learn of them from the notifications that follow.
  EXPECT_EQ(outputs[2], "panel files 0 index -1 path new 1 pos -1 visible 0\n");
  EXPECT_EQ(host().commandId(0), firstPluginCommandId);
  EXPECT_TRUE(host().panelVisible());

  // In main b arrives behind a, so FO b says shown=m0 and no BA follows. The clones in the second
  // view bring no BL, BO or FO lines of their own.
  EXPECT_EQ(rendered(),
            (Lines{"TB", "BA new 1 cur=m",
                   // main's files; the first takes the untitled tab
                   "BL", "SPL scratch", "SPR scratch", "BO a @-", "BA a cur=m", "FO a @m0 shown=m0", "RO a 0",
                   "BL", "SPL scratch", "SPR scratch", "BO b @-", "FO b @m1 shown=m0", "RO b 1",
                   // the second view made current, its clones of main's documents, its own file
                   "BA new 1 cur=s", "BA b cur=s", "BL", "SPL scratch", "SPR scratch", "BO c @-",
                   "FO c @s2 shown=s0", "RO c 0",
                   // main's active one silently, the second's, then the saved active view
                   "BA c cur=s", "BA c cur=s", "READY"}));
  EXPECT_EQ(host().tabs(secondView), (std::vector<BufferId>{id(L"b"), id(L"a"), id(L"c")}));
  EXPECT_EQ(host().activeBuffer(mainView), id(L"a"));
  EXPECT_TRUE(host().viewVisible(secondView));
  EXPECT_TRUE(IsWindowVisible(host().window()));
}

TEST_F(StartUpOrderTest, WithoutSecondViewFilesTheSecondViewIsMadeCurrentAndHiddenAgain) {
  StartUp how;
  how.dll = besideProgram(L"StandinFakePlugin.dll");
  how.session.mainFiles = {path(L"a")};
  // Opened after the session is restored and the second view is hidden again. Unlike a session
  // file, b gets no RO line, and it ends up active.
  how.commandLineFiles = {path(L"b")};
  ASSERT_TRUE(host().startUp(how)) << host().loadError();
  EXPECT_EQ(rendered(), (Lines{"TB", "BA new 1 cur=m", "BL", "SPL scratch", "SPR scratch", "BO a @-",
                               "BA a cur=m", "FO a @m0 shown=m0", "RO a 0", "BA new 1 cur=s", "BA a cur=m",
                               "BL", "SPL scratch", "SPR scratch", "BO b @-", "FO b @m1 shown=m0",
                               "BA b cur=m", "READY"}));
  EXPECT_FALSE(host().viewVisible(secondView));
  // The hidden view answers -1 although its placeholder still exists; the total below counts it,
  // with a and b making 3.
  EXPECT_EQ(send(NPPM_GETCURRENTDOCINDEX, 0, 1), -1);
  EXPECT_EQ(send(NPPM_GETNBOPENFILES, 0, allOpenFiles), 3) << "the hidden placeholder counts";
}

TEST_F(StartUpOrderTest, ASessionOfTheSecondViewOnlyHidesTheEmptyMainView) {
  StartUp how;
  how.dll = besideProgram(L"StandinFakePlugin.dll");
  how.session.secondFiles = {path(L"a")};
  how.session.activeView = secondView;
  ASSERT_TRUE(host().startUp(how)) << host().loadError();
  // Here a takes over the second view's untitled tab at s0. The two BA a lines before READY come
  // from selecting the second view's active tab and then the saved active view.
  EXPECT_EQ(rendered(), (Lines{"TB", "BA new 1 cur=m", "BA new 1 cur=s", "BL", "SPL scratch",
                               "SPR scratch", "BO a @-", "BA a cur=s", "FO a @s0 shown=s0", "RO a 0",
                               "BA a cur=s", "BA a cur=s", "READY"}));
  EXPECT_FALSE(host().viewVisible(mainView));
  EXPECT_TRUE(host().viewVisible(secondView));
  EXPECT_EQ(send(NPPM_GETCURRENTDOCINDEX, 0, 0), -1);
  EXPECT_EQ(send(NPPM_GETCURRENTDOCINDEX, 0, 1), 0);
}

TEST_F(StartUpOrderTest, NeedsAFreshHost) {
  open(L"a");
  StartUp how;
  how.dll = besideProgram(L"StandinFakePlugin.dll");
  // The document opened above already makes the host unfit. The refusal must also leave no plugin
  // loaded.
  EXPECT_FALSE(host().startUp(how));
  EXPECT_FALSE(host().loaded());
}

// Shutdown: BEFORESHUTDOWN, Close All with every close told, SHUTDOWN last; then silence, the
// panel destroyed, the module unloaded.
TEST_F(StartUpOrderTest, ExitClosesEverythingThenGoesQuietThenDestroysThePanelThenUnloads) {
  loadFake();
  // Run before the exit so that there is a panel for it to destroy.
  host().runCommand(0);
  twoByTwo(*this);
  // Drops what loading and opening produced, so that the expected lines can start at
  // BEFORESHUTDOWN.
  clear();
  ASSERT_TRUE(host().exit());
  // The second view is emptied first, c at s1 and then d at s0. In main, a is activated before b
  // closes, and new 1 comes in between BC a and FC a, so the view is not left without a tab. Each
  // document has a single tab, so each FC says freed.
  EXPECT_EQ(rendered(), (Lines{"BEFORESHUTDOWN", "BC c @s1", "FC c @- freed", "BC d @s0",
                               "FC d @- freed", "BA a cur=m", "BC b @m1", "FC b @- freed",
                               "BC a @m0", "BA new 1 cur=m", "FC a @- freed", "SHUTDOWN"}));
  std::vector<std::string> outputs = log().outputs();
  ASSERT_FALSE(outputs.empty());
  EXPECT_EQ(outputs.back(), "panel destroyed\n");
  // GetModuleHandleW takes no reference of its own, so null means the module has really left the
  // process.
  EXPECT_EQ(GetModuleHandleW(L"StandinFakePlugin.dll"), nullptr);
}

TEST_F(StartUpOrderTest, AfterShutdownThePluginHearsNothing) {
  loadFake();
  open(L"a");
  host().shutdown(false);
  // Removes the lines of the shutdown itself; whatever is found below must have come after it.
  clear();
  open(L"b");
  host().changeDarkMode(true);
  // Two separate checks: the host sent no notification, and the plugin wrote no output.
  EXPECT_TRUE(host().notifications().empty());
  EXPECT_TRUE(log().outputs().empty());
}

}  // namespace
}  // namespace quorvel::standin::ordertest
