#include "model/tree_history.h"

#include "model/folder_commands.h"
#include "model/integrity.h"
#include "model/moves.h"
#include "model/name_sort.h"
#include "model/shape_items.h"
#include "model_support.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace quorvel::test {
namespace {

// Trees written by name: "a b F[c d] e" is a root holding documents a and b, folder F (with c
// and d) and document e, numbered in pre-order. A name ending in "'" is the document's entry in
// the second view, sharing the key of the first one as a clone does. Folders are expanded unless written with a "-" in front ("-F[...]").
class NamedTree {
 public:
  static Coffer parse(const std::string& text) {
    Coffer root;
    root.order = -1;
    std::int32_t counter = 0;
    std::size_t at = 0;
    readInto(root, text, at, counter);
    return root;
  }

  static std::string describe(const Coffer& folder) {
    std::string out;
    describeInto(folder, out);
    return out;
  }

 private:
  static void skip(const std::string& text, std::size_t& at) {
    while (at < text.size() && text[at] == ' ') ++at;
  }

  static void readInto(Coffer& folder, const std::string& text, std::size_t& at,
                       std::int32_t& counter) {
    for (skip(text, at); at < text.size() && text[at] != ']'; skip(text, at)) {
      std::string name;
      bool collapsed = text[at] == '-';
      if (collapsed) ++at;
      while (at < text.size() && text[at] != ' ' && text[at] != '[' && text[at] != ']') {
        name += text[at++];
      }
      if (at < text.size() && text[at] == '[') {
        ++at;
        Coffer sub;
        sub.name = name;
        sub.order = counter++;
        sub.isExpanded = !collapsed;
        readInto(sub, text, at, counter);
        ++at;  // ']'
        folder.folderList.push_back(std::move(sub));
        continue;
      }
      VFile file;
      if (!name.empty() && name.back() == '\'') {
        file.view = 1;
        name.pop_back();
        for (const VFile& first : folder.fileList) {
          if (first.name == name) file.key = first.key;
        }
      }
      file.name = name;
      file.path = "C:\\docs\\" + name;
      file.order = counter++;
      folder.fileList.push_back(std::move(file));
    }
  }

  static void describeInto(const Coffer& folder, std::string& out) {
    std::vector<const VBase*> children;
    for (const VFile& file : folder.fileList) children.push_back(&file);
    for (const Coffer& sub : folder.folderList) children.push_back(&sub);
    std::stable_sort(children.begin(), children.end(),
                     [](const VBase* a, const VBase* b) { return a->order < b->order; });
    for (const VBase* child : children) {
      if (!out.empty() && out.back() != '[') out += ' ';
      if (const auto* sub = dynamic_cast<const Coffer*>(child)) {
        out += (sub->isExpanded ? "" : "-") + sub->name + "[";
        describeInto(*sub, out);
        out += "]";
      } else {
        const auto* file = static_cast<const VFile*>(child);
        out += file->name + (file->view == 1 ? "'" : "");
      }
    }
  }
};

VFile* fileNamed(std::string name) {
  std::int32_t view = 0;
  if (!name.empty() && name.back() == '\'') {
    view = 1;
    name.pop_back();
  }
  for (VFile* file : allFiles(vData.rootCoffer)) {
    if (file->name == name && file->view == view) return file;
  }
  return nullptr;
}

Coffer* folderNamed(const std::string& name) {
  for (Coffer* folder : allFolders(vData.rootCoffer)) {
    if (folder->name == name) return folder;
  }
  return nullptr;
}

std::int32_t orderOf(const std::string& name) {
  if (const VFile* file = fileNamed(name)) return file->order;
  if (const Coffer* folder = folderNamed(name)) return folder->order;
  ADD_FAILURE() << "no node named " << name;
  return -1;
}

const VBase* nodeNamed(const std::string& name) {
  if (const VFile* file = fileNamed(name)) return file;
  return folderNamed(name);
}

// One step of a sequence, as a user or the editor makes it:
//   drop x F    x (document or folder) becomes F's last child
//   before x y  x goes in front of y, into y's folder
//   wrap x N    document x into a new folder N      unwrap F   folder F dissolved
//   rename F N  folder F is called N                 sort F     F's children by name
//   open x      the editor opens x (end of the root) open x F   ... and it lands in F
//   close x     the editor closes x                  rename-doc x y  the editor renames x
//   undo, redo
// The user's edits record the tree before them, as the panel does, and the node they act on:
// the moved one, the unwrapped, renamed or sorted folder, or a wrap's new folder.
void run(const std::string& step) {
  std::istringstream words(step);
  std::string verb, x, y;
  words >> verb >> x >> y;
  TreeHistory& history = treeHistory();
  const auto edit = [&history, &verb, &x, &y](const auto& change) {
    TreeShape before = captureShape(vData.rootCoffer);
    const std::string acted = verb == "wrap" ? y : x;
    StepSubject subject = subjectOf(nodeNamed(acted));
    change();
    if (!subject.known) subject = subjectOf(nodeNamed(acted));
    history.record(std::move(before), subject);
  };
  if (verb == "drop") {
    edit([&] {
      if (fileNamed(x) != nullptr) {
        moveFileIntoFolder(orderOf(x), orderOf(y));
      } else {
        moveFolderIntoFolder(orderOf(x), orderOf(y));
      }
    });
  } else if (verb == "before") {
    edit([&] {
      if (fileNamed(x) != nullptr) {
        moveFileTo(orderOf(x), orderOf(y));
      } else {
        moveFolderTo(orderOf(x), orderOf(y));
      }
    });
  } else if (verb == "wrap") {
    edit([&] { wrapFileInFolder(orderOf(x), y); });
  } else if (verb == "unwrap") {
    edit([&] { unwrapFolder(orderOf(x)); });
  } else if (verb == "rename") {
    edit([&] { folderNamed(x)->name = y; });
  } else if (verb == "sort") {
    edit([&] { sortFolderByName(orderOf(x)); });
  } else if (verb == "open") {
    VFile file;
    file.name = x;
    Coffer& holder = y.empty() ? vData.rootCoffer : *folderNamed(y);
    file.order = orderAfter(maxOrder(holder));
    shiftOrdersFrom(vData.rootCoffer, file.order, 1);
    holder.fileList.push_back(file);
  } else if (verb == "close") {
    const std::int32_t order = orderOf(x);
    removeFilesWithOrder(*holderOfFile(order), order);
    shiftOrdersFrom(vData.rootCoffer, order, -1);
  } else if (verb == "rename-doc") {
    fileNamed(x)->name = y;
  } else if (verb == "undo") {
    history.undo(vData.rootCoffer);
  } else if (verb == "redo") {
    history.redo(vData.rootCoffer);
  } else {
    FAIL() << "unknown step " << step;
  }
}

class TreeHistoryTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    treeHistory().clear();
  }
  void TearDown() override {
    treeHistory().clear();
    ModelTest::TearDown();
  }
};

TEST_F(TreeHistoryTest, EditSequencesGiveTheExpectedTrees) {
  struct Case {
    const char* start;
    std::vector<const char*> steps;
    const char* expected;
  };
  const std::vector<Case> cases = {
      // Plain undo and redo of each kind of edit.
      {"a b F[c]", {"drop a F", "undo"}, "a b F[c]"},
      {"a b F[c]", {"drop a F", "undo", "redo"}, "b F[c a]"},
      {"a b c", {"before c a", "undo"}, "a b c"},
      {"a F[b] G[c]", {"drop F G", "undo"}, "a F[b] G[c]"},
      {"a F[b] G[c]", {"drop F G", "undo", "redo"}, "a G[c F[b]]"},
      {"a b", {"wrap b W", "undo"}, "a b"},
      {"a b", {"wrap b W", "undo", "redo"}, "a W[b]"},
      {"a F[b G[c]] d", {"unwrap F", "undo"}, "a F[b G[c]] d"},
      {"a F[b]", {"rename F Work", "undo"}, "a F[b]"},
      {"a F[b]", {"rename F Work", "undo", "redo"}, "a Work[b]"},
      {"F[b10 B2 a1 G[x]] z", {"sort F"}, "F[G[x] a1 B2 b10] z"},
      {"F[b10 B2 a1 G[x]] z", {"sort F", "undo"}, "F[b10 B2 a1 G[x]] z"},
      // Several steps back and forth; a new edit forgets the redo.
      {"a b c F[]", {"drop a F", "drop b F", "undo", "undo"}, "a b c F[]"},
      {"a b c F[]", {"drop a F", "drop b F", "undo", "undo", "redo"}, "b c F[a]"},
      {"a b c F[]", {"drop a F", "undo", "drop c F", "redo"}, "a b F[c]"},
      {"a b", {"undo", "redo"}, "a b"},
      // Documents opened meanwhile stay where they are; at the root's end when their folder goes.
      {"a b F[c]", {"drop a F", "open d", "undo"}, "a b F[c] d"},
      {"a b F[c]", {"drop a F", "open d F", "undo"}, "a b F[c d]"},
      {"a b", {"wrap b W", "open d W", "undo"}, "a b d"},
      {"a b F[c]", {"drop a F", "open d", "undo", "redo"}, "b F[c a] d"},
      // Documents closed meanwhile stay closed; their folders stay.
      {"a b F[c]", {"drop a F", "close a", "undo"}, "b F[c]"},
      {"a b F[c]", {"drop a F", "close c", "undo"}, "a b F[]"},
      {"a b F[c]", {"drop a F", "close b", "open e", "undo", "redo"}, "F[c a] e"},
      // Following the editor is never undone: a renamed document keeps its new name.
      {"a F[b]", {"drop a F", "rename-doc a z", "undo"}, "z F[b]"},
      // An entry in each view is its own place.
      {"a a' F[]", {"drop a' F", "undo"}, "a a' F[]"},
      {"a a' F[]", {"drop a' F", "undo", "redo"}, "a F[a']"},
      // A folder collapsed by the user stays collapsed; the undo does not open it again.
      {"a -F[b]", {"drop a F", "undo"}, "a -F[b]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    treeHistory().clear();
    vData.rootCoffer = NamedTree::parse(c.start);
    for (const char* step : c.steps) {
      SCOPED_TRACE(step);
      run(step);
    }
    EXPECT_EQ(NamedTree::describe(vData.rootCoffer), c.expected);
    EXPECT_FALSE(checkRootCofferJSON());
  }
}

// After an undo or a redo the step's node is found again by its key and its view; a node the
// step took away is found as none.
TEST_F(TreeHistoryTest, AStepFindsTheNodeItActedOnBothWays) {
  struct Case {
    const char* start;
    std::vector<const char*> steps;
    const char* found;  // "" for none
  };
  const std::vector<Case> cases = {
      {"a a' F[]", {"drop a' F", "undo"}, "a'"},
      {"a a' F[]", {"drop a' F", "undo", "redo"}, "a'"},
      {"a b F[] G[c]", {"drop a F", "drop G F", "undo"}, "G"},
      {"a b F[] G[c]", {"drop a F", "drop G F", "undo", "undo"}, "a"},
      {"a b F[] G[c]", {"drop a F", "drop G F", "undo", "undo", "redo"}, "a"},
      {"a b", {"wrap b W", "undo"}, ""},
      {"a b", {"wrap b W", "undo", "redo"}, "W"},
      {"a F[b]", {"unwrap F", "undo"}, "F"},
      {"a F[b]", {"unwrap F", "undo", "redo"}, ""},
      {"a F[b]", {"rename F Work", "undo"}, "F"},
      {"a F[b]", {"rename F Work", "undo", "redo"}, "Work"},
      {"F[b a] z", {"sort F", "undo"}, "F"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    treeHistory().clear();
    vData.rootCoffer = NamedTree::parse(c.start);
    for (const char* step : c.steps) run(step);
    SCOPED_TRACE(c.steps.size());
    const VBase* found = findSubject(vData.rootCoffer, treeHistory().lastSubject());
    EXPECT_EQ(found, std::string(c.found).empty() ? nullptr : nodeNamed(c.found));
  }
}

TEST_F(TreeHistoryTest, KeepsTheLastHundredSteps) {
  vData.rootCoffer = NamedTree::parse("a b");
  for (int i = 0; i < 150; ++i) run(i % 2 == 0 ? "before b a" : "before a b");
  EXPECT_EQ(treeHistory().undoSteps(), TreeHistory::capacity);
  int undone = 0;
  while (treeHistory().undo(vData.rootCoffer)) ++undone;
  EXPECT_EQ(undone, 100);
  // 150 swaps, 100 of them undone: 50 left, an even number, so the start again.
  EXPECT_EQ(NamedTree::describe(vData.rootCoffer), "a b");
  run("before b a");
  treeHistory().undo(vData.rootCoffer);
  EXPECT_EQ(NamedTree::describe(vData.rootCoffer), "a b");
  EXPECT_FALSE(treeHistory().canUndo());
  EXPECT_TRUE(treeHistory().canRedo());
}

TEST_F(TreeHistoryTest, NothingToStepToChangesNothing) {
  vData.rootCoffer = NamedTree::parse("a F[b]");
  EXPECT_FALSE(treeHistory().undo(vData.rootCoffer));
  EXPECT_FALSE(treeHistory().redo(vData.rootCoffer));
  EXPECT_EQ(NamedTree::describe(vData.rootCoffer), "a F[b]");
}

TEST_F(TreeHistoryTest, DocumentsKeepTheirDataThroughAnUndo) {
  vData.rootCoffer = NamedTree::parse("a b F[c]");
  VFile* a = fileNamed("a");
  a->bufferId = 77;
  a->isEdited = true;
  a->backupFilePath = "C:\\backup\\a";
  run("drop a F");
  run("undo");
  const VFile* back = fileNamed("a");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->bufferId, 77u);
  EXPECT_TRUE(back->isEdited);
  EXPECT_EQ(back->backupFilePath, "C:\\backup\\a");
  EXPECT_EQ(back->order, 0);
}

TEST(NaturalSort, OrdersNamesAsAPersonReadsThem) {
  struct Case {
    const char* a;
    const char* b;
    bool less;
  };
  const std::vector<Case> cases = {
      {"file 9", "file 10", true},
      {"file 10", "file 9", false},
      {"File", "file", true},            // equal but for case: bytes decide, so the order is total
      {"apple", "Banana", true},         // case does not decide where letters differ
      {"Apple", "banana", true},
      {"Zebra", "apple", false},         // the last letter folds too
      {"apple", "Zebra", true},
      {"Z", "y", false},
      {"a01", "a1", false},              // same value: the shorter run first
      {"a1", "a01", true},
      {"a2b", "a10a", true},
      {"a", "a0", true},                 // a prefix first
      {"x99999999999999999999", "x100000000000000000000", true},  // beyond any integer type
      {"z", "ä", true},                  // UTF-8 bytes after ASCII
      {"", "a", true},
      {"same", "same", false},
      {"v1.9.txt", "v1.10.txt", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(naturalLess(c.a, c.b), c.less) << c.a << " vs " << c.b;
  }
}

TEST_F(TreeHistoryTest, SortKeepsSubtreesAndLeavesOtherFoldersAlone) {
  vData.rootCoffer = NamedTree::parse("z F[n2 N10 B[y x] a] G[c b]");
  ASSERT_TRUE(sortFolderByName(orderOf("F")));
  EXPECT_EQ(NamedTree::describe(vData.rootCoffer), "z F[B[y x] a n2 N10] G[c b]");
  EXPECT_FALSE(checkRootCofferJSON());
  EXPECT_FALSE(sortFolderByName(orderOf("z")));  // a document is no folder
}

// The caller records an undo step and saves only on a change: a sort that would give the same
// order says so and leaves the tree alone.
TEST_F(TreeHistoryTest, SortAnswersWhetherTheOrderChanged) {
  struct Case {
    const char* tree;
    bool changes;
    const char* sorted;
  };
  const Case cases[] = {
      {"F[B[y x] a n2 N10] z", false, "F[B[y x] a n2 N10] z"},  // a subfolder's own order is not looked at
      {"F[a] z", false, "F[a] z"},
      {"F[] z", false, "F[] z"},
      {"F[a B[x]] z", true, "F[B[x] a] z"},  // subfolders first
      {"F[n10 n2] z", true, "F[n2 n10] z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tree);
    vData.rootCoffer = NamedTree::parse(c.tree);
    int applied = 0;
    const bool changed = sortFolderByName(orderOf("F"), [&applied](Coffer& root, const TreeShape& shape) {
      ++applied;
      applyShape(root, shape);
    });
    EXPECT_EQ(changed, c.changes);
    EXPECT_EQ(applied, c.changes ? 1 : 0);
    EXPECT_EQ(NamedTree::describe(vData.rootCoffer), c.sorted);
    EXPECT_FALSE(checkRootCofferJSON());
  }
}

// Which items an undo keeps: every node starts with item 100 + its order; the undo reports the
// items it removes, clears those of the nodes that must be inserted again, and passes the new
// orders of the kept ones to the tree view.
TEST_F(TreeHistoryTest, AnUndoKeepsTheItemsOfNodesThatStayInPlace) {
  struct Case {
    const char* start;
    std::vector<const char*> steps;  // the edits before the one undo
    const char* expected;
    std::vector<std::uintptr_t> removed;
    const char* withoutItems;  // the names that must be inserted again, in pre-order
    const char* inserted;      // the insertions the view makes: a folder brings its subtree
    const char* renamed = "";  // kept folders whose label changes
  };
  const std::vector<Case> cases = {
      // a went to F's end (item 103) and comes back: only its item goes and comes.
      {"a b F[c]", {"drop a F"}, "a b F[c]", {103}, "a", "a@root"},
      // A folder moved back carries its subtree: one item removed, three nodes inserted.
      {"a F[b] G[c]", {"drop F G"}, "a F[b] G[c]", {103}, "F b", "F@root"},
      // The wrap's new folder goes; the document it held comes back to the root.
      {"a b", {"wrap b W"}, "a b", {101}, "b", "b@root"},
      // The unwrapped folder comes back with its children; the rest stays.
      {"a F[b c] d", {"unwrap F"}, "a F[b c] d", {101, 102}, "F b c", "F@root"},
      // A rename changes no place: every item stays.
      {"a F[b]", {"rename F G"}, "a F[b]", {}, "", "", "F"},
      // Into a folder that stays: inserted there.
      {"a F[b c]", {"drop b F"}, "a F[b c]", {103}, "b", "b@F"},
      // A moved document among many siblings: the others keep their items.
      {"a b c d e", {"before e a"}, "a b c d e", {100}, "e", "e@root"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    treeHistory().clear();
    vData.rootCoffer = NamedTree::parse(c.start);
    for (const char* step : c.steps) run(step);
    // The items as the view has them after the edit.
    std::map<std::uintptr_t, std::int32_t> itemOrders;
    for (VBase* node : allNodesSorted(vData.rootCoffer)) {
      node->treeItem = itemHandle(100 + static_cast<std::uintptr_t>(node->order));
      itemOrders[100 + static_cast<std::uintptr_t>(node->order)] = node->order;
    }
    sink.calls.clear();
    std::vector<TreeItem> removed;
    std::string inserted;
    std::string renamed;
    ASSERT_TRUE(treeHistory().undo(vData.rootCoffer, [&](Coffer& root, const TreeShape& shape) {
      const ItemChanges changes = applyShapeKeepingItems(root, shape);
      removed = changes.removed;
      for (const auto& [holder, node] : changes.inserted) {
        inserted += (inserted.empty() ? "" : " ") + node->name + "@" + (holder == &root ? "root" : holder->name);
      }
      for (const Coffer* folder : changes.renamed) renamed += folder->name;
    }));
    EXPECT_EQ(NamedTree::describe(vData.rootCoffer), c.expected);
    std::vector<std::uintptr_t> removedIds;
    for (TreeItem item : removed) removedIds.push_back(itemId(item));
    EXPECT_EQ(removedIds, c.removed);
    std::string without;
    for (VBase* node : allNodesSorted(vData.rootCoffer)) {
      if (node->treeItem == nullptr) {
        without += (without.empty() ? "" : " ") + node->name;
        continue;
      }
      // A kept item ends with its node's order: told when it changed, never told otherwise.
      std::int32_t told = itemOrders.at(itemId(node->treeItem));
      for (const SinkCall& call : sink.calls) {
        if (call.first == itemId(node->treeItem)) told = call.second;
      }
      EXPECT_EQ(told, node->order) << node->name;
    }
    EXPECT_EQ(without, c.withoutItems);
    EXPECT_EQ(inserted, c.inserted);
    EXPECT_EQ(renamed, c.renamed);
  }
}

}  // namespace
}  // namespace quorvel::test
