#include "panel/item_walk.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "model_support.h"

namespace quorvel::test {
namespace {

// Records the items the walk asks for as "<node> in <parent> after <sibling>", the top level
// and the end written as "-"; a filled folder as "<folder> filled" or "<folder> empty".
class RecordingBuilder final : public ItemBuilder {
 public:
  TreeItem addFile(VFile& file, TreeItem parent, TreeItem after) override {
    return add("f" + std::to_string(file.order), parent, after);
  }
  TreeItem addFolder(Coffer& folder, TreeItem parent, TreeItem after) override {
    return add("F" + std::to_string(folder.order), parent, after);
  }
  void folderFilled(Coffer&, TreeItem item, bool hasChildren) override {
    steps.push_back(names.at(item) + (hasChildren ? " filled" : " empty"));
  }
  std::vector<std::string> steps;

 private:
  TreeItem add(const std::string& name, TreeItem parent, TreeItem after) {
    const TreeItem item = itemHandle(++made);
    names[item] = name;
    steps.push_back(name + " in " + nameOf(parent) + " after " + nameOf(after));
    return item;
  }
  std::string nameOf(TreeItem item) const { return item == nullptr ? "-" : names.at(item); }
  std::uintptr_t made = 0;
  std::map<TreeItem, std::string> names;
};

TEST(ItemWalk, BuildsEveryNodeInGlobalOrderUnderItsParent) {
  struct Case {
    const char* name;
    const char* tree;
    std::vector<std::string> steps;
  };
  const Case cases[] = {
      {"empty", "", {}},
      {"a consistent tree", "f0 F1[f2 F3[f4]] f5",
       {"f0 in - after -", "F1 in - after -", "f2 in F1 after F1", "F3 in F1 after f2",
        "f4 in F3 after F3", "F3 filled", "F1 filled", "f5 in - after -"}},
      {"an empty folder", "F0[] f1", {"F0 in - after -", "F0 empty", "f1 in - after -"}},
      {"gaps are stepped over", "f0 f3 F5[f9]",
       {"f0 in - after -", "f3 in - after -", "F5 in - after -", "f9 in F5 after F5",
        "F5 filled"}},
      // A document two levels down whose order falls right behind the outer folder shows there.
      {"a deeper document at the level its order falls", "F0[F2[f1 f3]]",
       {"F0 in - after -", "f1 in F0 after F0", "F2 in F0 after f1", "f3 in F2 after F2",
        "F2 filled", "F0 filled"}},
      // Two nodes of one order are what the repair mends before anything is shown; the walk
      // itself shows the root's file and moves on.
      {"the root's file wins over a folder of the same order", "f0 F0[f1]", {"f0 in - after -"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Coffer root = parseTree(c.tree);
    root.order = -1;
    RecordingBuilder builder;
    buildTreeItems(root, builder);
    EXPECT_EQ(builder.steps, c.steps);
  }
}

}  // namespace
}  // namespace quorvel::test
