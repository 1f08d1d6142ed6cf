/*
 * Follows a drop of files from the paths it brings to the places its entries take in the tree.
 * Rows of dropped paths go through planFileDrop, which must answer with one outcome and the paths
 * that belong to it, and namedInText puts such paths into a message. Last, a tree whose nodes are
 * named by their order takes entries one at a time through placeDroppedEntry, each call given the
 * key of the entry before it, and the outline left behind is compared.
 */
#include "panel/file_drop.h"

#include "model_support.h"

#include <gtest/gtest.h>

#include <cctype>

namespace quorvel::test {
namespace {

using Outcome = FileDropPlan::Outcome;

// One refused path refuses the whole drop, and a folder outweighs a file that cannot be opened, so
// the paths are either the files to open or the offenders of one kind. A duplicate keeps its first
// spelling and position, while names that differ in the case of ç stay two files.
TEST(FileDropPlan, OpensEachFileOnceInTheOrderGivenOrRefusesTheWholeDrop) {
  using K = DroppedKind;
  const struct {
    const char* name;
    std::vector<DroppedPath> dropped;
    Outcome outcome;
    std::vector<std::string> paths;
  } cases[] = {
      {"files in the order given", {{"C:\\b.txt", K::file}, {"C:\\a.txt", K::file}}, Outcome::open,
       {"C:\\b.txt", "C:\\a.txt"}},
      {"the same file twice, in another case, opens once",
       {{"C:\\a.txt", K::file}, {"C:\\B.txt", K::file}, {"c:\\A.TXT", K::file}}, Outcome::open,
       {"C:\\a.txt", "C:\\B.txt"}},
      {"a folder among files names only the folders",
       {{"C:\\a.txt", K::file}, {"C:\\Docs", K::folder}, {"C:\\b.txt", K::file}},
       Outcome::refuseFolders, {"C:\\Docs"}},
      {"a file that cannot be opened names only such files",
       {{"C:\\a.txt", K::file}, {"C:\\gone.txt", K::unopenable}, {"C:\\locked.txt", K::unopenable}},
       Outcome::refuseUnopenable, {"C:\\gone.txt", "C:\\locked.txt"}},
      {"folders are told before files that cannot be opened",
       {{"C:\\gone.txt", K::unopenable}, {"C:\\Docs", K::folder}}, Outcome::refuseFolders,
       {"C:\\Docs"}},
      {"non-ASCII names are kept as given",
       {{"C:\\çiçek.txt", K::file}, {"C:\\ÇIÇEK.txt", K::file}},
       Outcome::open, {"C:\\çiçek.txt", "C:\\ÇIÇEK.txt"}},
      {"nothing dropped", {}, Outcome::open, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FileDropPlan plan = planFileDrop(c.dropped);
    EXPECT_EQ(plan.outcome, c.outcome);
    EXPECT_EQ(plan.paths, c.paths);
  }
}

TEST(FileDropPlan, TheMessageNamesEachPathOnItsOwnLine) {
  EXPECT_EQ(namedInText("Not opened:\n\n{0}", {"C:\\a.txt"}), "Not opened:\n\nC:\\a.txt");
  // The paths are joined with line breaks where {0} stood, and the text behind it follows the last
  // path directly.
  EXPECT_EQ(namedInText("{0} (2)", {"C:\\a.txt", "D:\\b.txt"}), "C:\\a.txt\nD:\\b.txt (2)");
  // A translation that lost its placeholder still names the files, below its text.
  EXPECT_EQ(namedInText("Not opened.", {"C:\\a.txt"}), "Not opened.\n\nC:\\a.txt");
}

class DroppedEntries : public ModelTest {
 protected:
  // Names every node by its order: a, B (folders in capitals), c, ...
  void setNamedRoot(std::string_view text) {
    setRoot(text);
    std::vector<VBase*> nodes;
    collectNodes(vData.rootCoffer, nodes);
    for (VBase* node : nodes) {
      // Order 0 gives a and order 7 gives h; beyond order 25 the result would no longer be a
      // letter.
      const char letter = static_cast<char>('a' + node->order);
      const bool folder = dynamic_cast<Coffer*>(node) != nullptr;
      node->name = std::string(1, folder ? static_cast<char>(std::toupper(letter)) : letter);
    }
  }
  // Finds a node by the name it got at the start, which stays with it while moves change its
  // order. Returns 0 when no node has the name, as for the empty target.
  std::uint64_t keyOf(const std::string& name) {
    std::vector<VBase*> nodes;
    collectNodes(vData.rootCoffer, nodes);
    for (VBase* node : nodes) {
      if (node->name == name) return node->key;
    }
    return 0;
  }
};

TEST_F(DroppedEntries, GoWhereAnEntrysDropWouldPutThemInTheOrderGiven) {
  // a0 B1[c2 D3[e4]] f5 g6 h7: g and h stand for documents the drop has just opened, which the
  // editor's notifications put at the end of the root.
  const struct {
    const char* name;
    const char* target;  // "" for none, "?" for an entry that has left the tree
    bool targetIsFolder;
    LineEdge edge;
    std::vector<std::string> entries;
    // The letter is the name from the start and the digit the order afterwards: f5 reads f7 once
    // two entries land before it.
    const char* outline;
  } cases[] = {
      {"onto a folder: its end, after its subfolder", "B", true, LineEdge::none, {"g", "h"},
       "a0 B1[c2 D3[e4] g5 h6] f7"},
      {"onto a nested folder", "D", true, LineEdge::none, {"g", "h"}, "a0 B1[c2 D3[e4 g5 h6]] f7"},
      {"above a folder's first entry", "c", false, LineEdge::above, {"g", "h"},
       "a0 B1[g2 h3 c4 D5[e6]] f7"},
      {"below a root entry", "a", false, LineEdge::below, {"h", "g"}, "a0 h1 g2 B3[c4 D5[e6]] f7"},
      {"below an entry followed by a subfolder", "c", false, LineEdge::below, {"g", "h"},
       "a0 B1[c2 g3 h4 D5[e6]] f7"},
      {"below the last entry of a nested folder: the root, as for an entry", "e", false,
       LineEdge::below, {"g", "h"}, "a0 B1[c2 D3[e4]] g5 h6 f7"},
      {"below one of the dropped entries, given first", "h", false, LineEdge::below, {"h", "g"},
       "a0 B1[c2 D3[e4]] f5 h6 g7"},
      {"above one of the dropped entries: it stays, the next follows it", "f", false,
       LineEdge::above, {"f", "h", "g"}, "a0 B1[c2 D3[e4]] f5 h6 g7"},
      {"an open document leaves its folder for the drop's place", "D", true, LineEdge::none,
       {"c", "g"}, "a0 B1[D2[e3 c4 g5]] f6 h7"},
      {"a document already last in the folder stays", "D", true, LineEdge::none, {"e"},
       "a0 B1[c2 D3[e4]] f5 g6 h7"},
      {"on a document's middle nothing moves", "c", false, LineEdge::none, {"g", "h"},
       "a0 B1[c2 D3[e4]] f5 g6 h7"},
      {"on no entry nothing moves", "", false, LineEdge::below, {"g", "h"},
       "a0 B1[c2 D3[e4]] f5 g6 h7"},
      {"the target left the tree while the files opened", "?", false, LineEdge::above, {"g", "h"},
       "a0 B1[c2 D3[e4]] f5 g6 h7"},
      {"a folder is never an entry to place", "B", true, LineEdge::none, {"D"},
       "a0 B1[c2 D3[e4]] f5 g6 h7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setNamedRoot("f0 F1[f2 F3[f4]] f5 f6 f7");
    DropAnchor anchor;
    // A fresh key matches no node, as if the target had been removed; an empty target gives key 0
    // through keyOf.
    anchor.targetKey = std::string(c.target) == "?" ? newNodeKey() : keyOf(c.target);
    anchor.targetIsFolder = c.targetIsFolder;
    anchor.edge = c.edge;
    // 0 says that no entry has been placed yet. Below a with h, g: h goes under a, then g under h,
    // giving a0 h1 g2.
    std::uint64_t previous = 0;
    bool moved = false;
    for (const std::string& entry : c.entries) {
      const std::uint64_t key = keyOf(entry);
      ASSERT_NE(key, 0u) << entry;
      // The call stands left of || so that it runs for every entry; the other way round, the first
      // move would skip the placing of the rest.
      moved = placeDroppedEntry(anchor, key, previous).moved || moved;
      // Set even when the entry did not move: with f, h, g above f, f stays and h still follows
      // it.
      previous = key;
    }
    EXPECT_EQ(outlineOf(vData.rootCoffer), c.outline);
    // A drop that leaves the tree as it was asks for no move, so it makes no step to undo.
    EXPECT_EQ(moved, std::string(c.outline) != "a0 B1[c2 D3[e4]] f5 g6 h7");
  }
}

}  // namespace
}  // namespace quorvel::test
