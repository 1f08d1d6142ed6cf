// A user's first day with the plugin: documents already open when the panel is first shown.
#include "scenario.h"

namespace quorvel::editor {
namespace {

class FirstInstall : public EditorScenario {};

TEST_F(FirstInstall, FirstShowListsOpenDocumentsInTabOrderAndFollowsAClone) {
  const std::wstring alpha = copy_.writeDocument(L"alpha.txt", "alpha\r\n");
  const std::wstring beta = copy_.writeDocument(L"beta.txt", "beta\r\n");
  const std::wstring gamma = copy_.writeDocument(L"gamma.txt", "gamma\r\n");
  // No session file yet: the three files come from the command line.
  ASSERT_NO_FATAL_FAILURE(startEditor({L"-multiInst", alpha, beta, gamma}));
  ASSERT_TRUE(waitFor([&] { return editor().tabs(0).size() == 3; }, Milliseconds(10000)));
  ASSERT_EQ(editor().activePath(), gamma);
  ASSERT_FALSE(panelShowing(editor())) << "the panel was never shown, so it must not be there";

  ASSERT_NO_FATAL_FAILURE(showPanel());
  expectTree({entry(L"alpha.txt", 0), entry(L"beta.txt", 1), entry(L"gamma.txt", 2, false, true)},
             "at the first show");
  expectStorage({stored("alpha.txt", 0), stored("beta.txt", 1), stored("gamma.txt", 2)},
                "after the first show");

  // Posted as the menu posts it, behind the focus that opening the selected entry posted.
  ASSERT_TRUE(editor().postCommand(cloneToOtherView));
  ASSERT_TRUE(waitFor([&] { return editor().currentView() == 1; }, Milliseconds(5000)));
  ASSERT_EQ(editor().tabs(1).size(), 1u);
  expectTree({entry(L"alpha.txt", 0), entry(L"beta.txt", 1), entry(L"gamma.txt", 2),
              entry(L"gamma.txt", 3, true, true)},
             "after cloning gamma.txt to the second view");
  expectStorage({stored("alpha.txt", 0), stored("beta.txt", 1), stored("gamma.txt", 2),
                 stored("gamma.txt", 3, 1)},
                "after the clone");
  closeEditor();
}

}  // namespace
}  // namespace quorvel::editor
