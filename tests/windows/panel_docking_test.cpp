// The panel as the editor's docking manager and message loop see it: the modeless-dialog list
// that hands it its keys, the container's close button, and the caption the manager builds from
// the title buffer it was given at registration.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/win32/text.h"
#include "panel_test_support.h"

namespace quorvel {
namespace {

using namespace paneltest;

constexpr int panelCommand = 0;

class PanelDockingTest : public standin::StandinTest {
 protected:
  void showPanel() {
    loadPlugin();
    host().runCommand(panelCommand);
    ASSERT_TRUE(host().panelVisible());
  }
};

TEST_F(PanelDockingTest, PanelIsAModelessDialogFromItsCreationUntilItsWindowGoes) {
  showPanel();
  HWND panel = host().panel();
  ASSERT_EQ(host().modelessCalls().size(), 1u);
  EXPECT_EQ(host().modelessCalls()[0].operation, npp::modelessDialogAdd);
  EXPECT_EQ(host().modelessCalls()[0].window, panel);
  EXPECT_EQ(host().modelessDialogs(), std::vector<HWND>{panel});

  host().runCommand(panelCommand);  // hiding and showing keep the one registration
  host().runCommand(panelCommand);
  EXPECT_EQ(host().modelessCalls().size(), 1u);

  ASSERT_TRUE(host().unload());
  ASSERT_EQ(host().modelessCalls().size(), 2u);
  const standin::ModelessCall& removal = host().modelessCalls()[1];
  EXPECT_EQ(removal.operation, npp::modelessDialogRemove);
  EXPECT_EQ(removal.window, panel);
  EXPECT_TRUE(removal.windowAlive) << "removed only after the window was gone";
  EXPECT_EQ(removal.answer, 0) << "the editor did not find it";
  EXPECT_TRUE(host().modelessDialogs().empty());
}

TEST_F(PanelDockingTest, HalfMadePanelLeavesTheModelessListBeforeItsWindowGoes) {
  settings().writeFile(settings().pluginsConfigDir() + L"\\Quorvel", "not a folder");
  dialogs().answerMessageBox(IDOK);
  loadPlugin();
  host().runCommand(panelCommand);
  ASSERT_EQ(dialogs().messageBoxes().size(), 1u);
  ASSERT_EQ(host().modelessCalls().size(), 2u);
  EXPECT_EQ(host().modelessCalls()[0].operation, npp::modelessDialogAdd);
  EXPECT_EQ(host().modelessCalls()[1].operation, npp::modelessDialogRemove);
  EXPECT_EQ(host().modelessCalls()[1].window, host().modelessCalls()[0].window);
  EXPECT_TRUE(host().modelessCalls()[1].windowAlive);
  EXPECT_EQ(host().modelessCalls()[1].answer, 0);
  EXPECT_TRUE(host().modelessDialogs().empty());
}

// Records the WM_COMMAND IDCANCEL that the dialog manager sends the panel for Esc.
class CancelWatch {
 public:
  explicit CancelWatch(HWND panel) {
    watched = panel;
    cancels = 0;
    hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &record, nullptr, GetCurrentThreadId());
  }
  ~CancelWatch() { UnhookWindowsHookEx(hook_); }
  CancelWatch(const CancelWatch&) = delete;
  CancelWatch& operator=(const CancelWatch&) = delete;

  static inline HWND watched = nullptr;
  static inline int cancels = 0;

 private:
  static LRESULT CALLBACK record(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message->hwnd == watched && message->message == WM_COMMAND &&
        LOWORD(message->wParam) == IDCANCEL) {
      ++cancels;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  HHOOK hook_ = nullptr;
};

// Esc in the tree goes through the editor's message loop. Registered, the dialog manager turns
// it into IDCANCEL for the panel; taken off the list, it is only a key for the tree view.
TEST_F(PanelDockingTest, EscapeInTheTreeReachesThePanelAsCancelThroughTheEditorsLoop) {
  showPanel();
  HWND panel = host().panel();
  HWND tree = treeOf(host());
  for (const bool registered : {true, false}) {
    SCOPED_TRACE(registered ? "registered" : "taken off the list");
    if (!registered) {
      SendMessageW(host().window(), npp::NPPM_MODELESSDIALOG, npp::modelessDialogRemove,
                   reinterpret_cast<LPARAM>(panel));
    }
    SetFocus(tree);
    CancelWatch watch(panel);
    PostMessageW(tree, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    host().pumpMessages();
    EXPECT_EQ(CancelWatch::cancels, registered ? 1 : 0);
  }
}

// The close button: the panel allows it and is hidden, stays registered, and the next command
// shows it again; closed at the end, the configuration records it as not showing.
TEST_F(PanelDockingTest, CloseButtonHidesThePanelAndTheNextCommandShowsIt) {
  showPanel();
  HWND panel = host().panel();

  EXPECT_TRUE(host().clickPanelCloseButton());
  EXPECT_FALSE(host().panelVisible());
  EXPECT_EQ(host().modelessDialogs(), std::vector<HWND>{panel}) << "closed, not destroyed";

  host().clearRecords();
  host().runCommand(panelCommand);
  EXPECT_TRUE(host().panelVisible());
  ASSERT_EQ(host().dockingCalls().size(), 1u);
  EXPECT_EQ(host().dockingCalls()[0].message, static_cast<UINT>(npp::NPPM_DMMSHOW));

  // Closed for good: the configuration records the panel as not showing.
  EXPECT_TRUE(host().clickPanelCloseButton());
  host().shutdown();
  const json config = readJson(settings().readFile(settings().configFile()));
  ASSERT_TRUE(config.is_object());
  EXPECT_EQ(config["QuorvelTabSelected"], false);
  EXPECT_FALSE(host().dockingRegistrations()[0].visibleAtShutdown);
}

std::string languageFile(const char* title) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Language><Menu>") +
         "<Item id=\"IDM_PLUGIN_TITLE\" text=\"" + title + "\"/></Menu></Language>";
}

// The show-panel entry of the Plugins menu carries the check mark exactly while the panel shows,
// whichever way it came or went; a relabelling for a new language keeps it.
TEST_F(PanelDockingTest, ShowPanelIsCheckedExactlyWhileThePanelShows) {
  struct Step {
    const char* what;
    std::function<void(standin::Host&)> act;
  };
  const Step steps[] = {
      {"created by the command", [](standin::Host& h) { h.runCommand(panelCommand); }},
      {"hidden by the command", [](standin::Host& h) { h.runCommand(panelCommand); }},
      {"shown by the command", [](standin::Host& h) { h.runCommand(panelCommand); }},
      {"relabelled for a new language", [](standin::Host& h) { h.changeNativeLanguage("german.xml"); }},
      {"closed by its close button", [](standin::Host& h) { EXPECT_TRUE(h.clickPanelCloseButton()); }},
      {"relabelled while hidden", [](standin::Host& h) { h.changeNativeLanguage("english.xml"); }},
      {"shown again", [](standin::Host& h) { h.runCommand(panelCommand); }},
  };
  settings().writePluginLanguageFile(L"german.xml", languageFile("Eigener Baum"));
  loadPlugin();
  EXPECT_FALSE(host().menuItemChecked(panelCommand)) << "before the panel exists";
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act(host());
    EXPECT_EQ(host().menuItemChecked(panelCommand), host().panelVisible());
  }
}

// At the editor's start the panel that showed at the last exit comes back, checked, while the
// editor's window (and so the panel's) is still hidden.
TEST_F(PanelDockingTest, ShowPanelIsCheckedForThePanelRestoredAtStartUp) {
  standin::StartUp how;
  how.panelWasShowing = true;
  ASSERT_TRUE(host().startUp(how)) << host().loadError();
  ASSERT_TRUE(host().panelVisible());
  EXPECT_TRUE(host().menuItemChecked(panelCommand));
}

// The manager keeps the pointer it was given: a new language's title must show up through it,
// still readable after NPPN_SHUTDOWN, and a refresh while the panel is hidden changes nothing.
TEST_F(PanelDockingTest, LanguageChangeRetitlesTheCaptionThroughTheRegisteredBuffer) {
  settings().writePluginLanguageFile(L"german.xml", languageFile("Eigener Baum"));
  settings().writePluginLanguageFile(L"french.xml", languageFile("Arbre \xC3\xA0 soi"));
  showPanel();
  const standin::DockingRegistration& docking = host().dockingRegistrations().front();
  EXPECT_EQ(host().dockCaption(), L"Quorvel");
  const wchar_t* registered = docking.record.pszName;

  host().clearRecords();
  host().changeNativeLanguage("german.xml");
  EXPECT_EQ(host().dockCaption(), L"Eigener Baum");
  EXPECT_EQ(docking.address->pszName, registered) << "the plugin's struct keeps the same buffer";
  ASSERT_EQ(host().dockingCalls().size(), 1u);
  EXPECT_EQ(host().dockingCalls()[0].message, static_cast<UINT>(npp::NPPM_DMMUPDATEDISPINFO));
  EXPECT_EQ(host().dockingCalls()[0].name, L"Eigener Baum");

  host().runCommand(panelCommand);  // hidden
  host().changeNativeLanguage("french.xml");
  EXPECT_EQ(docking.caption, L"Eigener Baum");

  host().shutdown();
  EXPECT_TRUE(docking.readAtShutdown);
  EXPECT_EQ(docking.nameAtShutdown, L"Arbre \u00E0 soi");
  EXPECT_EQ(docking.moduleNameAtShutdown, L"Quorvel.dll");
}

TEST(FixedBufferCopy, CutsToTheBufferWithoutSplittingASurrogatePair) {
  const std::wstring pair = L"\xD83C\xDF33";  // U+1F333, one character in two units
  const struct {
    std::wstring text;
    std::size_t capacity;
    std::wstring kept;
  } cases[] = {
      {L"Quorvel", 16, L"Quorvel"},
      {L"Quorvel", 8, L"Quorvel"},
      {L"Quorvel", 4, L"Quo"},
      {L"ab" + pair, 4, L"ab"},
      {L"ab" + pair, 5, L"ab" + pair},
      {L"ab" + pair + L"c", 5, L"ab" + pair},
      {pair, 2, L""},
      {L"", 1, L""},
  };
  for (const auto& c : cases) {
    std::wstring buffer(c.capacity + 2, L'#');
    copyIntoFixedBuffer(c.text, buffer.data(), c.capacity);
    EXPECT_EQ(std::wstring(buffer.c_str()), c.kept) << c.capacity;
    EXPECT_EQ(buffer.substr(c.capacity), L"##") << "nothing written past the capacity";
  }
  wchar_t untouched[2] = {L'#', L'#'};
  copyIntoFixedBuffer(L"x", untouched, 0);
  EXPECT_EQ(untouched[0], L'#');
}

}  // namespace
}  // namespace quorvel
