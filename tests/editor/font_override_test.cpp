// The tab-navigation override and the panel font, used from the editor's Plugins menu: the
// next-tab command follows the tree's order while the override is on and the tab bar's once it
// is off; the font commands change the panel's rows and the size reaches the settings.
#include "scenario.h"

#include <commctrl.h>

namespace quorvel::editor {
namespace {

constexpr int overrideShortcuts = showQuorvelPanel + 2;
constexpr int increaseFont = showQuorvelPanel + 3;
constexpr int nextTab = 44095;

class FontAndOverride : public EditorScenario {};

TEST_F(FontAndOverride, TheNextTabFollowsTheTreeWhileOnAndTheFontGrowsTheRows) {
  // The tabs are alpha, beta, gamma; the tree's order is alpha, gamma, beta.
  const std::vector<std::wstring> paths =
      prepareLastSession({L"alpha.txt", L"beta.txt", L"gamma.txt"}, {0, 2, 1});
  ASSERT_EQ(paths.size(), 3u);
  ASSERT_TRUE(writeFileText(copy_.configFile(),
                            R"({"*ConfigurationFor*": "Quorvel", "overrideShortcuts": true})"));
  ASSERT_NO_FATAL_FAILURE(startEditor({L"-multiInst"}));
  ASSERT_TRUE(waitFor([&] { return editor().tabs(0).size() == 3; }, Milliseconds(10000)));
  ASSERT_NO_FATAL_FAILURE(showPanel());
  ASSERT_NO_FATAL_FAILURE(activate(0, 1));  // beta, last in the tree

  // On since the start: the tree's next after beta wraps round to alpha (the tab bar's is gamma).
  editor().command(nextTab);
  EXPECT_TRUE(waitFor([&] { return editor().activePath() == paths[0]; }, Milliseconds(5000)))
      << "active: " << utf8(editor().activePath());
  // Off: the editor's own next tab, alpha to beta.
  editor().command(overrideShortcuts);
  editor().command(nextTab);
  EXPECT_TRUE(waitFor([&] { return editor().activePath() == paths[1]; }, Milliseconds(5000)))
      << "active: " << utf8(editor().activePath());

  HWND tree = findPanelTree(editor());
  ASSERT_NE(tree, nullptr);
  const LRESULT rowsBefore = SendMessageW(tree, TVM_GETITEMHEIGHT, 0, 0);
  for (int i = 0; i < 8; ++i) editor().command(increaseFont);
  EXPECT_GT(SendMessageW(tree, TVM_GETITEMHEIGHT, 0, 0), rowsBefore);

  closeEditor();
  const auto config = readJsonFile(copy_.configFile());
  ASSERT_TRUE(config && config->is_object());
  EXPECT_EQ((*config)["fontSize"], 18);
  EXPECT_EQ((*config)["overrideShortcuts"], false);
}

}  // namespace
}  // namespace quorvel::editor
