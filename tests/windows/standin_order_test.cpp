// The stand-in's document operations against the editor's own order: one row per operation,
// the notifications the stand-in's small plugin hears, and what the editor answers it at each
// of them. The plugin only reports, so the sequences are the editor's alone.
#include "standin_order_support.h"

namespace quorvel::standin::ordertest {
namespace {

using namespace npp;
using Lines = std::vector<std::string>;

// Loading a file passes the save point of the hidden window's document.
const Lines loadSavePoints = {"BL", "SPL scratch", "SPR scratch"};

// Puts the save points of one load in front of what the row expects, so it fits rows that read one
// new file; a second load in the same row is written out in full, and a switch to an open file has
// none. loadSavePoints has to stay above the tables: they call this while they are being
// initialised, and objects at namespace scope in one file are initialised from the top down.
Lines loading(Lines rest) {
  Lines all = loadSavePoints;
  all.insert(all.end(), rest.begin(), rest.end());
  return all;
}

// The test calls setup without looking whether it is there, so a row with nothing to prepare needs
// this function; only `after` may be nullptr.
void nothing(OrderFixture&) {}

// A file gets its BO while it has no tab yet ("@-"). At FO the tab exists but the old one is still
// shown: b is at m1 with shown=m0, and BA b comes after. When the file takes over the untitled
// tab, a BA comes before FO as well as after it.
const Row openRows[] = {
    {"open into several tabs", [](OrderFixture& t) { t.open(L"a"); },
     [](OrderFixture& t) { t.open(L"b"); },
     loading({"BO b @-", "FO b @m1 shown=m0", "BA b cur=m"}),
     [](OrderFixture& t) { EXPECT_EQ(t.host().tabs(mainView).size(), 2u); }},
    {"open replacing the clean untitled tab", nothing,
     [](OrderFixture& t) { t.open(L"a"); },
     loading({"BO a @-", "BA a cur=m", "FO a @m0 shown=m0", "BA a cur=m"}),
     [](OrderFixture& t) {
       // The whole list is compared, so the test fails if the untitled tab stays beside a.
       EXPECT_EQ(t.host().tabs(mainView), std::vector<BufferId>{t.id(L"a")});
       EXPECT_EQ(t.host().findBuffer(L"new 1"), t.host().tabs(secondView)[0])
           << "main's placeholder is freed; the hidden view keeps its own";
     }},
    {"open several files: only the last is switched to", nothing,
     [](OrderFixture& t) { t.host().openFiles({t.path(L"a"), t.path(L"b")}); },
     loading({"BO a @-", "BA a cur=m", "FO a @m0 shown=m0", "BL", "SPL scratch", "SPR scratch", "BO b @-",
              "FO b @m1 shown=m0", "BA b cur=m"}),
     nullptr},
    {"open a file already open in the other view", twoByTwo,
     [](OrderFixture& t) { t.host().openFile(t.path(L"d")); },
     {"BA c cur=s", "BA d cur=s"},
     [](OrderFixture& t) { EXPECT_EQ(t.host().currentBuffer(), t.id(L"d")); }},
    {"open a file already open in another spelling", [](OrderFixture& t) { t.open(L"a"); },
     [](OrderFixture& t) { t.host().openFile(t.settings().root() + L"\\DOCS\\A.TXT"); },
     {"BA a cur=m"}, nullptr},
    {"NPPM_DOOPEN opens as File > Open does", [](OrderFixture& t) { t.open(L"a"); },
     [](OrderFixture& t) {
       std::wstring path = t.path(L"b");
       EXPECT_EQ(t.send(NPPM_DOOPEN, 0, reinterpret_cast<LPARAM>(path.c_str())), 1);
     },
     loading({"BO b @-", "FO b @m1 shown=m0", "BA b cur=m"}), nullptr},
    {"a file that cannot be read", nothing,
     [](OrderFixture& t) { t.host().openMissingFile(L"C:\\nowhere\\x.txt"); },
     {"BL", "LOADFAILED"}, nullptr},
    {"open read-only: the flag comes before BO", nothing,
     [](OrderFixture& t) { t.host().openFile(t.path(L"a"), -1, true); },
     loading({"RO a 1", "BO a @-", "BA a cur=m", "FO a @m0 shown=m0", "BA a cur=m"}), nullptr},
    {"File New appends new N and does not replace a clean new 1", nothing,
     [](OrderFixture& t) { t.host().newFile(); },
     {"BA new 2 cur=m"},
     [](OrderFixture& t) { EXPECT_EQ(t.host().tabs(mainView).size(), 2u); }},
    {"File New numbers against the visible untitled documents only",
     [](OrderFixture& t) { t.open(L"a"); },
     [](OrderFixture& t) { t.host().newFile(); },
     {"BA new 1 cur=m"}, nullptr},
};

// main [a b c] with c active, activated in the order b, a, c: the most recently used one
// before c is a, the tab at c's place b.
void threeUsed(OrderFixture& t) {
  for (const wchar_t* stem : {L"a", L"b", L"c"}) t.open(stem);
  // These clicks pull the two rules apart. After the opens alone, b would be both the last one
  // used before c and the tab next to it, and closing c could not show which rule chose.
  t.host().clickTab(mainView, 1);
  t.host().clickTab(mainView, 0);
  t.host().clickTab(mainView, 2);
}

void mainAndSecond(OrderFixture& t) {  // main [a], second [b] current
  // Two tabs are needed before the move: a lone tab is refused while the other view is hidden.
  t.open(L"a");
  t.open(L"b");
  t.host().moveToOtherView(t.id(L"b"), mainView);
}

// BC comes while the tab is still in place, and FC once it is gone. In between, BA names the
// document that takes over, when the active tab was the one closed. "freed" appears only when no
// view holds the document any longer, so closing one side of a clone ends in "FC b @m1".
const Row closeRows[] = {
    {"close the active tab: the most recently used neighbour", threeUsed,
     [](OrderFixture& t) { t.host().close(t.id(L"c"), mainView); },
     {"BC c @m2", "BA a cur=m", "FC c @- freed"}, nullptr},
    {"close the active tab with the MRU order off: the tab at its place",
     [](OrderFixture& t) {
       threeUsed(t);
       t.host().setMostRecentlyUsedOrder(false);
       t.host().clickTab(mainView, 1);
     },
     [](OrderFixture& t) { t.host().close(t.id(L"b"), mainView); },
     {"BC b @m1", "BA c cur=m", "FC b @- freed"}, nullptr},
    {"close a background tab", threeUsed,
     [](OrderFixture& t) { t.host().close(t.id(L"a"), mainView); },
     {"BC a @m0", "FC a @- freed"},
     [](OrderFixture& t) { EXPECT_EQ(t.host().activeIndex(mainView), 1); }},
    {"close the last tab of a view while both are visible",
     [](OrderFixture& t) {
       mainAndSecond(t);
       // mainAndSecond leaves the second view current. With main current instead, closing a has to
       // hide main and hand over to b, which is why BA b carries cur=s after the placeholder's BA.
       t.host().clickTab(mainView, 0);
     },
     [](OrderFixture& t) { t.host().close(t.id(L"a"), mainView); },
     {"BC a @m0", "BA new 1 cur=m", "BA b cur=s", "FC a @- freed"},
     [](OrderFixture& t) {
       EXPECT_FALSE(t.host().viewVisible(mainView));
       EXPECT_EQ(t.send(NPPM_GETCURRENTDOCINDEX, 0, 0), -1);
       // A hidden view still counts its placeholder: one file in main, and two in all with b. The
       // 3 below is none of the counts the message knows, and the answer to it is 0.
       EXPECT_EQ(t.send(NPPM_GETNBOPENFILES, 0, primaryViewFiles), 1);
       EXPECT_EQ(t.send(NPPM_GETNBOPENFILES, 0, allOpenFiles), 2);
       EXPECT_EQ(t.send(NPPM_GETNBOPENFILES, 0, 3), 0);
     }},
    {"close the last tab of the only visible view", [](OrderFixture& t) { t.open(L"a"); },
     [](OrderFixture& t) { t.host().close(t.id(L"a"), mainView); },
     {"BC a @m0", "BA new 1 cur=m", "FC a @- freed"},
     [](OrderFixture& t) { EXPECT_TRUE(t.host().viewVisible(mainView)); }},
    {"close the clean lone new 1: nothing to close", nothing,
     [](OrderFixture& t) { t.host().close(t.host().tabs(mainView)[0], mainView); },
     {"BC new 1 @m0"},
     [](OrderFixture& t) { EXPECT_EQ(t.host().tabs(mainView).size(), 1u); }},
    {"close one side of a clone",
     [](OrderFixture& t) {
       t.open(L"a");
       t.open(L"b");
       // Cloning makes the second view current with b as its only tab. Closing that side therefore
       // empties the view, shows its placeholder for a moment and goes back to b in main.
       t.host().cloneToOtherView(t.id(L"b"), mainView);
     },
     [](OrderFixture& t) { t.host().close(t.id(L"b"), secondView); },
     {"BC b @m1/s0", "BA new 1 cur=s", "BA b cur=m", "FC b @m1"},
     [](OrderFixture& t) { EXPECT_NE(t.host().document(t.id(L"b")), nullptr); }},
    {"Close All with both views", twoByTwo, [](OrderFixture& t) { t.host().closeAll(); },
     {"BC c @s1", "FC c @- freed", "BC d @s0", "FC d @- freed", "BA a cur=m", "BC b @m1",
      "FC b @- freed", "BC a @m0", "BA new 1 cur=m", "FC a @- freed"},
     [](OrderFixture& t) {
       EXPECT_FALSE(t.host().viewVisible(secondView));
       // What remains is one untitled placeholder in each view, the hidden view's included.
       EXPECT_EQ(t.send(NPPM_GETNBOPENFILES, 0, allOpenFiles), 2);
     }},
};

// threeUsed with b typed into, c active again: b is a dirty background tab.
void dirtyBackground(OrderFixture& t) {
  threeUsed(t);
  t.host().clickTab(mainView, 1);
  t.host().typeInto(t.id(L"b"));
  // The order of use now ends b, c. When the prompt brings b forward and the close takes it away,
  // c is the last one used before it, hence BA c in the rows below.
  t.host().clickTab(mainView, 2);
}

// A row that sets no answer gets one that lets the close go on without saving: one prompt is
// counted, but neither BS nor SAVED is heard. Activating the dirty document comes before the
// prompt, so its BA is there even when the answer is cancel.
const Row promptRows[] = {
    {"close a dirty background tab: activated for the prompt first", dirtyBackground,
     [](OrderFixture& t) { EXPECT_TRUE(t.host().close(t.id(L"b"), mainView)); },
     {"BA b cur=m", "BC b @m1", "BA c cur=m", "FC b @- freed"},
     [](OrderFixture& t) { EXPECT_EQ(t.host().savePrompts(), 1); }},
    {"save at the prompt saves before the close",
     [](OrderFixture& t) {
       dirtyBackground(t);
       // With this answer the whole save, from BS to SAVED, comes before BC, so the plugin hears
       // of the saved file while its tab still exists.
       t.host().setSaveAnswer(SaveAnswer::save);
     },
     [](OrderFixture& t) { t.host().close(t.id(L"b"), mainView); },
     {"BA b cur=m", "BS b b.txt", "SPR main", "SPR scratch", "SAVED b b.txt", "BC b @m1",
      "BA c cur=m", "FC b @- freed"},
     nullptr},
    {"cancel at the prompt stops the close",
     [](OrderFixture& t) {
       dirtyBackground(t);
       // After a cancel b stays the active tab: the expected list has no BA that goes back to c.
       t.host().setSaveAnswer(SaveAnswer::cancel);
     },
     [](OrderFixture& t) { EXPECT_FALSE(t.host().close(t.id(L"b"), mainView)); },
     {"BA b cur=m"},
     [](OrderFixture& t) { EXPECT_EQ(t.host().tabs(mainView).size(), 3u); }},
    {"a dirty clone closes without a prompt",
     [](OrderFixture& t) {
       t.open(L"a");
       t.host().typeInto(t.id(L"a"));
       // The main view still holds the document after the second view's tab closes, so no typed
       // text is lost and there is nothing to ask about. FC shows it at m0, without "freed".
       t.host().cloneToOtherView(t.id(L"a"), mainView);
     },
     [](OrderFixture& t) { t.host().close(t.id(L"a"), secondView); },
     {"BC a @m0/s0", "BA new 1 cur=s", "BA a cur=m", "FC a @m0"},
     [](OrderFixture& t) { EXPECT_EQ(t.host().savePrompts(), 0); }},
    {"Close All activates each dirty document for its prompt",
     [](OrderFixture& t) {
       twoByTwo(t);
       // c stays the active tab of the second view, so getting to d's prompt goes through it: BA
       // c, then BA d. The prompt also leaves the second view current, and Close All empties the
       // other view first. Main goes first here, while in the row without dirty documents main is
       // current and the second view goes first.
       t.host().setSavePoint(t.id(L"d"), false);  // d is in the background: nobody sees it
     },
     [](OrderFixture& t) { EXPECT_TRUE(t.host().closeAll()); },
     {"BA c cur=s", "BA d cur=s", "BC b @m1", "FC b @- freed", "BC a @m0", "FC a @- freed",
      "BA d cur=s", "BC c @s1", "FC c @- freed", "BC d @s0", "BA new 1 cur=s", "FC d @- freed"},
     [](OrderFixture& t) { EXPECT_FALSE(t.host().viewVisible(mainView)); }},
    {"Close All cancelled at a prompt closes nothing",
     [](OrderFixture& t) {
       twoByTwo(t);
       t.host().setSavePoint(t.id(L"d"), false);
       t.host().setSaveAnswer(SaveAnswer::cancel);
     },
     [](OrderFixture& t) { EXPECT_FALSE(t.host().closeAll()); }, {"BA c cur=s", "BA d cur=s"},
     [](OrderFixture& t) {
       // The prompts come before the first close, so a cancel leaves the two tabs of each view as
       // they were.
       EXPECT_EQ(t.host().tabs(mainView).size() + t.host().tabs(secondView).size(), 4u);
     }},
};

// A moved document gets its tab in the other view before the old one closes: at BC it is found in
// both ("@m2/s0"), and at FC only in the new one, so it is not freed on the way.
const Row moveRows[] = {
    {"move: the usual case", threeUsed,
     [](OrderFixture& t) { EXPECT_TRUE(t.host().moveToOtherView(t.id(L"c"), mainView)); },
     {"BC c @m2/s0", "BA a cur=m", "FC c @s0", "BA c cur=s"},
     [](OrderFixture& t) {
       EXPECT_EQ(t.host().tabs(secondView), std::vector<BufferId>{t.id(L"c")})
           << "the hidden view's clean placeholder gave way";
     }},
    {"move emptying the source view",
     [](OrderFixture& t) {
       mainAndSecond(t);
       // Main has to be the current view for the row to show the switch: its placeholder is
       // announced with cur=m, then a with cur=s. a lands at s1 because b already holds s0.
       t.host().clickTab(mainView, 0);
     },
     [](OrderFixture& t) { EXPECT_TRUE(t.host().moveToOtherView(t.id(L"a"), mainView)); },
     {"BC a @m0/s1", "BA new 1 cur=m", "BA a cur=s", "FC a @s1"},
     [](OrderFixture& t) { EXPECT_FALSE(t.host().viewVisible(mainView)); }},
    {"move refused: the lone tab while the other view is hidden",
     [](OrderFixture& t) { t.open(L"a"); },
     [](OrderFixture& t) { EXPECT_FALSE(t.host().moveToOtherView(t.id(L"a"), mainView)); },
     {}, [](OrderFixture& t) { EXPECT_FALSE(t.host().viewVisible(secondView)); }},
    {"move of a lone clean new",
     [](OrderFixture& t) {
       mainAndSecond(t);
       t.host().clickTab(mainView, 0);
       // The new document comes before a is closed. Closing a first would empty main and hide it,
       // and there would be no lone untitled tab to move.
       t.host().newFile();
       t.host().close(t.id(L"a"), mainView);  // main [new 1]
     },
     [](OrderFixture& t) {
       EXPECT_TRUE(t.host().moveToOtherView(t.host().tabs(mainView)[0], mainView));
     },
     {"BC new 1 @m0/s1", "BA new 1 cur=s"},
     [](OrderFixture& t) {
       // Closing the source side stops after BC, as it does for a clean lone new 1, so main still
       // has the document as its first tab. In the second view it follows b, at index 1.
       BufferId untitled = t.host().tabs(mainView)[0];
       EXPECT_EQ(t.host().tabIndex(untitled, secondView), 1) << "it stays in both views";
     }},
    {"clone into the hidden view from a one-tab view", [](OrderFixture& t) { t.open(L"a"); },
     [](OrderFixture& t) { t.host().cloneToOtherView(t.id(L"a"), mainView); },
     {"BA a cur=s"},
     [](OrderFixture& t) {
       EXPECT_TRUE(t.host().viewVisible(secondView));
       // The last argument says which view is searched first, 1 for the second view and 0 for
       // main. Only a document present in both can show the difference.
       EXPECT_EQ(t.send(NPPM_GETPOSFROMBUFFERID, t.id(L"a"), 1), encodePosition(secondView, 0));
       EXPECT_EQ(t.send(NPPM_GETPOSFROMBUFFERID, t.id(L"a"), 0), encodePosition(mainView, 0));
     }},
    {"clone into a visible view", twoByTwo,
     [](OrderFixture& t) { t.host().cloneToOtherView(t.id(L"b"), mainView); },
     {"BA b cur=s"},
     [](OrderFixture& t) { EXPECT_EQ(t.host().tabIndex(t.id(L"b"), secondView), 2); }},
};

// Every NPPM_ACTIVATEDOC and NPPM_SWITCHTOFILE ends in the editor's view switch, which focuses the
// current view whatever else the call did: the focus is put on the main window first, so each of
// these rows shows the call taking it.
LRESULT sendFromElsewhere(OrderFixture& t, UINT message, WPARAM wParam, LPARAM lParam) {
  SetFocus(t.host().window());
  // If the focus had not really moved here, a later check that it is in the current view would
  // pass without the message having done anything.
  EXPECT_EQ(GetFocus(), t.host().window());
  return t.send(message, wParam, lParam);
}

// Makes the state check for a row. The check runs long after this function has returned, so view
// and more are captured by value; an empty `more` is skipped.
std::function<void(OrderFixture&)> focusIn(int view, std::function<void(OrderFixture&)> more = nullptr) {
  return [view, more](OrderFixture& t) {
    EXPECT_EQ(t.host().currentView(), view);
    EXPECT_EQ(GetFocus(), t.host().view(view)) << "the keyboard focus is not in the current view";
    if (more) more(t);
  };
}

// NPPM_ACTIVATEDOC takes the view, then the index in it. From twoByTwo, with b at m1 current and c
// at s1 active, a change of view is announced with that view's active tab before the index counts:
// (1, 1) gives BA c, (1, 0) gives BA c and BA d, and (1, 9) has no such tab and stops at BA c. A
// tab that is already current gives no BA.
const Row activationRows[] = {
    {"ACTIVATEDOC of the current tab", twoByTwo,
     [](OrderFixture& t) { EXPECT_EQ(sendFromElsewhere(t, NPPM_ACTIVATEDOC, 0, 1), TRUE); }, {},
     focusIn(mainView)},
    {"ACTIVATEDOC of another tab of the current view", twoByTwo,
     [](OrderFixture& t) { sendFromElsewhere(t, NPPM_ACTIVATEDOC, 0, 0); }, {"BA a cur=m"},
     focusIn(mainView)},
    {"ACTIVATEDOC of the other view at its current index", twoByTwo,
     [](OrderFixture& t) { sendFromElsewhere(t, NPPM_ACTIVATEDOC, 1, 1); }, {"BA c cur=s"},
     focusIn(secondView)},
    {"ACTIVATEDOC of the other view at another index", twoByTwo,
     [](OrderFixture& t) { sendFromElsewhere(t, NPPM_ACTIVATEDOC, 1, 0); }, {"BA c cur=s", "BA d cur=s"},
     focusIn(secondView)},
    {"ACTIVATEDOC out of range still switches the view", twoByTwo,
     [](OrderFixture& t) { EXPECT_EQ(sendFromElsewhere(t, NPPM_ACTIVATEDOC, 1, 9), TRUE); }, {"BA c cur=s"},
     focusIn(secondView)},
    {"ACTIVATEDOC of a view that is neither means the current one", twoByTwo,
     [](OrderFixture& t) { sendFromElsewhere(t, NPPM_ACTIVATEDOC, 7, 0); }, {"BA a cur=m"},
     focusIn(mainView)},
    {"ACTIVATEDOC of the hidden view applies the index to the current view",
     [](OrderFixture& t) {
       // Two tabs, so that index 0 is not the active one. With a alone the call would hit the
       // current tab, and no notification would show where the index went.
       t.open(L"a");
       t.open(L"b");
     },
     [](OrderFixture& t) { sendFromElsewhere(t, NPPM_ACTIVATEDOC, 1, 0); }, {"BA a cur=m"},
     focusIn(mainView)},
    {"click another tab of the other view", twoByTwo,
     [](OrderFixture& t) { t.host().clickTab(secondView, 0); }, {"BA c cur=s", "BA d cur=s"},
     nullptr},
    {"click the selected tab of the other view", twoByTwo,
     [](OrderFixture& t) { t.host().clickTab(secondView, 1); }, {"BA c cur=s"}, nullptr},
    {"switch views; the hidden one is refused", twoByTwo,
     [](OrderFixture& t) {
       t.host().switchView(secondView);
       // d goes first as a background tab, so no BA follows it. That moves c from s1 to s0, and
       // closing c then empties the view.
       t.host().close(t.id(L"d"), secondView);
       t.host().close(t.id(L"c"), secondView);  // second hidden, main current
       // The refused switch adds no notification: the expected list ends with the FC of c.
       t.host().switchView(secondView);
     },
     {"BA c cur=s", "BC d @s0", "FC d @- freed", "BC c @s0", "BA new 1 cur=s", "BA b cur=m",
      "FC c @- freed"},
     [](OrderFixture& t) { EXPECT_EQ(t.host().currentView(), mainView); }},
    {"SWITCHTOFILE prefers the current view and ignores case", twoByTwo,
     [](OrderFixture& t) {
       // Written in capitals, while the document was created from a lower-case stem. d has no tab
       // in main, the current view, so the search goes on to the second one.
       std::wstring upper = t.settings().root() + L"\\DOCS\\D.TXT";
       EXPECT_EQ(sendFromElsewhere(t, NPPM_SWITCHTOFILE, 0, reinterpret_cast<LPARAM>(upper.c_str())), TRUE);
     },
     {"BA c cur=s", "BA d cur=s"}, focusIn(secondView)},
    {"SWITCHTOFILE of a title nobody has changes nothing", twoByTwo,
     [](OrderFixture& t) {
       // With no match the call answers FALSE and never reaches the view switch, so the focus
       // stays where sendFromElsewhere put it.
       std::wstring untitled = L"new 9";
       EXPECT_EQ(sendFromElsewhere(t, NPPM_SWITCHTOFILE, 0, reinterpret_cast<LPARAM>(untitled.c_str())), FALSE);
     },
     {}, [](OrderFixture& t) { EXPECT_EQ(GetFocus(), t.host().window()) << "no switch, no focus"; }},
    {"SWITCHTOFILE of an untitled title", [](OrderFixture& t) { t.host().newFile(); },
     [](OrderFixture& t) {
       // newFile has made new 2 current beside new 1. The hidden second view has a placeholder
       // titled new 1 too, so cur=m also shows that the current view's document is preferred.
       std::wstring untitled = L"new 1";
       EXPECT_EQ(sendFromElsewhere(t, NPPM_SWITCHTOFILE, 0, reinterpret_cast<LPARAM>(untitled.c_str())), TRUE);
     },
     {"BA new 1 cur=m"}, focusIn(mainView)},
};

TEST_P(OrderRowTest, NotifiesInTheEditorsOrderWithItsAnswers) {
  const Row& row = GetParam();
  loadFake();
  row.setup(*this);
  // Names the documents while they still have tabs, so that one freed by the action can be
  // rendered by name, and drops what the setup caused. It has to stand between setup and action.
  clear();
  row.action(*this);
  // Compares the complete list, so an extra or missing notification fails the row, and an empty
  // list demands silence. It comes before `after`, whose own messages to the editor therefore
  // cannot get into the comparison.
  EXPECT_EQ(rendered(), row.expected);
  if (row.after) row.after(*this);
}

// A row added to a table is picked up by itself, but a new table runs only once it has a line like
// these. Googletest needs the names that rowName gives to differ within a table.
INSTANTIATE_TEST_SUITE_P(Open, OrderRowTest, testing::ValuesIn(openRows), rowName);
INSTANTIATE_TEST_SUITE_P(Close, OrderRowTest, testing::ValuesIn(closeRows), rowName);
INSTANTIATE_TEST_SUITE_P(Prompt, OrderRowTest, testing::ValuesIn(promptRows), rowName);
INSTANTIATE_TEST_SUITE_P(MoveAndClone, OrderRowTest, testing::ValuesIn(moveRows), rowName);
INSTANTIATE_TEST_SUITE_P(Activation, OrderRowTest, testing::ValuesIn(activationRows), rowName);

}  // namespace
}  // namespace quorvel::standin::ordertest
