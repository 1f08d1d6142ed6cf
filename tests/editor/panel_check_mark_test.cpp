// The check mark of "Show Quorvel Panel" in the real editor's Plugins menu, read inside the
// editor's process by the menu probe: it follows the panel when the user shows and hides it
// from the menu with the keyboard, when the user closes it with the close button of its
// docking caption, and when the editor brings the panel back at start-up.
#include <functional>

#include "menu_probe_client.h"
#include "real_input.h"
#include "scenario.h"

namespace quorvel::editor {
namespace {

constexpr const wchar_t* panelItem = L"Show Quorvel Panel";

BOOL CALLBACK countMenuWindows(HWND window, LPARAM count) {
  if (windowClass(window) == L"#32768" && IsWindowVisible(window)) ++*reinterpret_cast<int*>(count);
  return TRUE;
}

// The docking container around the panel's dialog: the nearest ancestor not much wider than the
// dialog (the docking manager beyond it spans the editor's whole client area).
HWND dockingContainer(const RunningEditor& editor, HWND dialog) {
  RECT own{};
  GetWindowRect(dialog, &own);
  HWND container = dialog;
  for (HWND parent = GetParent(dialog); parent != nullptr && parent != editor.window();
       parent = GetParent(parent)) {
    RECT around{};
    GetWindowRect(parent, &around);
    if (around.right - around.left > own.right - own.left + 24) break;
    container = parent;
  }
  return container;
}

// The container's caption: its child above the panel's dialog, as wide as the container.
struct CaptionSearch {
  HWND container;
  LONG dialogTop;
  HWND found = nullptr;
};

BOOL CALLBACK findCaption(HWND window, LPARAM search) {
  auto& state = *reinterpret_cast<CaptionSearch*>(search);
  RECT rect{};
  GetWindowRect(window, &rect);
  if (GetParent(window) == state.container && IsWindowVisible(window) &&
      rect.bottom <= state.dialogTop + 1 && rect.bottom > rect.top) {
    state.found = window;
    return FALSE;
  }
  return TRUE;
}

class PanelCheckMark : public EditorScenario {
 protected:
  int openMenus() {
    int count = 0;
    EnumThreadWindows(editor().threadId(), &countMenuWindows, reinterpret_cast<LPARAM>(&count));
    return count;
  }

  std::optional<MenuProbeAnswer> panelEntry() { return askMenuProbe(editor(), panelItem); }

  void expectChecked(bool checked, const std::string& when) {
    std::optional<MenuProbeAnswer> last;
    waitFor(
        [&] {
          last = panelEntry();
          return last && last->checked == checked;
        },
        Milliseconds(5000));
    ASSERT_TRUE(last.has_value()) << "the probe found no \"Show Quorvel Panel\" item " << when;
    EXPECT_EQ(last->checked, checked)
        << "\"Show Quorvel Panel\" " << (checked ? "has no" : "has a") << " check mark " << when;
  }

  // Plugins > Quorvel > Show Quorvel Panel with the keyboard: F10 and P open the Plugins menu on its
  // first item, the arrows walk to Quorvel's submenu and into it, Enter picks the item.
  void choosePanelItemWithKeys() {
    const auto where = panelEntry();
    ASSERT_TRUE(where.has_value()) << "the probe found no \"Show Quorvel Panel\" item";
    SetForegroundWindow(editor().window());
    typeKey(VK_F10);  // the menu bar takes the keyboard
    typeKey('P');     // and opens Plugins, its "&Plugins"
    ASSERT_TRUE(waitFor([&] { return openMenus() == 1; }, Milliseconds(5000)))
        << "F10 and P did not open the Plugins menu; the keyboard was in a "
        << utf8(windowClass(editorFocus(editor()))) << ", " << openMenus() << " menus open";
    for (int step = 0; step < where->submenu; ++step) typeKey(VK_DOWN);
    typeKey(VK_RIGHT);
    ASSERT_TRUE(waitFor([&] { return openMenus() == 2; }, Milliseconds(5000)))
        << "the right arrow did not open the Quorvel submenu";
    for (int step = 0; step < where->position; ++step) typeKey(VK_DOWN);
    pauseForScreenshot();
    typeKey(VK_RETURN);
    ASSERT_TRUE(waitFor([&] { return openMenus() == 0; }, Milliseconds(5000)))
        << "Enter did not close the menu";
  }

  // The close button at the right end of the panel's docking caption, clicked.
  void clickCaptionCloseButton() {
    HWND tree = findPanelTree(editor());
    ASSERT_NE(tree, nullptr);
    HWND dialog = GetParent(tree);
    RECT dialogRect{};
    GetWindowRect(dialog, &dialogRect);
    CaptionSearch search{dockingContainer(editor(), dialog), dialogRect.top};
    EnumChildWindows(search.container, &findCaption, reinterpret_cast<LPARAM>(&search));
    ASSERT_NE(search.found, nullptr) << "no caption above the panel";
    RECT caption{};
    GetWindowRect(search.found, &caption);
    const LONG height = caption.bottom - caption.top;
    // The button is a square as high as the caption, at its right end.
    clickAt(POINT{caption.right - height / 2 - 1, caption.top + height / 2});
  }
};

TEST_F(PanelCheckMark, FollowsTheMenuTheCloseButtonAndTheRestart) {
  ASSERT_EQ(prepareLastSession({L"alpha.txt"}, {0}).size(), 1u);
  ASSERT_TRUE(installMenuProbe(copy_));
  ASSERT_NO_FATAL_FAILURE(startEditor({L"-multiInst"}));
  ASSERT_TRUE(waitFor([&] { return editor().tabs(0).size() == 1; }, Milliseconds(10000)));
  ASSERT_NO_FATAL_FAILURE(expectChecked(false, "before the panel was ever shown"));

  struct Step {
    const char* action;
    std::function<void()> act;
    bool showing;
  };
  const Step steps[] = {
      {"after the menu showed the panel", [&] { choosePanelItemWithKeys(); }, true},
      {"after the menu hid the panel", [&] { choosePanelItemWithKeys(); }, false},
      {"after the menu showed the panel again", [&] { choosePanelItemWithKeys(); }, true},
      {"after the caption's close button closed the panel", [&] { clickCaptionCloseButton(); },
       false},
      {"after the menu showed the closed panel", [&] { choosePanelItemWithKeys(); }, true},
  };
  for (const Step& step : steps) {
    ASSERT_NO_FATAL_FAILURE(step.act()) << step.action;
    ASSERT_TRUE(waitFor([&] { return panelShowing(editor()) == step.showing; },
                        Milliseconds(10000)))
        << "the panel is " << (step.showing ? "not showing " : "still showing ") << step.action;
    ASSERT_NO_FATAL_FAILURE(expectChecked(step.showing, step.action));
  }

  // Shown at exit: the editor restores the panel at start-up, and the mark with it.
  ASSERT_NO_FATAL_FAILURE(closeEditor());
  ASSERT_NO_FATAL_FAILURE(startEditor({L"-multiInst"}));
  ASSERT_TRUE(waitFor([&] { return panelShowing(editor()); }, Milliseconds(10000)))
      << "the panel that was showing at exit was not restored at start-up";
  ASSERT_NO_FATAL_FAILURE(expectChecked(true, "after the panel was restored at start-up"));
  // The restored panel's tree has the keyboard, and under Wine F10 does not reach the menu bar
  // from there: the user clicks into the document first.
  RECT text{};
  GetWindowRect(editor().currentScintilla(), &text);
  clickAt(POINT{(text.left + text.right) / 2, (text.top + text.bottom) / 2});
  ASSERT_TRUE(waitFor([&] { return windowClass(editorFocus(editor())) == L"Scintilla"; },
                      Milliseconds(5000)))
      << "the click did not give the document the keyboard";
  ASSERT_NO_FATAL_FAILURE(choosePanelItemWithKeys());
  ASSERT_TRUE(waitFor([&] { return !panelShowing(editor()); }, Milliseconds(10000)))
      << "the menu did not hide the restored panel";
  ASSERT_NO_FATAL_FAILURE(expectChecked(false, "after the menu hid the restored panel"));
  closeEditor();
}

}  // namespace
}  // namespace quorvel::editor
