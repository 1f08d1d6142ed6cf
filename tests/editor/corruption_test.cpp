// A storage file damaged outside the plugin: the first show reports it in the corruption dialog,
// the user closes the dialog, and the tree and the file are repaired.
#include "scenario.h"

namespace quorvel::editor {
namespace {

struct DamageCase {
  const char* name;
  std::vector<int> orders;
  // The files come from the command line under -nosession, and there is no session file.
  bool fromCommandLine = false;
};

void PrintTo(const DamageCase& damage, std::ostream* out) { *out << damage.name; }

class DamagedStorage : public EditorScenario, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStorage, IsReportedAtFirstShowAndRepaired) {
  const auto paths = prepareLastSession({L"alpha.txt", L"beta.txt", L"gamma.txt"}, GetParam().orders,
                                        !GetParam().fromCommandLine);
  ASSERT_EQ(paths.size(), 3u);
  std::vector<std::wstring> arguments = {L"-multiInst"};
  if (GetParam().fromCommandLine) {
    arguments.push_back(L"-nosession");
    arguments.insert(arguments.end(), paths.begin(), paths.end());
  }
  ASSERT_NO_FATAL_FAILURE(startEditor(arguments));
  ASSERT_TRUE(waitFor([&] { return editor().tabs(0).size() == 3; }, Milliseconds(10000)))
      << "the documents were not opened";

  HWND dialog = showPanelAwaitingDialog(corruptionTitle);
  EXPECT_NE(dialog, nullptr) << "no corruption report appeared for the damaged storage file";
  if (dialog != nullptr) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(corruptionClose, BN_CLICKED), 0);
    EXPECT_TRUE(waitFor([&] { return !IsWindow(dialog); }, Milliseconds(5000)))
        << "the report did not close on its Close button";
  }
  ASSERT_TRUE(waitFor([&] { return panelShowing(editor()); }, Milliseconds(10000)));
  expectTree({entry(L"alpha.txt", 0), entry(L"beta.txt", 1), entry(L"gamma.txt", 2, false, true)},
             "after the repair");
  expectStorage({stored("alpha.txt", 0), stored("beta.txt", 1), stored("gamma.txt", 2)},
                "after the repair");
  closeEditor();
}

INSTANTIATE_TEST_SUITE_P(
    Orders, DamagedStorage,
    testing::Values(DamageCase{"Gap", {0, 2, 3}}, DamageCase{"Duplicate", {0, 1, 1}},
                    DamageCase{"GapFilesOnCommandLine", {0, 2, 3}, true}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel::editor
