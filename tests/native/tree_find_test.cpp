/*
 * Checks the search by name in the tree: which nodes match, which match a step goes to, and which
 * folders lie on the way to a node. A small fixed tree is built before each test, and its nodes
 * are told apart by their pre-order numbers, 0 to 7. Where a search needs a starting point, the
 * tests turn such a number into the node's key, and they compare results by order or by name.
 */
#include "panel/tree_find.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_support.h"

namespace quorvel {
namespace {

using test::parseTree;

// Gives each node of the tree its name: files and folders named by the table, in pre-order.
class TreeFindTest : public test::ModelTest {
 protected:
  // alpha.txt; Docs[ notes.txt; Alpha[ beta.txt ] ]; gamma.txt; Old[ alpha2.txt ]
  void SetUp() override {
    ModelTest::SetUp();
    setRoot("f0 F1[f2 F3[f4]] f5 F6[f7]");
    const char* names[] = {"alpha.txt", "Docs", "notes.txt", "Alpha", "beta.txt", "gamma.txt", "Old",
                           "alpha2.txt"};
    // The order is the index into the table, so the names must stand in pre-order with one for
    // each node: F3 has order 3 and becomes Alpha.
    for (VBase* node : allNodesSorted(vData.rootCoffer)) node->name = names[node->order];
  }

  std::string nameOf(const VBase* node) const { return node == nullptr ? "(none)" : node->name; }
  // The order must exist in the tree, 0 to 7 here, because the node found is used without a check
  // for null.
  std::uint64_t keyOf(std::int32_t order) { return findNodeByOrder(vData.rootCoffer, order)->key; }
};

TEST_F(TreeFindTest, MatchesAreDocumentsAndFoldersTopToBottom) {
  struct Case {
    const char* text;
    std::vector<std::int32_t> orders;
  };
  // Folders count as well as documents: "o" finds Docs (1), notes.txt (2) and Old (6), the last
  // because case is ignored. An empty text matches nothing rather than everything.
  const Case cases[] = {
      {"alpha", {0, 3, 7}},
      {"ALPHA", {0, 3, 7}},
      {".txt", {0, 2, 4, 5, 7}},
      {"o", {1, 2, 6}},
      {"delta", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(matchingOrders(vData.rootCoffer, NameMatcher(c.text, CaseRules::standard)), c.orders);
  }
}

TEST_F(TreeFindTest, StepsGoToTheNextOrPreviousMatchAndWrap) {
  const NameMatcher alpha("alpha", CaseRules::standard);
  struct Case {
    const char* name;
    std::int32_t from;  // -1: a key no node has
    FindStep step;
    const char* expected;
  };
  // The matches lie at 0, 3 and 7, so from gamma.txt at 5 the next is 7 and the previous is 3.
  const Case cases[] = {
      {"first is the topmost whatever the start", 5, FindStep::first, "alpha.txt"},
      {"next from a match", 0, FindStep::next, "Alpha"},
      {"next from a folder match into another folder", 3, FindStep::next, "alpha2.txt"},
      {"next from the last wraps to the top", 7, FindStep::next, "alpha.txt"},
      {"previous from the first wraps to the bottom", 0, FindStep::previous, "alpha2.txt"},
      {"previous from a match", 7, FindStep::previous, "Alpha"},
      {"next from a node that does not match", 5, FindStep::next, "alpha2.txt"},
      {"previous from a node that does not match", 5, FindStep::previous, "Alpha"},
      {"next from a node gone: the topmost", -1, FindStep::next, "alpha.txt"},
      {"previous from a node gone: the lowest", -1, FindStep::previous, "alpha2.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::uint64_t from = c.from < 0 ? newNodeKey() : keyOf(c.from);
    EXPECT_EQ(nameOf(stepToMatch(vData.rootCoffer, alpha, from, c.step)), c.expected);
  }
}

TEST_F(TreeFindTest, ALoneMatchIsFoundAgainAndNoMatchGivesNothing) {
  const NameMatcher gamma("gamma", CaseRules::standard);
  for (FindStep step : {FindStep::first, FindStep::next, FindStep::previous}) {
    EXPECT_EQ(nameOf(stepToMatch(vData.rootCoffer, gamma, keyOf(5), step)), "gamma.txt");
    EXPECT_EQ(stepToMatch(vData.rootCoffer, NameMatcher("delta", CaseRules::standard), keyOf(5), step), nullptr);
    EXPECT_EQ(stepToMatch(vData.rootCoffer, NameMatcher("", CaseRules::standard), keyOf(5), step), nullptr);
  }
  vData.rootCoffer = Coffer{};
  EXPECT_EQ(stepToMatch(vData.rootCoffer, gamma, 0, FindStep::first), nullptr);
}

TEST_F(TreeFindTest, TheFoldersThatHoldAMatchOutermostFirst) {
  // A folder does not hold itself and the root is not listed: order 3 is Alpha and gives only
  // Docs, while order 0 lies directly in the root and gives nothing.
  const auto namesHolding = [&](std::int32_t order) {
    std::vector<std::string> names;
    for (const Coffer* folder : foldersHolding(vData.rootCoffer, findNodeByOrder(vData.rootCoffer, order))) {
      names.push_back(folder->name);
    }
    return names;
  };
  EXPECT_EQ(namesHolding(4), (std::vector<std::string>{"Docs", "Alpha"}));
  EXPECT_EQ(namesHolding(3), (std::vector<std::string>{"Docs"}));
  EXPECT_EQ(namesHolding(7), (std::vector<std::string>{"Old"}));
  EXPECT_TRUE(namesHolding(0).empty());
  EXPECT_TRUE(namesHolding(1).empty());
  const VFile stranger;
  EXPECT_TRUE(foldersHolding(vData.rootCoffer, &stranger).empty());
}

}  // namespace
}  // namespace quorvel
