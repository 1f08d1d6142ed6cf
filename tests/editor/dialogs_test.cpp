// The settings and about dialogs opened from the editor's Plugins menu: a new font size taken
// with OK reaches the panel's rows and the settings file; the about dialog shows its version
// text and closes with OK.
#include "scenario.h"

#include <commctrl.h>

namespace quorvel::editor {
namespace {

constexpr int settingsCommand = showQuorvelPanel + 1;
constexpr int aboutCommand = showQuorvelPanel + 5;

std::wstring controlText(HWND dialog, int id) {
  wchar_t text[512] = {};
  SendMessageW(GetDlgItem(dialog, id), WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
  return text;
}

class Dialogs : public EditorScenario {
 protected:
  HWND openFromMenu(int command, const std::wstring& title) {
    editor().postCommand(command);
    HWND dialog = nullptr;
    waitFor([&] { return (dialog = editor().findWindow(L"#32770", title)) != nullptr; },
            Milliseconds(10000));
    return dialog;
  }
  void press(HWND dialog, int button) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
    EXPECT_TRUE(waitFor([&] { return IsWindow(dialog) == FALSE; }, Milliseconds(10000)))
        << "the dialog stayed open";
  }
};

TEST_F(Dialogs, ASizeTakenWithOkGrowsTheRowsAndTheAboutDialogShowsItsVersion) {
  const std::vector<std::wstring> paths = prepareLastSession({L"alpha.txt", L"beta.txt"}, {0, 1});
  ASSERT_EQ(paths.size(), 2u);
  ASSERT_TRUE(writeFileText(copy_.configFile(), R"({"*ConfigurationFor*": "Quorvel", "fontSize": 8})"));
  ASSERT_NO_FATAL_FAILURE(startEditor({L"-multiInst"}));
  ASSERT_NO_FATAL_FAILURE(showPanel());
  HWND tree = findPanelTree(editor());
  ASSERT_NE(tree, nullptr);
  const LRESULT rowsBefore = SendMessageW(tree, TVM_GETITEMHEIGHT, 0, 0);

  HWND settings = openFromMenu(settingsCommand, L"Settings");
  ASSERT_NE(settings, nullptr) << "no settings dialog";
  EXPECT_EQ(controlText(settings, 1005), L"8");
  SendMessageW(GetDlgItem(settings, 1005), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"24"));
  press(settings, IDOK);
  EXPECT_TRUE(waitFor([&] { return SendMessageW(tree, TVM_GETITEMHEIGHT, 0, 0) > rowsBefore; },
                      Milliseconds(5000)))
      << "rows " << rowsBefore << " stayed";

  HWND about = openFromMenu(aboutCommand, L"About Quorvel");
  ASSERT_NE(about, nullptr) << "no about dialog";
  const std::wstring version = controlText(about, 1001);
  EXPECT_EQ(version.rfind(L"Version: 1.", 0), 0u) << utf8(version);
  EXPECT_NE(version.find(L" (x64).\nBuild time: "), std::wstring::npos) << utf8(version);
  EXPECT_NE(version.find(L" UTC.\n\nby "), std::wstring::npos) << utf8(version);
  EXPECT_EQ(controlText(about, 1016).rfind(L"A Notepad++ plugin", 0), 0u);
  press(about, IDOK);

  closeEditor();
  const auto config = readJsonFile(copy_.configFile());
  ASSERT_TRUE(config && config->is_object());
  EXPECT_EQ((*config)["fontSize"], 24);
}

}  // namespace
}  // namespace quorvel::editor
