// Tests of the editor stand-in itself: its answers, the order of its notifications, the
// scripted message boxes and dialogs, and the captures. Most drive the stand-in's own small
// plugin, which reports every notification on the debugger output; the last ones load the
// real Quorvel.dll.
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "standin.h"

namespace {

using namespace quorvel::standin;
using namespace quorvel::npp;

// No plugin is loaded at set-up. Tests of the host alone leave it out; the others call loadFake()
// at the point where their sequence needs it.
class StandinSelfTest : public StandinTest {
 protected:
  void loadFake(bool ready = true) {
    ASSERT_TRUE(host().load(besideProgram(L"StandinFakePlugin.dll"), ready)) << host().loadError();
  }
  std::wstring doc(const std::wstring& name) { return settings().createDocument(name); }
  std::vector<std::string> notifiedLines() const {
    std::vector<std::string> lines;
    for (const std::string& output : const_cast<StandinSelfTest*>(this)->log().outputs()) {
      if (output.rfind("notified ", 0) == 0) lines.push_back(output);
    }
    return lines;
  }
  LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(host().window(), message, wParam, lParam);
  }
};

// Bit 30 marks the second view and the low bits hold the index, so b at second 1 is 0x40000000 + 1
// = 0x40000001. The view to search first matters only for b, which is in both: a stays 0 and c
// 0x40000000 whichever is named. An id of no document gives -1.
TEST_F(StandinSelfTest, PositionsCarryTheViewInBits30And31AndSearchTheNamedViewFirst) {
  BufferId a = host().addDocument(doc(L"a.txt"), mainView);
  BufferId b = host().addDocument(doc(L"b.txt"), mainView);
  BufferId c = host().addDocument(doc(L"c.txt"), secondView);
  host().addDocument(doc(L"b.txt"), secondView);  // b is a clone: main index 1, second index 1
  struct Case {
    BufferId buffer;
    LPARAM firstView;
    LRESULT expected;
  };
  const Case cases[] = {
      {a, 0, 0},
      {a, 1, 0},
      {b, 0, 1},
      {b, 1, 0x40000001},
      {c, 0, 0x40000000},
      {c, 1, 0x40000000},
      {0x1234, 0, -1},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(send(NPPM_GETPOSFROMBUFFERID, k.buffer, k.firstView), k.expected)
        << "buffer " << k.buffer << " first view " << k.firstView;
  }
  LRESULT clone = send(NPPM_GETPOSFROMBUFFERID, b, 1);
  EXPECT_EQ(viewOfPosition(clone), 1);
  EXPECT_EQ(indexOfPosition(clone), 1);
  EXPECT_EQ(encodePosition(1, 5), 0x40000005);
}

TEST_F(StandinSelfTest, HostAnswersItsQueriesFromTheModelAndTheFolder) {
  std::wstring pathA = doc(L"a.txt");
  BufferId a = host().addDocument(pathA, mainView);
  // newFile() adds its tab after a and makes it current: main has two tabs with index 1 active, on
  // which the counts and ids below rest.
  BufferId b = host().newFile();
  int current = -1;
  send(NPPM_GETCURRENTSCINTILLA, 0, reinterpret_cast<LPARAM>(&current));
  EXPECT_EQ(current, 0);
  EXPECT_EQ(send(NPPM_GETNBOPENFILES, 0, primaryViewFiles), 2);
  EXPECT_EQ(send(NPPM_GETNBOPENFILES, 0, secondViewFiles), 1);  // the hidden view's placeholder
  EXPECT_EQ(send(NPPM_GETCURRENTDOCINDEX, 0, 0), 1);
  // The second view is hidden and has no current index, though its placeholder counted above.
  EXPECT_LT(send(NPPM_GETCURRENTDOCINDEX, 0, 1), 0);
  EXPECT_EQ(static_cast<BufferId>(send(NPPM_GETBUFFERIDFROMPOS, 0, 0)), a);
  EXPECT_EQ(send(NPPM_GETBUFFERIDFROMPOS, 2, 0), 0);
  EXPECT_EQ(static_cast<BufferId>(send(NPPM_GETCURRENTBUFFERID)), b);

  // A null buffer asks for the length only, without the terminator.
  LRESULT length = send(NPPM_GETFULLPATHFROMBUFFERID, a, 0);
  ASSERT_EQ(length, static_cast<LRESULT>(pathA.size()));
  // One more character leaves room for the terminator. The "?" filling shows that it was really
  // written: the comparison below includes L'\0' as the last character.
  std::wstring path(static_cast<std::size_t>(length) + 1, L'?');
  send(NPPM_GETFULLPATHFROMBUFFERID, a, reinterpret_cast<LPARAM>(path.data()));
  EXPECT_EQ(path, pathA + L'\0');
  EXPECT_EQ(send(NPPM_GETFULLPATHFROMBUFFERID, 0x999, 0), -1);

  LRESULT homeLength = send(NPPM_GETPLUGINHOMEPATH, 0, 0);
  std::wstring home(static_cast<std::size_t>(homeLength) + 1, L'?');
  // Unlike the full path message, this one is told the size of the buffer, terminator included.
  send(NPPM_GETPLUGINHOMEPATH, home.size(), reinterpret_cast<LPARAM>(home.data()));
  EXPECT_EQ(home.c_str(), settings().pluginHome());
  wchar_t folder[MAX_PATH] = {};
  send(NPPM_GETPLUGINSCONFIGDIR, MAX_PATH, reinterpret_cast<LPARAM>(folder));
  EXPECT_EQ(std::wstring(folder), settings().pluginsConfigDir());
  // 15 is the length of "\plugins\Config".
  EXPECT_EQ(std::wstring(folder).substr(std::wstring(folder).size() - 15), L"\\plugins\\Config");
  send(NPPM_GETNPPDIRECTORY, MAX_PATH, reinterpret_cast<LPARAM>(folder));
  EXPECT_EQ(std::wstring(folder), settings().nppDirectory());

  host().setNativeLanguageFileName("turkish.xml");
  ASSERT_EQ(send(NPPM_GETNATIVELANGFILENAME, 0, 0), 11);
  // Eleven characters and the terminator. This answer is a narrow string.
  char language[12] = {};
  send(NPPM_GETNATIVELANGFILENAME, 12, reinterpret_cast<LPARAM>(language));
  EXPECT_STREQ(language, "turkish.xml");

  ShortcutKey key{};
  EXPECT_EQ(send(NPPM_GETSHORTCUTBYCMDID, IDM_VIEW_TAB_NEXT, reinterpret_cast<LPARAM>(&key)), 0);
  host().setShortcut(IDM_VIEW_TAB_NEXT, ShortcutKey{true, false, true, 0x22});
  EXPECT_NE(send(NPPM_GETSHORTCUTBYCMDID, IDM_VIEW_TAB_NEXT, reinterpret_cast<LPARAM>(&key)), 0);
  EXPECT_TRUE(key._isCtrl && !key._isAlt && key._isShift && key._key == 0x22);
  // A shortcut without a key counts as none: modifiers alone give the same 0 as a command that was
  // never assigned one.
  host().setShortcut(IDM_VIEW_TAB_NEXT, ShortcutKey{true, false, false, 0});  // modifiers, no key
  EXPECT_EQ(send(NPPM_GETSHORTCUTBYCMDID, IDM_VIEW_TAB_NEXT, reinterpret_cast<LPARAM>(&key)), 0);

  EXPECT_EQ(send(NPPM_ISDARKMODEENABLED), 0);
  host().setDarkMode(true);
  EXPECT_NE(send(NPPM_ISDARKMODEENABLED), 0);
}

TEST_F(StandinSelfTest, ViewsHandOutADirectFunctionThatWritesTheStandingStatusBack) {
  BufferId a = host().addDocument(doc(L"a.txt"), secondView);
  HWND view = host().view(secondView);
  auto direct = reinterpret_cast<SciFnDirectStatus>(SendMessageW(view, SCI_GETDIRECTSTATUSFUNCTION, 0, 0));
  // The pointer tells the function which view is meant, so the two views must hand out different
  // ones.
  auto pointer = static_cast<std::intptr_t>(SendMessageW(view, SCI_GETDIRECTPOINTER, 0, 0));
  ASSERT_NE(direct, nullptr);
  EXPECT_NE(pointer, SendMessageW(host().view(mainView), SCI_GETDIRECTPOINTER, 0, 0));
  // Starting at -1 shows that the call writes the status itself, here 0. The 65001 expected next
  // is the code page of UTF-8.
  int status = -1;
  EXPECT_EQ(direct(pointer, SCI_GETCODEPAGE, 0, 0, &status), 65001);
  EXPECT_EQ(status, 0);
  host().leaveViewStatus(secondView, 2);
  host().setViewCodePage(secondView, 936);
  // Set back to 0 so that the 2 checked below must come from the call.
  status = 0;
  EXPECT_EQ(direct(pointer, SCI_GETCODEPAGE, 0, 0, &status), 936);
  EXPECT_EQ(status, 2) << "a successful call reports the status an earlier one left";
  // SCI_SETSTATUS overwrites whatever stands, an error by a warning too.
  const int sequence[] = {0, 1001, 1, 0};
  for (const int value : sequence) {
    direct(pointer, SCI_SETSTATUS, static_cast<std::uintptr_t>(value), 0, &status);
    EXPECT_EQ(status, value);
    EXPECT_EQ(host().viewStatus(secondView), value);
  }
  // The status is kept for each view on its own; the calls on the second one leave main at 0.
  EXPECT_EQ(host().viewStatus(mainView), 0);
  // Two SCI_GETCODEPAGE calls and four SCI_SETSTATUS calls went through the direct function; what
  // was sent by SendMessageW is not in the list. Index 2 is therefore the first status written, 0,
  // and index 3 the one with 1001.
  ASSERT_EQ(host().directCalls(secondView).size(), 6u);
  EXPECT_EQ(host().directCalls(secondView)[2].message, SCI_SETSTATUS);
  EXPECT_EQ(host().directCalls(secondView)[3].wParam, 1001u);

  host().setViewColours(secondView, RGB(1, 2, 3), RGB(4, 5, 6));
  EXPECT_EQ(SendMessageW(view, SCI_STYLEGETFORE, STYLE_DEFAULT, 0), RGB(1, 2, 3));
  EXPECT_EQ(SendMessageW(view, SCI_STYLEGETBACK, STYLE_DEFAULT, 0), RGB(4, 5, 6));
  EXPECT_EQ(SendMessageW(view, SCI_GETREADONLY, 0, 0), 0);
  // The flag is set on the document, and the view answers for the one it shows.
  host().setReadOnly(a, true);
  EXPECT_EQ(SendMessageW(view, SCI_GETREADONLY, 0, 0), 1);
}

TEST_F(StandinSelfTest, PostedFocusMessagesAreCountedAndMoveTheFocus) {
  PostMessageW(host().view(secondView), WM_SETFOCUS, 0, 0);
  // A posted message waits in the queue, so nothing is counted until pumpMessages() has run.
  host().pumpMessages();
  EXPECT_EQ(host().focusMessages(secondView), 1);
  EXPECT_EQ(host().focusMessages(mainView), 0);
  // GetFocus asks Windows, so the view must hold the focus itself and not only have counted the
  // message.
  EXPECT_EQ(GetFocus(), host().view(secondView));
}

// The load runs setInfo, then sends 1002 and last 1001. Exactly three outputs are expected, so a
// further notification during the load would fail the test as well.
TEST_F(StandinSelfTest, LoadSequenceBuildsThePluginsMenuThenSendsReady) {
  loadFake();
  std::vector<std::string> outputs = log().outputs();
  ASSERT_EQ(outputs.size(), 3u);
  EXPECT_EQ(outputs[0], "setInfo 1\n");  // a fresh module: nothing is left of earlier tests
  EXPECT_EQ(outputs[1], "notified 1002 host view 0\n");
  EXPECT_EQ(outputs[2], "notified 1001 host view 0 status 0\n");
  EXPECT_EQ(host().notificationCodes(), (std::vector<unsigned int>{editor::tbModification, NPPN_READY}));
  EXPECT_EQ(host().pluginName(), L"Fake Plugin");

  HMENU plugins = reinterpret_cast<HMENU>(send(NPPM_GETMENUHANDLE, 0, 0));
  ASSERT_EQ(plugins, host().pluginsMenu());
  ASSERT_EQ(GetMenuItemCount(plugins), 2);
  wchar_t label[64] = {};
  // Position 0 belongs to another plugin's submenu; the loaded one comes after it.
  GetMenuStringW(plugins, 1, label, 64, MF_BYPOSITION);
  EXPECT_STREQ(label, L"Fake Plugin");
  EXPECT_EQ(GetSubMenu(plugins, 1), host().pluginSubmenu());
  ASSERT_EQ(host().commandCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(host().commandId(i), firstPluginCommandId + i);
    EXPECT_EQ(GetMenuItemID(host().pluginSubmenu(), i), static_cast<UINT>(firstPluginCommandId + i));
  }
  EXPECT_EQ(host().menuItemText(0), L"Panel");
  EXPECT_EQ(host().menuItemText(3), L"Name");
  // The separator takes a command index and an id like the others, as the loop above shows, so
  // Name is index 3 and not 2.
  EXPECT_NE(GetMenuState(host().pluginSubmenu(), 2, MF_BYPOSITION) & MF_SEPARATOR, 0u);
  EXPECT_TRUE(host().menuItemChecked(1));
  EXPECT_FALSE(host().menuItemChecked(0));
}

TEST_F(StandinSelfTest, UnloadTakesTheModuleAndItsWindowsAwayAndAllowsAFreshLoad) {
  BufferId a = host().addDocument(doc(L"a.txt"), mainView);
  loadFake();
  host().runCommand(0);
  // The handle is kept because host().panel() is null after the unload, and the window itself has
  // to be checked.
  HWND panel = host().panel();
  ASSERT_TRUE(IsWindow(panel));
  EXPECT_TRUE(host().unload());
  // A null handle proves that the DLL has left the process; one reference left open would keep it
  // mapped and its statics alive.
  EXPECT_EQ(GetModuleHandleW(L"StandinFakePlugin.dll"), nullptr);
  EXPECT_FALSE(IsWindow(panel));
  EXPECT_EQ(host().panel(), nullptr);
  EXPECT_EQ(GetMenuItemCount(host().pluginsMenu()), 1);  // only the other plugin's submenu
  ASSERT_TRUE(IsWindow(host().window()));
  EXPECT_EQ(host().document(a)->path, doc(L"a.txt"));

  // Without this, front() would still be the line of the first load.
  log().clear();
  loadFake();
  EXPECT_EQ(log().outputs().front(), "setInfo 1\n");  // the module's statics start afresh
  EXPECT_EQ(GetMenuItemCount(host().pluginsMenu()), 2);
}

TEST_F(StandinSelfTest, LoadReportsAMissingModuleOrExport) {
  EXPECT_FALSE(host().load(besideProgram(L"NoSuchPlugin.dll")));
  EXPECT_NE(host().loadError().find("LoadLibrary failed"), std::string::npos);
  // The test program's own common-controls library exports none of the entry points.
  EXPECT_FALSE(host().load(L"comctl32.dll"));
  // comctl32.dll loads, so this failure comes from the search for exports. The missing names are
  // gathered into one message rather than stopping at the first.
  EXPECT_EQ(host().loadError(),
            "the plugin does not export setInfo getName getFuncsArray beNotified messageProc isUnicode");
  EXPECT_FALSE(host().loaded());
}

TEST_F(StandinSelfTest, PostedOpenRequestsAreRecordedAndCarriedOut) {
  loadFake();
  host().clearRecords();
  // A posted message carries only the pointer, so path has to live until pumpMessages() has
  // handled both requests.
  std::wstring path = doc(L"CHANGELOG.md");
  PostMessageW(host().window(), NPPM_DOOPEN, 0, reinterpret_cast<LPARAM>(path.c_str()));
  PostMessageW(host().window(), NPPM_SWITCHTOFILE, 0, reinterpret_cast<LPARAM>(path.c_str()));
  host().pumpMessages();
  ASSERT_EQ(host().pathRequests().size(), 2u);
  EXPECT_EQ(host().pathRequests()[0].message, static_cast<UINT>(NPPM_DOOPEN));
  EXPECT_EQ(host().pathRequests()[1].path, path);
  EXPECT_NE(host().findBuffer(path), 0u);
  // The open replaces the clean untitled tab (an activation inside), then switches to the file;
  // the switch request activates it once more.
  EXPECT_EQ(host().notificationCodes(),
            (std::vector<unsigned int>{editor::fileBeforeLoad, SCN_SAVEPOINTLEFT,
                                       SCN_SAVEPOINTREACHED, NPPN_FILEBEFOREOPEN,
                                       NPPN_BUFFERACTIVATED, NPPN_FILEOPENED,
                                       NPPN_BUFFERACTIVATED, NPPN_BUFFERACTIVATED}));
  // The host returns the answer set here and records both parameters, the command in lParam and 7
  // in wParam.
  host().setMenuCommandAnswer(0);
  EXPECT_EQ(send(NPPM_MENUCOMMAND, 7, 42028), 0);
  ASSERT_EQ(host().menuCommands().size(), 1u);
  EXPECT_EQ(host().menuCommands()[0].commandId, 42028);
  EXPECT_EQ(host().menuCommands()[0].wParam, 7u);
}

TEST_F(StandinSelfTest, DockingManagerHostsThePanelAndFollowsShowAndHide) {
  loadFake();
  // The first run creates and registers the panel; later runs of the same command hide and show it
  // in turn.
  host().runCommand(0);
  ASSERT_EQ(host().dockingRegistrations().size(), 1u);
  const DockingRegistration& registration = host().dockingRegistrations()[0];
  EXPECT_EQ(registration.name, L"Fake Panel");
  EXPECT_EQ(registration.moduleName, L"StandinFakePlugin.dll");
  EXPECT_EQ(registration.record.dlgID, 0);
  EXPECT_EQ(registration.record.uMask, dockingIconTab);
  ASSERT_NE(host().panel(), nullptr);
  EXPECT_EQ(GetParent(host().panel()), host().dockContainer());
  EXPECT_TRUE(host().panelVisible());
  host().runCommand(0);
  EXPECT_FALSE(host().panelVisible());
  host().runCommand(0);
  EXPECT_TRUE(host().panelVisible());
  // The first run appears as a registration, so the list holds only the hide and the show.
  ASSERT_EQ(host().dockingCalls().size(), 2u);
  EXPECT_EQ(host().dockingCalls()[0].message, static_cast<UINT>(NPPM_DMMHIDE));
  EXPECT_EQ(host().dockingCalls()[1].message, static_cast<UINT>(NPPM_DMMSHOW));
  EXPECT_EQ(host().dockingCalls()[1].window, host().panel());
}

TEST_F(StandinSelfTest, MessageBoxIsRecordedAndAnsweredWithTheScriptedButton) {
  loadFake();
  log().clear();
  // The box is modal and runCommand() returns only after it is closed, so the answer has to be in
  // place first.
  dialogs().answerMessageBox(IDYES);
  host().runCommand(1);
  ASSERT_EQ(dialogs().messageBoxes().size(), 1u);
  const MessageBoxRecord& box = dialogs().messageBoxes()[0];
  EXPECT_EQ(box.text, L"Proceed?");
  EXPECT_EQ(box.caption, L"Fake \x2013 Question");
  EXPECT_EQ(box.icon, static_cast<UINT>(MB_ICONQUESTION));
  EXPECT_EQ(box.buttons, static_cast<UINT>(MB_YESNO));
  EXPECT_EQ(box.owner, host().window());
  // IDYES is 6, the number that the plugin writes to the log and to both streams below.
  EXPECT_EQ(box.answer, IDYES);
  EXPECT_TRUE(box.scripted);
  // The log, the standard output and the standard error of the DLL, each with its exact bytes.
  EXPECT_EQ(log().outputs(), std::vector<std::string>{"answer 6\n"});
  EXPECT_EQ(streams().standardOutput(), "out 6\n");
  EXPECT_EQ(streams().standardError(), "err 6\n");
}

TEST_F(StandinSelfTest, MessageBoxWithoutAScriptIsClosedAndCounted) {
  allowUnscriptedDialogs();
  loadFake();
  host().runCommand(1);
  ASSERT_EQ(dialogs().messageBoxes().size(), 1u);
  // The box offers Yes and No, and an unanswered one is closed with No, which is 7 in the log line
  // below.
  EXPECT_EQ(dialogs().messageBoxes()[0].answer, IDNO);
  EXPECT_FALSE(dialogs().messageBoxes()[0].scripted);
  EXPECT_EQ(dialogs().unscripted(), 1);
  EXPECT_TRUE(log().contains("answer 7\n"));
}

TEST_F(StandinSelfTest, ModalDialogIsHandedToItsHandler) {
  loadFake();
  // Handlers are used up in order, one for each dialog. This one returns no value, so the dialog
  // ends by its own OK button: "name typed" and "dialog 1", IDOK being 1.
  dialogs().handleDialog([](HWND dialog) -> std::optional<INT_PTR> {
    EXPECT_EQ(windowText(dialog), L"Name");
    setControlText(dialog, 100, L"typed");
    clickButton(dialog, IDOK);
    return std::nullopt;
  });
  // A returned value ends the dialog with that result, so the second run logs "dialog 42" and no
  // name.
  dialogs().handleDialog([](HWND) -> std::optional<INT_PTR> { return 42; });
  host().runCommand(3);
  host().runCommand(3);
  EXPECT_EQ(log().outputs(),
            (std::vector<std::string>{"setInfo 1\n", "notified 1002 host view 0\n",
                                      "notified 1001 host view 0 status 0\n", "name typed\n",
                                      "dialog 1\n", "dialog 42\n"}));
  ASSERT_EQ(dialogs().dialogs().size(), 2u);
  EXPECT_EQ(dialogs().dialogs()[0].owner, host().window());
  EXPECT_EQ(dialogs().dialogs()[1].result, 42);
  EXPECT_EQ(dialogs().pendingAnswers(), 0u);
}

TEST_F(StandinSelfTest, NarrowMessageBoxTextIsReadInTheWindowsCodePage) {
  dialogs().answerMessageBox(IDOK);
  // 0x96 is the en dash of code page 1252, the narrow code page the plugin's captions use.
  EXPECT_EQ(MessageBoxA(host().window(), "boom", "Quorvel \x96 Error", MB_ICONERROR), IDOK);
  ASSERT_EQ(dialogs().messageBoxes().size(), 1u);
  EXPECT_EQ(dialogs().messageBoxes()[0].caption, L"Quorvel \x2013 Error");
  EXPECT_EQ(dialogs().messageBoxes()[0].icon, static_cast<UINT>(MB_ICONERROR));
  // MB_OK is 0, so a style that names only an icon has it as its buttons.
  EXPECT_EQ(dialogs().messageBoxes()[0].buttons, static_cast<UINT>(MB_OK));
}

TEST_F(StandinSelfTest, LogCaptureKeepsEachOutputOfTheProcessWithItsBytes) {
  // This has no line end on purpose: each call must stay an entry of its own and not be joined
  // with the next.
  OutputDebugStringA("no line end");
  OutputDebugStringA("\x96 narrow\n");
  EXPECT_EQ(log().outputs(), (std::vector<std::string>{"no line end", "\x96 narrow\n"}));
  EXPECT_EQ(LogCapture::logLine("Tree Panel Show"), "***** COFFER LOG ***** : Tree Panel Show\n");
  EXPECT_EQ(log().count("no line end"), 1u);
  log().clear();
  EXPECT_TRUE(log().outputs().empty());
}

TEST(StandinSettingsFolder, LaysOutTheEditorsFoldersAndRemovesThemAfterwards) {
  // Kept outside the block, since folder is destroyed at its end and takes the directory with it.
  std::wstring root;
  {
    SettingsFolder folder;
    root = folder.root();
    EXPECT_EQ(folder.sessionFile(), folder.root() + L"\\settings\\session.xml");
    EXPECT_EQ(folder.pluginsConfigDir(), folder.root() + L"\\settings\\plugins\\Config");
    EXPECT_TRUE(folder.exists(folder.pluginsConfigDir()));
    EXPECT_TRUE(folder.exists(folder.pluginHome() + L"\\Quorvel\\localization"));
    std::wstring file = folder.writePluginLanguageFile(L"german.xml", "<x/>");
    EXPECT_EQ(file, folder.pluginHome() + L"\\Quorvel\\localization\\german.xml");
    EXPECT_EQ(folder.readFile(file), "<x/>");
    // createDocument() makes the folders deep and er on the way and returns a path that readFile()
    // accepts.
    EXPECT_EQ(folder.readFile(folder.createDocument(L"deep\\er\\a.txt", "text")), "text");
    // A file that is missing reads as empty text and not as a failure, so exists() is needed to
    // tell it from an empty one.
    EXPECT_EQ(folder.readFile(L"missing.txt"), "");
  }
  EXPECT_EQ(GetFileAttributesW(root.c_str()), INVALID_FILE_ATTRIBUTES);
}

// The real plugin through the same load sequence.
TEST_F(StandinTest, RealPluginLoadsWithSixCommandsInItsSubmenu) {
  loadPlugin();
  EXPECT_EQ(host().pluginName(), L"Quorvel");
  ASSERT_EQ(host().commandCount(), 6);
  EXPECT_EQ(GetMenuItemCount(host().pluginSubmenu()), 6);
  wchar_t label[64] = {};
  GetMenuStringW(host().pluginsMenu(), 1, label, 64, MF_BYPOSITION);
  EXPECT_STREQ(label, L"Quorvel");
  for (int i = 0; i < 6; ++i) EXPECT_EQ(host().commandId(i), firstPluginCommandId + i);
  // The load sends the real plugin the same two codes as the small one, in the same order.
  EXPECT_EQ(host().notificationCodes(), (std::vector<unsigned int>{editor::tbModification, NPPN_READY}));
  EXPECT_TRUE(host().isUnicode());
  // Read at getFuncsArray and again at NPPN_READY, each time as one whole line.
  EXPECT_EQ(log().count(LogCapture::logLine("Native Lang file name: [english.xml]")), 2u);
}

TEST_F(StandinTest, RealPanelIsDockedInTheContainerAndFollowsItsCommand) {
  loadPlugin();
  host().runCommand(0);
  ASSERT_EQ(host().dockingRegistrations().size(), 1u);
  const DockingRegistration& registration = host().dockingRegistrations()[0];
  EXPECT_EQ(registration.moduleName, L"Quorvel.dll");
  EXPECT_EQ(registration.record.dlgID, 0);
  EXPECT_EQ(GetParent(host().panel()), host().dockContainer());
  EXPECT_TRUE(host().panelVisible());
  ASSERT_FALSE(host().themeRequests().empty());
  EXPECT_EQ(host().themeRequests()[0].flags, darkModeThemeAtCreation);
  EXPECT_EQ(host().themeRequests()[0].window, host().panel());
  host().runCommand(0);
  EXPECT_FALSE(host().panelVisible());
  ASSERT_FALSE(host().dockingCalls().empty());
  // Only the last call is checked, so docking calls made while the panel was created do not
  // matter.
  EXPECT_EQ(host().dockingCalls().back().message, static_cast<UINT>(NPPM_DMMHIDE));
  EXPECT_EQ(host().dockingCalls().back().window, host().panel());
}

}  // namespace
