// The panel made to show at start-up: the user exits with the panel showing and starts again;
// the session and the panel come back, and the entry of the document that was active is the
// selected one, whichever view held it.
#include "scenario.h"

namespace quorvel::editor {
namespace {

struct RestartCase {
  const char* name;
  int activeView;   // the view active at exit
  int activeIndex;  // its active tab
  int selectedEntry;  // the entry that must be selected after the restart
};

void PrintTo(const RestartCase& scenario, std::ostream* out) { *out << scenario.name; }

class Restart : public EditorScenario, public testing::WithParamInterface<RestartCase> {};

TEST_P(Restart, RestoresOneEntryPerDocumentAndViewWithTheActiveOneSelected) {
  const RestartCase& scenario = GetParam();
  // The first session starts from an earlier one, so the restart does not depend on the first
  // show with files from the command line (the FirstInstall scenario).
  ASSERT_EQ(prepareLastSession({L"alpha.txt", L"beta.txt", L"gamma.txt"}, {0, 1, 2}).size(), 3u);
  ASSERT_NO_FATAL_FAILURE(startEditor({L"-multiInst"}));
  ASSERT_TRUE(waitFor([&] { return editor().tabs(0).size() == 3; }, Milliseconds(10000)));
  ASSERT_NO_FATAL_FAILURE(showPanel());
  // gamma.txt in both views: a clone, posted as the menu posts it. Showing the panel selected the
  // active entry, and opening it posted the focus to its view: a sent command would overtake
  // that focus, which then switches the editor back to the main view.
  ASSERT_TRUE(editor().postCommand(cloneToOtherView));
  ASSERT_TRUE(waitFor([&] { return editor().tabs(1).size() == 1; }, Milliseconds(5000)));
  expectTree({entry(L"alpha.txt", 0), entry(L"beta.txt", 1), entry(L"gamma.txt", 2),
              entry(L"gamma.txt", 3, true, true)},
             "after cloning gamma.txt, before the exit");
  ASSERT_NO_FATAL_FAILURE(activate(scenario.activeView, scenario.activeIndex));
  const std::wstring activeAtExit = editor().activePath();
  ASSERT_NO_FATAL_FAILURE(closeEditor());

  const auto config = readJsonFile(copy_.configFile());
  ASSERT_TRUE(config.has_value()) << "no readable configuration file at "
                                  << utf8(copy_.configFile());
  EXPECT_EQ(config->value("*ConfigurationFor*", std::string()), "Quorvel");
  EXPECT_EQ(config->value("QuorvelTabSelected", false), true)
      << "the panel was showing at exit; the configuration holds:\n" << config->dump(2);

  // No files on the command line: the editor restores its session and the panel.
  ASSERT_NO_FATAL_FAILURE(startEditor({L"-multiInst"}));
  ASSERT_TRUE(waitFor([&] { return editor().tabs(0).size() == 3 && editor().tabs(1).size() == 1; },
                      Milliseconds(10000)))
      << "the session was not restored";
  ASSERT_EQ(editor().currentView(), scenario.activeView);
  ASSERT_EQ(editor().activePath(), activeAtExit);
  ASSERT_TRUE(waitFor([&] { return panelShowing(editor()); }, Milliseconds(10000)))
      << "the panel that was showing at exit was not restored at start-up";

  std::vector<TreeEntry> expected = {entry(L"alpha.txt", 0), entry(L"beta.txt", 1),
                                     entry(L"gamma.txt", 2), entry(L"gamma.txt", 3, true)};
  expected[static_cast<std::size_t>(scenario.selectedEntry)].selected = true;
  expectTree(expected, "after the restart");
  expectStorage({stored("alpha.txt", 0), stored("beta.txt", 1), stored("gamma.txt", 2),
                 stored("gamma.txt", 3, 1)},
                "after the restart");
  closeEditor();
}

INSTANTIATE_TEST_SUITE_P(
    ActiveAtExit, Restart,
    testing::Values(RestartCase{"SecondViewClone", 1, 0, 3}, RestartCase{"MainView", 0, 1, 1}),
    [](const testing::TestParamInfo<RestartCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel::editor
