// A storage file damaged outside the plugin: the first show reports it in the corruption dialog,
// the user closes the dialog, and the tree and the file are repaired.
#include "scenario.h"

#include "stored_files.h"

namespace quorvel::editor {
namespace {

struct DamageCase {
  const char* name;
  int orders[3];
};

class DamagedStorage : public EditorScenario, public testing::WithParamInterface<DamageCase> {};

// The corruption dialog's title in the built-in English texts, and its Close button.
constexpr const wchar_t* corruptionTitle = L"CORRUPT TREE !!!";
constexpr int corruptionClose = 1038;

TEST_P(DamagedStorage, IsReportedAtFirstShowAndRepaired) {
  const DamageCase& damage = GetParam();
  const std::wstring alpha = copy_.writeDocument(L"alpha.txt", "alpha\r\n");
  const std::wstring beta = copy_.writeDocument(L"beta.txt", "beta\r\n");
  const std::wstring gamma = copy_.writeDocument(L"gamma.txt", "gamma\r\n");
  // A user who had these three open last time: the editor's session and the plugin's tree.
  ASSERT_TRUE(writeFileText(copy_.sessionFile(),
                            standin::sessionXml({{alpha}, {beta}, {gamma}}, {}, 0, 2)));
  ASSERT_TRUE(CreateDirectoryW((copy_.folder() + L"\\plugins\\Config").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW((copy_.folder() + L"\\plugins\\Config\\Quorvel").c_str(), nullptr));
  const auto tree = standin::storedRoot({standin::storedFile(alpha, damage.orders[0]),
                                         standin::storedFile(beta, damage.orders[1]),
                                         standin::storedFile(gamma, damage.orders[2])});
  ASSERT_TRUE(writeFileText(copy_.storageFile(), tree.dump(4)));

  ASSERT_NO_FATAL_FAILURE(startEditor({L"-multiInst"}));
  ASSERT_TRUE(waitFor([&] { return editor().tabs(0).size() == 3; }, Milliseconds(10000)));
  // The report is modal and would block a sent command until it is answered.
  editor().postCommand(showQuorvelPanel);
  HWND dialog = nullptr;
  const bool reported = waitFor(
      [&] { return (dialog = editor().findWindow(L"#32770", corruptionTitle)) != nullptr; },
      Milliseconds(10000));
  EXPECT_TRUE(reported) << "no corruption report appeared for the damaged storage file";
  if (reported) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(corruptionClose, BN_CLICKED), 0);
    EXPECT_TRUE(waitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); },
                        Milliseconds(5000)))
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
    testing::Values(DamageCase{"Gap", {0, 2, 3}}, DamageCase{"Duplicate", {0, 1, 1}}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel::editor
