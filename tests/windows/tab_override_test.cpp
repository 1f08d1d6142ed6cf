// The tab-navigation override: switched on, the editor's next-tab and previous-tab commands walk
// the tree's order and never reach the editor's own handling; switched off, the editor's window
// is as it was, unless another procedure came after ours.
#include <gtest/gtest.h>

#include "sync_test_support.h"

namespace quorvel {
namespace {

using namespace synctest;
using standin::BufferId;
using standin::mainView;

constexpr int overrideCommand = 2;

// Stands in for the editor's own window procedure (below the plugin's) or for another plugin's
// subclass (above it): records the tab commands it sees and passes everything on.
struct Recorder {
  WNDPROC next = nullptr;
  std::vector<unsigned> commands;
};
Recorder* installed[2] = {nullptr, nullptr};

template <int slot>
LRESULT CALLBACK record(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && (LOWORD(wParam) == npp::IDM_VIEW_TAB_NEXT || LOWORD(wParam) == npp::IDM_VIEW_TAB_PREV)) {
    installed[slot]->commands.push_back(LOWORD(wParam));
  }
  return CallWindowProcW(installed[slot]->next, window, message, wParam, lParam);
}

template <int slot>
void subclass(HWND window, Recorder& recorder) {
  installed[slot] = &recorder;
  recorder.next = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&record<slot>)));
}

class TabOverrideTest : public SyncScenario {
 protected:
  // A folder holding c before a and b at the top: the tree's order is c, a, b, the tabs' a, b, c.
  void SetUp() override {
    SyncScenario::SetUp();
    a = settings().createDocument(L"a.txt");
    b = settings().createDocument(L"b.txt");
    c = settings().createDocument(L"c.txt");
    settings().writeStorageFile(
        storedRoot(json::array({storedFile(a, 2), storedFile(b, 3)}),
                   json::array({storedFolder("F", 0, json::array({storedFile(c, 1)}), json::array(), true)}))
            .dump());
    bufA = host().addDocument(a, mainView);
    bufB = host().addDocument(b, mainView);
    bufC = host().addDocument(c, mainView);
    host().activate(bufA, mainView);
    subclass<0>(host().window(), editorOwn);
  }
  void TearDown() override {
    SetWindowLongPtrW(host().window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editorOwn.next));
    SyncScenario::TearDown();
  }
  void tab(unsigned command) { SendMessageW(host().window(), WM_COMMAND, MAKEWPARAM(command, 1), 0); }
  LONG_PTR hostProcedure() { return GetWindowLongPtrW(host().window(), GWLP_WNDPROC); }

  std::wstring a, b, c;
  BufferId bufA = 0, bufB = 0, bufC = 0;
  Recorder editorOwn;
};

TEST_F(TabOverrideTest, SwitchedOnTheTabCommandsWalkTheTreeAndTheEditorNeverSeesThem) {
  loadPlugin();
  showPanel();
  host().runCommand(overrideCommand);
  ASSERT_FALSE(host().menuChecks().empty());
  EXPECT_EQ(host().menuChecks().back().commandId, host().commandId(overrideCommand));
  EXPECT_TRUE(host().menuChecks().back().checked);

  struct Step {
    unsigned command;
    BufferId active;
  };
  // From a: next is b, then the walk wraps to the folder's c, then a; previous goes back.
  const Step steps[] = {{npp::IDM_VIEW_TAB_NEXT, bufB}, {npp::IDM_VIEW_TAB_NEXT, bufC},
                        {npp::IDM_VIEW_TAB_NEXT, bufA}, {npp::IDM_VIEW_TAB_PREV, bufC}};
  for (const Step& step : steps) {
    tab(step.command);
    EXPECT_EQ(host().currentBuffer(), step.active);
  }
  EXPECT_TRUE(editorOwn.commands.empty());

  // Off again: the editor's own procedure is back in front and handles the commands.
  host().runCommand(overrideCommand);
  EXPECT_FALSE(host().menuChecks().back().checked);
  EXPECT_EQ(hostProcedure(), reinterpret_cast<LONG_PTR>(&record<0>));
  tab(npp::IDM_VIEW_TAB_NEXT);
  EXPECT_EQ(editorOwn.commands, std::vector<unsigned>{npp::IDM_VIEW_TAB_NEXT});
  EXPECT_EQ(host().currentBuffer(), bufC);
}

// The editor's loop gives the tree's keys to the dialog manager before its accelerators: the
// tree takes Ctrl+PageDown and Ctrl+PageUp itself, walks as the commands do, and keeps the
// keyboard.
TEST_F(TabOverrideTest, CtrlPageDownAndUpWalkTheTreeFromTheFocusedTree) {
  loadPlugin();
  showPanel();
  host().runCommand(overrideCommand);
  // The showing handed the keyboard to the editor; the user clicks into the tree.
  host().pumpMessages();
  SetFocus(tree());
  const auto selectedData = [this] {
    const auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree(), TVM_GETNEXTITEM, TVGN_CARET, 0));
    TVITEMW read{};
    read.mask = TVIF_PARAM;
    read.hItem = item;
    return item != nullptr && SendMessageW(tree(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read)) ? read.lParam : -1;
  };
  struct Step {
    WORD key;
    BufferId active;
    LPARAM order;  // of the entry selected afterwards
  };
  const Step steps[] = {{VK_NEXT, bufB, 3}, {VK_NEXT, bufC, 1}, {VK_NEXT, bufA, 2}, {VK_PRIOR, bufC, 1}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.order);
    paneltest::typeKey(host(), step.key, {true});
    EXPECT_EQ(host().currentBuffer(), step.active);
    EXPECT_EQ(selectedData(), step.order);
    EXPECT_EQ(GetFocus(), tree());
  }
  EXPECT_TRUE(editorOwn.commands.empty());
}

TEST_F(TabOverrideTest, TheConfigurationSwitchesItOnAtLoadWithTheCheckMark) {
  settings().writeConfigFile(R"({"*ConfigurationFor*": "Quorvel", "overrideShortcuts": true})");
  loadPlugin();
  EXPECT_TRUE(host().menuItemChecked(overrideCommand));
  EXPECT_NE(hostProcedure(), reinterpret_cast<LONG_PTR>(&record<0>));
  showPanel();
  tab(npp::IDM_VIEW_TAB_PREV);
  EXPECT_EQ(host().currentBuffer(), bufC);  // before a in the tree's order
  EXPECT_TRUE(editorOwn.commands.empty());
}

TEST_F(TabOverrideTest, AnotherSubclassAfterOursIsNotCutOffWhenSwitchingOff) {
  loadPlugin();
  showPanel();
  host().runCommand(overrideCommand);
  Recorder otherPlugin;
  subclass<1>(host().window(), otherPlugin);

  log().clear();
  host().runCommand(overrideCommand);
  // Ours stays in the chain, passing everything on: the other plugin and the editor see the
  // command, and the editor's own handling runs.
  EXPECT_EQ(hostProcedure(), reinterpret_cast<LONG_PTR>(&record<1>));
  EXPECT_EQ(log().count(standin::LogCapture::logLine(
                "Tab navigation override passes everything on: another window procedure came after it")),
            1u);
  tab(npp::IDM_VIEW_TAB_NEXT);
  EXPECT_EQ(otherPlugin.commands.size(), 1u);
  EXPECT_EQ(editorOwn.commands.size(), 1u);
  EXPECT_EQ(host().currentBuffer(), bufA);

  // On again: ours takes the commands over once more, without a second subclass.
  host().runCommand(overrideCommand);
  EXPECT_EQ(hostProcedure(), reinterpret_cast<LONG_PTR>(&record<1>));
  tab(npp::IDM_VIEW_TAB_NEXT);
  EXPECT_EQ(host().currentBuffer(), bufB);
  EXPECT_EQ(editorOwn.commands.size(), 1u);
  SetWindowLongPtrW(host().window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(otherPlugin.next));
}

}  // namespace
}  // namespace quorvel
