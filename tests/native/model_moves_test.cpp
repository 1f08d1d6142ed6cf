/*
 * Runs the four move functions of the model against small trees written as text and checks what
 * each move reports and leaves behind. A case builds its tree, gives the nodes names and items
 * derived from their starting orders, performs one move and then compares the tree outline, the
 * returned plan, the debug log and the item updates sent to the recording sink. The cases share
 * the global root, the sink and the log, so those must be set afresh before a move. A second test
 * covers moves whose source or target order does not fit, which must throw and leave the tree as
 * it was.
 */
#include "model/moves.h"

#include "model/integrity.h"
#include "model_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace quorvel::test {
namespace {

// Each node is named after its starting order (a letter, capital for a folder) and has item
// 100 + that order, so a result shows which node went where and whether its item stayed.
void nameAndItem(Coffer& folder) {
  // The starting order picks the letter, so file 2 becomes "c" with item 102 and folder 1 becomes
  // "B" with item 101. This must run before the move, while the orders are still the starting
  // ones, and gives usable letters only for orders 0 to 25.
  for (VFile& file : folder.fileList) {
    file.name = std::string(1, static_cast<char>('a' + file.order));
    file.treeItem = itemHandle(100 + static_cast<std::uintptr_t>(file.order));
  }
  for (Coffer& sub : folder.folderList) {
    sub.name = std::string(1, static_cast<char>('A' + sub.order));
    sub.treeItem = itemHandle(100 + static_cast<std::uintptr_t>(sub.order));
    nameAndItem(sub);
  }
}

// Turns a plan into text such as "B after c". The plan's orders are looked up in the tree as it
// stands after the move, so this must be called then; parentOrder is not read when the parent is
// the root.
std::string placeOf(const MovePlan& plan) {
  const std::string parent =
      plan.parentIsRoot ? "root" : findFolderByOrder(vData.rootCoffer, plan.parentOrder)->name;
  switch (plan.place) {
    case InsertPlace::first: return parent + " first";
    case InsertPlace::last: return parent + " last";
    case InsertPlace::afterNode:
      return parent + " after " + findNodeByOrder(vData.rootCoffer, plan.afterOrder)->name;
  }
  return {};
}

class Moves : public ModelTest {
 protected:
  void start(const char* tree) {
    setRoot(tree);
    // Naming comes after the tree is built because it reads the orders given by the text.
    nameAndItem(vData.rootCoffer);
    // Calls and lines left from an earlier case would otherwise be taken for results of the coming
    // move, whose log line is expected to be the first.
    sink.calls.clear();
    log.lines.clear();
  }
  // Every node but the moved ones keeps its item, and that item's last data is its order; the
  // moved node (a folder with its whole subtree) has none until the view builds it again.
  void expectItemsFollowOrders(const std::string& movedName) {
    std::map<std::uintptr_t, std::int32_t> data;
    // A later call for the same item replaces the earlier one, so only the order the item ends up
    // with counts.
    for (const SinkCall& call : sink.calls) data[call.first] = call.second;
    std::vector<VBase*> nodes;
    collectNodes(vData.rootCoffer, nodes);
    const VBase* moved = nullptr;
    for (VBase* node : nodes) {
      if (node->name == movedName) moved = node;
    }
    ASSERT_NE(moved, nullptr);
    // Null when a file was moved; then only that one node is expected to have lost its item.
    const auto* movedFolder = dynamic_cast<const Coffer*>(moved);
    for (VBase* node : nodes) {
      const bool rebuilt = node == moved || (movedFolder != nullptr && insideSubtree(*movedFolder, node->order));
      if (rebuilt) {
        EXPECT_EQ(node->treeItem, nullptr) << node->name;
        continue;
      }
      const char letter = node->name[0];
      // Recovers the starting item from the name, since the order may have changed: "d" gives 103
      // and "E" gives 104. Capitals come before small letters in ASCII, so one comparison tells
      // the two apart.
      const std::uintptr_t item = 100 + static_cast<std::uintptr_t>(letter >= 'a' ? letter - 'a' : letter - 'A');
      ASSERT_EQ(itemId(node->treeItem), item) << node->name << " keeps its item";
      const auto sent = data.find(item);
      // An item the sink heard nothing about still shows its starting order, which is right only
      // if the node kept it. After moveFileTo(0, 3) on the first tree, d is still 3 and needs no
      // call, while B went from 1 to 0 and must have been sent 0.
      const auto shown = sent != data.end() ? sent->second : static_cast<std::int32_t>(item - 100);
      EXPECT_EQ(shown, node->order) << node->name << "'s item shows its order";
    }
  }
};

struct MoveCase {
  const char* name;
  const char* tree;
  // Held as a callable so that the move runs only after the case's tree has been built.
  std::function<MovePlan()> move;
  // Letters tell the starting order and numbers the new one: "a2" is the node that began at 0 and
  // now has order 2.
  const char* expected;
  const char* place;    // where the view puts the re-created item; "" when nothing moves
  const char* logLine;  // "" for none
  const char* moved;    // the moved node's name
};

TEST_F(Moves, EachMoveGivesTheTreeThePlaceAndTheLineExpected) {
  const char* t1 = "f0 F1[f2 f3] F4[] f5";
  const char* t2 = "f0 F1[f2 f3] F4[f5] f6";
  // The second argument of moveFileTo and moveFolderTo is an order from before the move: the node
  // lands directly in front of the node that has it, or at the root's end when it lies past the
  // last node. With moveFileTo(0, 3) on t1, a goes in front of d and so after c inside B; as a
  // leaves the front, B and c drop to 0 and 1, and a gets 2. The IntoFolder functions take the
  // order of the target folder and append to its children.
  const MoveCase cases[] = {
      {"root file into a folder after a child", t1, [] { return moveFileTo(0, 3); },
       "B0[c1 a2 d3] E4[] f5", "B after c", "[a] moved into folder [B] after [c]", "a"},
      {"root file to a folder's start", t1, [] { return moveFileTo(0, 2); },
       "B0[a1 c2 d3] E4[] f5", "B first", "[a] moved into folder [B]'s start", "a"},
      {"out of a folder to the root after a node", t1, [] { return moveFileTo(3, 5); },
       "a0 B1[c2] E3[] d4 f5", "root after E", "[d] moved into root after [E]", "d"},
      {"out of a folder to the root's first place", t1, [] { return moveFileTo(2, 0); },
       "c0 a1 B2[d3] E4[] f5", "root first", "[c] moved into root to first place", "c"},
      {"below a folder's last child followed by a root node", t1, [] { return moveFileTo(2, 4); },
       "a0 B1[d2] c3 E4[] f5", "root after B", "[c] moved into root after [B]", "c"},
      {"directly above the next node of its folder", t1, [] { return moveFileTo(2, 3); },
       "a0 B1[c2 d3] E4[] f5", "", "", "c"},
      {"up inside a folder", t1, [] { return moveFileTo(3, 2); }, "a0 B1[d2 c3] E4[] f5",
       "B first", "[d] moved to order [2]", "d"},
      {"inside the root", t1, [] { return moveFileTo(5, 0); }, "f0 a1 B2[c3 d4] E5[]",
       "root first", "[f] moved to order [0]", "f"},
      {"below an empty folder", t1, [] { return moveFileTo(2, 5); }, "a0 B1[d2] E3[] c4 f5",
       "root after E", "[c] moved into root after [E]", "c"},
      {"a root file past the last node goes to the end", t1, [] { return moveFileTo(0, 6); },
       "B0[c1 d2] E3[] f4 a5", "root after f", "[a] moved to order [5]", "a"},
      {"a folder's file past the last node", t1, [] { return moveFileTo(2, 6); },
       "a0 B1[d2] E3[] f4 c5", "root after f", "[c] moved to order [5]", "c"},
      {"a file far past the last node still goes to the end", t1, [] { return moveFileTo(2, 9); },
       "a0 B1[d2] E3[] f4 c5", "root after f", "[c] moved to order [5]", "c"},
      {"between folders", t2, [] { return moveFileTo(2, 5); }, "a0 B1[d2] E3[c4 f5] g6",
       "E first", "[c] moved to order [4]", "c"},
      {"last of a subfolder above the next node of the outer folder", "F0[F1[f2] f3]",
       [] { return moveFileTo(2, 3); }, "A0[B1[] c2 d3]", "A after B", "[c] moved to order [2]",
       "c"},
      {"root file in front of a subfolder of a folder", "f0 F1[F2[f3]]",
       [] { return moveFileTo(0, 2); }, "B0[a1 C2[d3]]", "B first",
       "[a] moved into folder [B]'s start", "a"},
      {"out of a subfolder in front of its outer folder's next subfolder", "F0[F1[f2] F3[]]",
       [] { return moveFileTo(2, 3); }, "A0[B1[] c2 D3[]]", "A after B", "[c] moved to order [2]",
       "c"},
      {"folder to the first place", t2, [] { return moveFolderTo(4, 0); },
       "E0[f1] a2 B3[c4 d5] g6", "root first", "", "E"},
      {"folder between the nodes of another folder", t2, [] { return moveFolderTo(4, 3); },
       "a0 B1[c2 E3[f4] d5] g6", "B after c", "", "E"},
      {"folder past the last node", t2, [] { return moveFolderTo(1, 7); },
       "a0 E1[f2] g3 B4[c5 d6]", "root after g", "", "B"},
      {"folder far past the last node still goes to the end", t2, [] { return moveFolderTo(1, 9); },
       "a0 E1[f2] g3 B4[c5 d6]", "root after g", "", "B"},
      {"folder directly above the node after it", t2, [] { return moveFolderTo(1, 4); },
       "a0 B1[c2 d3] E4[f5] g6", "", "", "B"},
      {"folder into its own subtree", t2, [] { return moveFolderTo(1, 3); },
       "a0 B1[c2 d3] E4[f5] g6", "", "", "B"},
      {"folder into a folder before it", t2, [] { return moveFolderIntoFolder(4, 1); },
       "a0 B1[c2 d3 E4[f5]] g6", "B last", "", "E"},
      {"folder into a folder after it", t2, [] { return moveFolderIntoFolder(1, 4); },
       "a0 E1[f2 B3[c4 d5]] g6", "E last", "", "B"},
      {"subfolder to the end of its own parent", "F0[F1[f2] f3]",
       [] { return moveFolderIntoFolder(1, 0); }, "A0[d1 B2[c3]]", "A last", "", "B"},
      {"folder into its own subfolder", "F0[F1[]]", [] { return moveFolderIntoFolder(0, 1); },
       "A0[B1[]]", "", "", "A"},
      {"file into a folder", t2, [] { return moveFileIntoFolder(0, 4); },
       "B0[c1 d2] E3[f4 a5] g6", "E last", "[a] moved into folder [E]'s end", "a"},
      {"file into a folder before it", t2, [] { return moveFileIntoFolder(6, 1); },
       "a0 B1[c2 d3 g4] E5[f6]", "B last", "[g] moved into folder [B]'s end", "g"},
      {"file into a folder goes after its subfolders", "F0[f1 F2[f3]] f4",
       [] { return moveFileIntoFolder(4, 0); }, "A0[b1 C2[d3] e4]", "A last",
       "[e] moved into folder [A]'s end", "e"},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.tree);
    // Must be read before the move, which leaves the moved node without an item; the plan has to
    // hand this old item back. The search goes by name because the order is about to change.
    const TreeItem movedItem = [&] {
      for (VBase* node : allNodesSorted(vData.rootCoffer)) {
        if (node->name == c.moved) return node->treeItem;
      }
      return TreeItem{};
    }();
    const MovePlan plan = c.move();
    sortTree(vData.rootCoffer);
    EXPECT_EQ(outlineOf(vData.rootCoffer), c.expected);
    // The check returns true for a broken tree, so false is the good result.
    EXPECT_FALSE(checkRootCofferJSON()) << "orders 0..N-1 in pre-order";
    // Dropping a node where it already stands, or a folder inside itself, has to leave the outline
    // unchanged and send no item updates.
    if (*c.place == '\0') {
      EXPECT_FALSE(plan.moved);
      EXPECT_TRUE(sink.calls.empty());
      continue;
    }
    // Stops the test here on failure, because the lookups below dereference nodes found through
    // the plan's orders.
    ASSERT_TRUE(plan.moved);
    EXPECT_EQ(placeOf(plan), c.place);
    EXPECT_EQ(plan.oldItem, movedItem);
    EXPECT_EQ(findNodeByOrder(vData.rootCoffer, plan.newOrder)->name, c.moved);
    if (*c.logLine != '\0') {
      EXPECT_EQ(log.lines.front(), logLine(c.logLine));
    } else {
      // The log need not be empty, since the integrity check above writes lines of its own; the
      // first line just must not report a move.
      EXPECT_TRUE(log.lines.empty() || log.lines.front().find("moved") == std::string::npos);
    }
    expectItemsFollowOrders(c.moved);
  }
}

TEST_F(Moves, AMoveIntoSomethingThatIsNoFolderFailsWithoutChangingTheTree) {
  struct Case {
    const char* name;
    std::function<MovePlan()> move;
  };
  // In this tree order 2 is a file and the highest order is 5, so 2 can't serve as a target
  // folder, and 8 and 9 name no node.
  const Case cases[] = {
      {"file onto a file's order", [] { return moveFileIntoFolder(0, 2); }},
      {"stale file order", [] { return moveFileIntoFolder(9, 1); }},
      {"folder onto a file's order", [] { return moveFolderIntoFolder(4, 2); }},
      {"stale folder order", [] { return moveFolderIntoFolder(8, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start("f0 F1[f2 f3] F4[] f5");
    EXPECT_THROW(c.move(), StaleOrderError);
    // The unchanged numbers show that nothing was renumbered before the exception was thrown.
    EXPECT_EQ(outlineOf(vData.rootCoffer), "a0 B1[c2 d3] E4[] f5");
    EXPECT_TRUE(sink.calls.empty());
  }
  // EXPECT_THROW checks only the type, so the message needs a catch of its own. The call repeats
  // the first case on the tree the last one left, which still has its starting orders.
  try {
    moveFileIntoFolder(0, 2);
  } catch (const StaleOrderError& error) {
    EXPECT_STREQ(error.what(), "Bad optional access");
  }
}

}  // namespace
}  // namespace quorvel::test
