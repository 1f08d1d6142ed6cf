// The check, the repair and the renumberings against their plain reference versions, on random
// trees from a fixed seed: same answer, same orders and list order, same log lines and the same
// tree item updates in the same sequence.
#include "model/integrity.h"
#include "model/renumber.h"

#include "model_support.h"
#include "reference_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace quorvel::test {
namespace {

// The sequence matters: anyDamage casts a number from 0 to 7, and the mixed case casts 1 to 5,
// which must stay the kinds from shifted to badlyNested.
enum class Damage { none, shifted, duplicated, negative, gapped, badlyNested, scrambled, mixed };

// All draws come from one engine, so a draw added, removed or moved changes every tree that
// follows it for the same seed.
class TreeGenerator {
 public:
  explicit TreeGenerator(unsigned seed) : rng_(seed) {}

  // Gives 0 to bound - 1. The bound must be at least 1, because the distribution needs a range
  // that isn't reversed; callers check for empty lists first.
  int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(rng_); }
  bool chance(int percent) { return below(100) < percent; }

  Coffer tree(int nodes, Damage damage) {
    Coffer root;
    nextItem_ = 1;
    grow(root, nodes, 0);
    std::int32_t counter = 0;
    test::numberShuffled(root, counter, rng_);
    // Collected once the tree has its full shape, since adding to a list can move its elements and
    // leave the pointers dangling.
    std::vector<VBase*> all;
    test::collectNodes(root, all);
    spoil(all, damage);
    if (chance(50)) shuffleLists(root);
    // The root gets -1 in most trees; in about one of fifteen it gets 0 or 1, so that both
    // versions also meet a root with an unusual order.
    root.order = chance(90) ? -1 : below(3) - 1;
    return root;
  }

  Damage anyDamage() { return static_cast<Damage>(below(8)); }

 private:
  // Adds exactly budget nodes. Each one costs 1, and a folder hands a random part of the rest to
  // its contents: with 5 left, a new folder leaves 4, of which 0 to 4 go inside and the remainder
  // stays at this level.
  void grow(Coffer& folder, int budget, int depth) {
    while (budget > 0) {
      --budget;
      const bool isFolder = chance(depth < 4 ? 30 : 10);
      VBase& node = isFolder ? static_cast<VBase&>(folder.folderList.emplace_back())
                             : static_cast<VBase&>(folder.fileList.emplace_back());
      // About four in ten nodes stay without an item, so the updates are compared for nodes with
      // and without one.
      if (chance(60)) node.treeItem = itemHandle(nextItem_++);
      if (isFolder) {
        const int inside = budget > 0 ? below(budget + 1) : 0;
        budget -= inside;
        grow(folder.folderList.back(), inside, depth + 1);
      }
    }
  }


  void shuffleLists(Coffer& folder) {
    std::shuffle(folder.fileList.begin(), folder.fileList.end(), rng_);
    std::shuffle(folder.folderList.begin(), folder.folderList.end(), rng_);
    for (Coffer& sub : folder.folderList) shuffleLists(sub);
  }

  void spoil(std::vector<VBase*>& all, Damage damage) {
    if (all.empty()) return;
    const int n = static_cast<int>(all.size());
    // Changes one to three nodes, drawn independently, so the same node can be hit twice.
    const auto some = [&](const std::function<void(VBase&)>& change) {
      for (int times = 1 + below(3); times > 0; --times) change(*all[below(n)]);
    };
    switch (damage) {
      case Damage::none:
        break;
      // With from at 0 the whole numbering starts late. Otherwise a gap opens: 0 1 2 3 with from 2
      // and by 3 becomes 0 1 5 6.
      case Damage::shifted: {
        const int from = chance(50) ? 0 : below(n);
        const int by = 1 + below(5);
        for (VBase* node : all) {
          if (node->order >= from) node->order += by;
        }
        break;
      }
      case Damage::duplicated:
        some([&](VBase& node) { node.order = all[below(n)]->order; });
        break;
      case Damage::negative:
        // Negating leaves an order of 0 as it is; the other branch gives -1 down to -(n + 2),
        // which may repeat a number already used.
        some([&](VBase& node) { node.order = chance(50) ? -node.order : -1 - below(n + 2); });
        break;
      case Damage::gapped:
        for (int times = 1 + below(3); times > 0; --times) {
          const int from = below(n + 1);
          const int by = 1 + below(4);
          for (VBase* node : all) {
            if (node->order >= from) node->order += by;
          }
        }
        break;
      case Damage::badlyNested:
        // A swap keeps the set of numbers intact, so neither duplicates nor gaps arise and just
        // the nesting can suffer. A node swapped with itself stays as it was.
        some([&](VBase& node) { std::swap(node.order, all[below(n)]->order); });
        break;
      case Damage::scrambled:
        // Gives -3 to n + 2, so negatives, duplicates and gaps can occur together.
        for (VBase* node : all) node->order = below(n + 6) - 3;
        break;
      case Damage::mixed:
        for (int times = 2 + below(3); times > 0; --times) {
          // The range leaves out mixed itself, so this recursion goes one level deep.
          spoil(all, static_cast<Damage>(1 + below(5)));
        }
        break;
    }
  }

  std::mt19937 rng_;
  std::uintptr_t nextItem_ = 1;
};

struct Outcome {
  bool result = false;
  std::int32_t counter = 0;
  std::vector<std::string> log;
  std::vector<SinkCall> calls;
  std::string tree;
  std::int32_t rootOrder = 0;
};

class Differential : public ModelTest {
 protected:
  // Runs operation on a fresh copy of input and gathers everything it could have changed.
  Outcome run(const Coffer& input, bool withView, const std::function<bool()>& operation) {
    // Copying the input for each run keeps changes made by the first version from reaching the
    // second.
    vData.rootCoffer = input;
    vData.treeView = withView ? &sink : nullptr;
    sink.calls.clear();
    log.lines.clear();
    Outcome outcome;
    outcome.result = operation();
    outcome.log = log.lines;
    outcome.calls = sink.calls;
    outcome.tree = describeTree(vData.rootCoffer);
    outcome.rootOrder = vData.rootCoffer.order;
    return outcome;
  }

  void compare(const char* what, const Coffer& input, bool withView,
               const std::function<bool()>& fast, const std::function<bool()>& plain) {
    const Outcome a = run(input, withView, fast);
    const Outcome b = run(input, withView, plain);
    const std::string context = std::string(what) + " on " + describeTree(input);
    EXPECT_EQ(a.result, b.result) << context;
    EXPECT_EQ(a.tree, b.tree) << context;
    EXPECT_EQ(a.rootOrder, b.rootOrder) << context;
    EXPECT_EQ(a.log, b.log) << context;
    EXPECT_EQ(a.calls, b.calls) << context;
    // HasFailure covers the whole test so far, so a failed comparison of the walk counters is
    // picked up by the next call. The caller's loop ends after that round, and the message shows
    // the tree at fault.
    if (HasFailure()) ++failures_;
  }

  int failures_ = 0;
};

TEST_F(Differential, FastOperationsMatchThePlainOnesOnRandomTrees) {
  TreeGenerator generate(20240611);
  for (int round = 0; round < 4000 && failures_ == 0; ++round) {
    // Every tenth round draws up to 399 nodes, the others up to 39.
    const int size = round % 10 == 0 ? generate.below(400) : generate.below(40);
    const Damage damage = generate.anyDamage();
    const Coffer input = generate.tree(size, damage);
    const bool withView = generate.chance(80);

    compare("check", input, withView, [] { return checkRootCofferJSON(); },
            [] { return reference::checkRootCofferJSON(); });
    compare("repair", input, withView,
            [] {
              fixRootCofferJSON();
              return false;
            },
            [] {
              reference::fixRootCofferJSON();
              return false;
            });

    std::int32_t fastCounter = 0;
    std::int32_t plainCounter = 0;
    const std::int32_t start = generate.chance(80) ? 0 : generate.below(5);
    // The assignment yields the counter itself, so each version starts from the same number and
    // leaves its final count to be compared after both have run.
    compare("walk", input, withView,
            [&] { return orderWalkBroken(vData.rootCoffer, fastCounter = start); },
            [&] { return reference::orderWalkBroken(vData.rootCoffer, plainCounter = start); });
    EXPECT_EQ(fastCounter, plainCounter);

    // Apart from orderBound this gives -2 to size + 1, which includes positions before the first
    // node and past the last.
    const auto pick = [&]() -> std::int32_t {
      if (generate.chance(10)) return orderBound;
      return generate.below(size + 4) - 2;
    };
    const std::int32_t from = pick();
    const std::int32_t to = pick();
    compare("file move", input, withView,
            [&] {
              adjustGlobalOrdersForFileMove(from, to);
              return false;
            },
            [&] {
              reference::adjustGlobalOrdersForFileMove(from, to);
              return false;
            });

    // allFolders hands out pointers into the tree it is given, so this copy has to outlive their
    // use; its orders equal those of the input.
    Coffer copy = input;
    const std::vector<Coffer*> folders = allFolders(copy);
    if (!folders.empty()) {
      const Coffer& moved = *folders[generate.below(static_cast<int>(folders.size()))];
      const std::int32_t folderFrom = moved.order;
      const std::int32_t size_ = countNodes(moved);
      // One past the largest order stands for a move behind the last node.
      const std::int32_t folderTo = generate.chance(20) ? maxOrder(copy) + 1 : pick();
      compare("folder move", input, withView,
              [&] {
                adjustGlobalOrdersForFolderMove(folderFrom, folderTo, size_);
                return false;
              },
              [&] {
                reference::adjustGlobalOrdersForFolderMove(folderFrom, folderTo, size_);
                return false;
              });
    }
  }
}

// Consistent in the strictest sense: visiting each folder's children by ascending order, depth
// first, meets the numbers 0, 1, 2, ... in sequence, every node once.
bool strictlyConsistent(Coffer& folder, std::int32_t& counter) {
  // The children gathered and sorted here, not by the tree's own helper.
  std::vector<VBase*> children;
  for (VFile& file : folder.fileList) children.push_back(&file);
  for (Coffer& sub : folder.folderList) children.push_back(&sub);
  // An insertion sort over the pointers, which leaves the folder's own lists untouched.
  for (std::size_t i = 1; i < children.size(); ++i) {
    for (std::size_t j = i; j > 0 && children[j - 1]->order > children[j]->order; --j) {
      std::swap(children[j - 1], children[j]);
    }
  }
  for (VBase* child : children) {
    // A folder uses up its number before its contents are visited, so F1[f2] f3 meets 1, 2, 3. The
    // first mismatch ends the walk.
    if (child->order != counter++) return false;
    if (auto* sub = dynamic_cast<Coffer*>(child)) {
      if (!strictlyConsistent(*sub, counter)) return false;
    }
  }
  return true;
}

TEST_F(Differential, RepairedRandomTreesPassTheCheck) {
  TreeGenerator generate(77);
  for (int round = 0; round < 1500; ++round) {
    vData.rootCoffer = generate.tree(generate.below(60), generate.anyDamage());
    // Overrides the order the generator may have given the root.
    vData.rootCoffer.order = -1;
    const std::string input = describeTree(vData.rootCoffer);
    fixRootCofferJSON();
    std::int32_t counter = 0;
    // The independent walk goes first and sees the tree just as the repair left it, before the
    // check under test runs on it.
    ASSERT_TRUE(strictlyConsistent(vData.rootCoffer, counter)) << input << " repaired to " << root();
    ASSERT_FALSE(checkRootCofferJSON()) << input << " repaired to " << root();
  }
}

}  // namespace
}  // namespace quorvel::test
