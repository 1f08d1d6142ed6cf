// The stand-in's answers to the editor messages whose edge cases a plugin meets: folder queries
// with small buffers, counts and indexes with odd arguments, menu commands, the modeless-dialog
// list and the docking manager's copy of a registered record.
#include <cstring>
#include <string>
#include <vector>

#include "standin.h"

namespace {

using namespace quorvel::standin;
using namespace quorvel::npp;

// Sends straight to the host's window, as a plugin does, and hands back the raw LRESULT for the
// test to judge. The arguments default to 0, so a call that leaves out lParam passes a null
// buffer.
class StandinAnswersTest : public StandinTest {
 protected:
  LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(host().window(), message, wParam, lParam);
  }
};

TEST_F(StandinAnswersTest, FolderQueriesAnswerTheLengthAndLeaveATooSmallBufferAlone) {
  struct Case {
    UINT message;
    std::wstring folder;
    // The answer to a null buffer. It must not depend on the size in wParam, so both 0 and 1000
    // are tried.
    LRESULT withoutBuffer;
    LRESULT copied;  // the answer when the buffer is big enough
  };
  // Characters without the terminating null, cast to the signed type of the answers so that the
  // two compare cleanly.
  const auto length = [](const std::wstring& folder) { return static_cast<LRESULT>(folder.size()); };
  const Case cases[] = {
      {NPPM_GETPLUGINSCONFIGDIR, settings().pluginsConfigDir(), length(settings().pluginsConfigDir()),
       TRUE},
      {NPPM_GETPLUGINHOMEPATH, settings().pluginHome(), length(settings().pluginHome()),
       length(settings().pluginHome())},
      // The program folder tells no length: TRUE, and only a buffer that holds it gets it.
      {NPPM_GETNPPDIRECTORY, settings().nppDirectory(), TRUE, TRUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(send(c.message, 0, 0), c.withoutBuffer);
    EXPECT_EQ(send(c.message, 1000, 0), c.withoutBuffer);
    // None of these sizes leaves room for the terminating null. For a folder of 20 characters, 1,
    // 10 and 20 must all fail, and the first size that works is 21, tried after the loop.
    for (const std::size_t size : {std::size_t{1}, c.folder.size() / 2, c.folder.size()}) {
      // Four characters longer than the folder and filled with x, so the comparison below catches
      // a partial copy, a lone terminator and a write a little past the stated size.
      std::wstring buffer(c.folder.size() + 4, L'x');
      EXPECT_EQ(send(c.message, size, reinterpret_cast<LPARAM>(buffer.data())), 0) << size;
      EXPECT_EQ(buffer, std::wstring(c.folder.size() + 4, L'x')) << size;
    }
    // Exactly one character more than the folder. Reading it back through c_str() also proves the
    // terminator was written, since a leftover x at the end would make the texts differ.
    std::wstring buffer(c.folder.size() + 1, L'x');
    EXPECT_EQ(send(c.message, buffer.size(), reinterpret_cast<LPARAM>(buffer.data())), c.copied);
    EXPECT_EQ(std::wstring(buffer.c_str()), c.folder);
  }
  // A folder named instead, as a test injects it.
  host().setProgramFolderAnswer(std::wstring(40000, L'p'));
  // 32768 characters cannot hold the injected 40000, so the answer is FALSE and the buffer keeps
  // its filling.
  std::wstring buffer(32768, L'x');
  EXPECT_EQ(send(NPPM_GETNPPDIRECTORY, buffer.size(), reinterpret_cast<LPARAM>(buffer.data())), FALSE);
  EXPECT_EQ(buffer, std::wstring(32768, L'x'));
}

TEST_F(StandinAnswersTest, CountsAndIndexesFollowTheEditorsArgumentRules) {
  const std::wstring a = settings().createDocument(L"a.txt");
  const std::wstring b = settings().createDocument(L"b.txt");
  const std::wstring c = settings().createDocument(L"c.txt");
  host().addDocument(a, mainView);
  BufferId second = host().addDocument(b, mainView);
  host().addDocument(c, secondView);
  const struct {
    LPARAM which;
    // The total of 3 is the main view's 2 and the second view's 1. The values 3 and -1 name no
    // kind of count and give 0, not the total.
    LRESULT count;
  } counts[] = {{allOpenFiles, 3}, {primaryViewFiles, 2}, {secondViewFiles, 1}, {3, 0}, {-1, 0}};
  for (const auto& k : counts) {
    EXPECT_EQ(send(NPPM_GETNBOPENFILES, 0, k.which), k.count) << k.which;
  }
  // Only SUB_VIEW names the second view; everything else is the main one.
  const struct {
    LPARAM view;
    // Index 1 in the main view is b, the later of its two tabs; index 0 in the second view is c,
    // its only one. The odd values 2, -1 and 0x40000000 must therefore answer 1, as the main view
    // does.
    LRESULT index;
  } indexes[] = {{0, 1}, {1, 0}, {2, 1}, {-1, 1}, {0x40000000, 1}};
  for (const auto& k : indexes) {
    EXPECT_EQ(send(NPPM_GETCURRENTDOCINDEX, 0, k.view), k.index) << k.view;
  }
  wchar_t path[MAX_PATH] = {};
  EXPECT_EQ(send(NPPM_GETFULLPATHFROMBUFFERID, second, reinterpret_cast<LPARAM>(path)),
            static_cast<LRESULT>(b.size()));
  EXPECT_EQ(std::wstring(path), b);
  EXPECT_EQ(send(NPPM_GETFULLPATHFROMBUFFERID, 0x1234, reinterpret_cast<LPARAM>(path)), -1);
  // Once the document is closed in both views its id is unknown, so even a query without a buffer
  // answers -1 instead of a length.
  host().closeEverywhere(second);
  EXPECT_EQ(send(NPPM_GETFULLPATHFROMBUFFERID, second, 0), -1);
}

// wParam means nothing to the editor: the command acts on the current view's current document.
TEST_F(StandinAnswersTest, MenuCommandActsOnTheCurrentDocumentOfTheCurrentView) {
  BufferId a = host().openFile(settings().createDocument(L"a.txt"), mainView);
  // The editor opens into the current view only: b reaches the second view by a move.
  BufferId b = host().openFile(settings().createDocument(L"b.txt"), mainView);
  ASSERT_TRUE(host().moveToOtherView(b, mainView));
  ASSERT_EQ(host().currentView(), secondView);
  // Each of the two commands passes the view that is not current, so a host that obeyed wParam
  // would record the wrong view and the wrong buffer.
  EXPECT_EQ(send(NPPM_MENUCOMMAND, mainView, 42028), TRUE);
  host().activate(a, mainView);
  EXPECT_EQ(send(NPPM_MENUCOMMAND, secondView, 42029), TRUE);
  ASSERT_EQ(host().menuCommands().size(), 2u);
  EXPECT_EQ(host().menuCommands()[0].commandId, 42028);
  EXPECT_EQ(host().menuCommands()[0].view, secondView);
  EXPECT_EQ(host().menuCommands()[0].buffer, b);
  EXPECT_EQ(host().menuCommands()[1].view, mainView);
  EXPECT_EQ(host().menuCommands()[1].buffer, a);
  // The argument is still recorded as it was sent, although it had no effect on the view.
  EXPECT_EQ(host().menuCommands()[1].wParam, static_cast<WPARAM>(secondView));
}

TEST_F(StandinAnswersTest, ModelessDialogListAnswersAsTheEditorDoes) {
  HWND first = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 1, 1, host().window(), nullptr,
                               nullptr, nullptr);
  HWND other = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 1, 1, host().window(), nullptr,
                               nullptr, nullptr);
  const auto as = [](HWND window) { return reinterpret_cast<LPARAM>(window); };
  // The two operations use 0 in opposite senses. Adding answers the handle when the window goes in
  // and 0 when it is already listed; removing answers 0 when the window was taken out and the
  // handle when it was not in the list. So the first removal of a window gives 0 and the second
  // gives its handle back.
  const struct {
    WPARAM operation;
    HWND window;
    LRESULT answer;
  } steps[] = {
      {modelessDialogAdd, first, as(first)},     {modelessDialogAdd, first, 0},
      {modelessDialogAdd, other, as(other)},     {modelessDialogRemove, first, 0},
      {modelessDialogRemove, first, as(first)},  {modelessDialogRemove, other, 0},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(send(NPPM_MODELESSDIALOG, step.operation, as(step.window)), step.answer);
  }
  EXPECT_TRUE(host().modelessDialogs().empty());
  // Refused calls are recorded too: six steps, six entries.
  ASSERT_EQ(host().modelessCalls().size(), 6u);
  EXPECT_TRUE(host().modelessCalls()[0].windowAlive);
  DestroyWindow(first);
  DestroyWindow(other);
}

TEST_F(StandinAnswersTest, RegistrationWritesTheSavedPlaceIntoTheCallersRecord) {
  // A saved place is found by module name, ignoring case, together with the dialog id. Some.dll
  // with id 2 matches the second entry; Some.dll with id 0 matches neither, although Other.dll has
  // a place under that id.
  host().setSavedDockingPlace({L"Other.dll", 0, 3, {1, 1, 2, 2}});
  host().setSavedDockingPlace({L"some.DLL", 2, 1, {10, 20, 300, 400}});
  const struct {
    const wchar_t* module;
    int dlgID;
    int previousContainer;
    LONG right;
  } cases[] = {{L"Some.dll", 2, 1, 300}, {L"Some.dll", 0, 7, 0}, {L"Third.dll", 2, 7, 0}};
  for (const auto& c : cases) {
    HWND client = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, host().window(),
                                  nullptr, nullptr, nullptr);
    // LoadIconW gives a shared icon, which must not be destroyed. The registration destroys the
    // icon it is handed, so it gets a private copy.
    HICON icon = CopyIcon(LoadIconW(nullptr, IDI_APPLICATION));
    tTbData record{};
    record.hClient = client;
    record.pszName = L"Panel";
    record.dlgID = c.dlgID;
    record.uMask = dockingIconTab;
    record.hIconTab = icon;
    // A marker no saved place uses: finding 7 afterwards shows that the record was left alone,
    // while a matched place overwrites it.
    record.iPrevCont = 7;
    record.pszModuleName = c.module;
    send(NPPM_DMMREGASDCKDLG, 0, reinterpret_cast<LPARAM>(&record));
    EXPECT_EQ(record.iPrevCont, c.previousContainer) << c.dlgID;
    EXPECT_EQ(record.rcFloat.right, c.right);
    const DockingRegistration& registration = host().dockingRegistrations().back();
    EXPECT_EQ(registration.record.iPrevCont, c.previousContainer);
    // The plugin's icon is gone; the editor's copy is a different, living one.
    ICONINFO info{};
    EXPECT_FALSE(GetIconInfo(icon, &info));
    ASSERT_TRUE(GetIconInfo(registration.record.hIconTab, &info));
    // GetIconInfo creates both bitmaps for the caller, who has to delete them.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    // Compares the pointers, not the characters. The plugin has to keep its texts alive for as
    // long as the panel is registered.
    EXPECT_EQ(registration.record.pszName, record.pszName) << "texts stay the plugin's pointers";
  }
}

// A client dialog that answers DMN_CLOSE with whatever its user data holds.
INT_PTR CALLBACK closeAnswerProc(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == DMN_CLOSE) {
    // For WM_NOTIFY a dialog procedure's return value only says that the message was handled. The
    // sender receives what is stored in DWLP_MSGRESULT, and only if TRUE is returned.
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, GetWindowLongPtrW(dialog, GWLP_USERDATA));
    return TRUE;
  }
  return FALSE;
}

TEST_F(StandinAnswersTest, CloseButtonIsRefusedByANonzeroAnswerAndHidesOtherwise) {
  // A dialog template must start on a DWORD boundary and be followed by its menu, class and title.
  // A zero word for each means no menu, the default dialog class and an empty title.
  struct alignas(4) Template {
    DLGTEMPLATE header;
    WORD menu, windowClass, title;
  } dialogTemplate{};
  dialogTemplate.header.style = WS_CHILD;
  HWND client = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), &dialogTemplate.header,
                                           host().window(), &closeAnswerProc, 0);
  ASSERT_NE(client, nullptr);
  tTbData record{};
  record.hClient = client;
  record.pszName = L"Closable";
  record.pszModuleName = L"Some.dll";
  send(NPPM_DMMREGASDCKDLG, 0, reinterpret_cast<LPARAM>(&record));
  // Registration alone shows the panel; no show message was sent.
  ASSERT_TRUE(host().panelVisible());

  SetWindowLongPtrW(client, GWLP_USERDATA, 1);
  EXPECT_FALSE(host().clickPanelCloseButton());
  EXPECT_TRUE(host().panelVisible());
  SetWindowLongPtrW(client, GWLP_USERDATA, 0);
  EXPECT_TRUE(host().clickPanelCloseButton());
  EXPECT_FALSE(host().panelVisible());
  EXPECT_FALSE(host().clickPanelCloseButton()) << "a hidden panel has no close button";
  // Closing only hides the panel. The client window lives on and still belongs to the test.
  EXPECT_TRUE(IsWindow(client));
}

// The manager works from its copy: the texts are read through the plugin's pointers again, the
// struct itself is never looked at after the registration.
TEST_F(StandinAnswersTest, DockingManagerCaptionComesFromItsCopyWhileTheClientShows) {
  HWND client = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, host().window(),
                                nullptr, nullptr, nullptr);
  // Writable arrays, so that the text can change while the pointers the manager copied stay the
  // same.
  wchar_t name[16] = L"First";
  wchar_t info[16] = L"one";
  tTbData record{};
  record.hClient = client;
  record.pszName = name;
  record.uMask = dockingAddInfo;
  record.pszAddInfo = info;
  record.pszModuleName = L"Some.dll";
  ASSERT_EQ(send(NPPM_DMMREGASDCKDLG, 0, reinterpret_cast<LPARAM>(&record)), TRUE);
  EXPECT_EQ(host().dockCaption(), L"First - one");

  wcscpy(name, L"Second");
  const wchar_t elsewhere[] = L"Elsewhere";
  record.pszName = elsewhere;  // a new pointer in the plugin's struct is not seen
  // Would drop the " - one" part if the manager looked at this struct again.
  record.uMask = 0;
  send(NPPM_DMMUPDATEDISPINFO, 0, reinterpret_cast<LPARAM>(client));
  EXPECT_EQ(host().dockCaption(), L"Second - one");

  send(NPPM_DMMHIDE, 0, reinterpret_cast<LPARAM>(client));
  wcscpy(info, L"two");
  send(NPPM_DMMUPDATEDISPINFO, 0, reinterpret_cast<LPARAM>(client));  // hidden: nothing
  // Read from the registration, because the panel is hidden at this point. The new text "two" must
  // wait for an update sent while the client shows.
  EXPECT_EQ(host().dockingRegistrations()[0].caption, L"Second - one");
  send(NPPM_DMMSHOW, 0, reinterpret_cast<LPARAM>(client));
  send(NPPM_DMMUPDATEDISPINFO, 0, reinterpret_cast<LPARAM>(client));
  EXPECT_EQ(host().dockCaption(), L"Second - two");
  // Update, hide, update, show, update; the registration is not counted. Entry 2 is the update
  // sent while hidden, which produced no caption and so has an empty name.
  ASSERT_EQ(host().dockingCalls().size(), 5u);
  EXPECT_EQ(host().dockingCalls()[0].name, L"Second - one");
  EXPECT_EQ(host().dockingCalls()[2].name, L"");
}

}  // namespace
