/*
 * Pins down the numbering, editing and lookup functions of the tree model. Most tests set the
 * global root from compact text, run one operation or query, and compare orders, list positions or
 * tree items with literal results. Several trees repeat an order on purpose, because the traversal
 * of each lookup then decides which node is found. Changes of order are also checked through the
 * calls recorded by the fixture's sink.
 */
#include "model/tree.h"

#include "model_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel::test {
namespace {

using ModelTree = ModelTest;

std::vector<std::int32_t> ordersOf(const std::vector<VBase*>& nodes) {
  std::vector<std::int32_t> orders;
  for (const VBase* node : nodes) orders.push_back(node->order);
  return orders;
}

// In "f2 F0[f9] F1[f4]" the search goes on into F1, since 1 is the larger folder order, and ends
// at 4; the 9 inside F0 is not seen. The result is therefore the highest order only in a tree that
// is numbered consistently.
TEST_F(ModelTree, MaxOrderFollowsTheLargestSubfolderOnly) {
  struct Case {
    const char* tree;
    std::int32_t rootOrder;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"", -1, -1},                 // empty root: its own order, so the first file gets 0
      {"", 5, 5},                   // a folder with no contents
      {"F6[]", 5, 6},               // only an empty subfolder
      {"f-3 f-1", -1, 0},           // files only: never below 0
      {"f-5 F-7[]", -1, -5},        // with a subfolder there is no floor at 0
      {"f2 F0[f9] F1[f4]", -1, 4},  // the subfolder with the largest order, not the largest order
      {"F3[] F3[f7]", -1, 3},       // a tie takes the first of them
      {"f0 F1[f2 F3[f4]] f5", -1, 5},
  };
  for (const Case& c : cases) {
    setRoot(c.tree, c.rootOrder);
    EXPECT_EQ(maxOrder(vData.rootCoffer), c.expected) << c.tree << " root " << c.rootOrder;
  }
}

// The root's 7 is itself plus two subtrees of 3, and an empty folder still counts as 1.
TEST_F(ModelTree, CountNodesIncludesTheFolderItself) {
  setRoot("F3[f4 f5] F6[F7[f8]]");
  EXPECT_EQ(countNodes(vData.rootCoffer.folderList[0]), 3);
  EXPECT_EQ(countNodes(vData.rootCoffer.folderList[1]), 3);
  EXPECT_EQ(countNodes(vData.rootCoffer), 7);
  EXPECT_EQ(countNodes(Coffer{}), 1);
}

TEST_F(ModelTree, BookkeepingChangesOrdersAndListsAsDescribed) {
  struct Case {
    const char* name;
    const char* tree;
    // A plain function pointer is enough because the lambdas capture nothing and reach the tree
    // through the global vData.
    void (*operation)();
    const char* expected;
    std::vector<SinkCall> calls;
  };
  // The calls show when a change is reported. In the subtree shift the folder comes first, then
  // file 4 before file 3, which is their sequence before the sort. Sorting and removing report
  // nothing, as neither changes an order.
  const Case cases[] = {
      {"renumber puts files before folders", "F0@1[f1@2] f2@3",
       [] {
         std::int32_t counter = 0;
         renumberTree(vData.rootCoffer, counter);
         EXPECT_EQ(counter, 3);
       },
       "f0@3 F1@1[f2@2]", {{3, 0}, {1, 1}, {2, 2}}},
      {"sort is recursive and keeps equal orders in place", "f3@1 f1 f3@2 F2[f9 f8] F0[]",
       [] { sortTree(vData.rootCoffer); }, "f1 f3@1 f3@2 F0[] F2[f8 f9]", {}},
      {"shift from 4 leaves the root and lower orders", "f0 F1@1[f2 f3] f4@2 F5@3[]",
       [] { shiftOrdersFrom(vData.rootCoffer, 4, 1); }, "f0 f5@2 F1@1[f2 f3] F6@3[]",
       {{2, 5}, {3, 6}}},
      {"shift subtree moves the folder and sorts it", "F2@1[f4@2 f3@3 F5[]]",
       [] { shiftSubtree(vData.rootCoffer.folderList[0], 3); }, "F5@1[f6@3 f7@2 F8[]]",
       {{1, 5}, {2, 7}, {3, 6}}},
      {"remove files: own list only", "f1 f2 f1 F1[f1] F3[]",
       [] { removeFilesWithOrder(vData.rootCoffer, 1); }, "f2 F1[f1] F3[]", {}},
      {"remove folders", "f1 f2 f1 F1[] F3[]", [] { removeFoldersWithOrder(vData.rootCoffer, 1); },
       "f1 f2 f1 F3[]", {}},
      {"remove children", "f1 f2 f1 F1[] F3[]",
       [] { removeChildrenWithOrder(vData.rootCoffer, 1); }, "f2 F3[]", {}},
      {"add at the end of an empty root", "", [] { addFileAtEnd(vData.rootCoffer, [] {
                                             VFile file;
                                             // Replaced on adding: the empty root has order -1, so
                                             // the file gets 0, while its tree item 9 is kept and
                                             // told the new order.
                                             file.order = 42;
                                             file.treeItem = itemHandle(9);
                                             return file;
                                           }()); },
       "f0@9", {{9, 0}}},
      {"add at the end of a folder after its subtree", "F5[F6[]] f7",
       [] { addFileAtEnd(vData.rootCoffer.folderList[0], VFile{}); }, "f7 F5[f7 F6[]]", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setRoot(c.tree);
    // All cases run in one fixture, so calls from the case before would otherwise still be in the
    // list.
    sink.calls.clear();
    c.operation();
    // Compared with the literal directly, so the expected texts must already list each folder's
    // files before its subfolders.
    EXPECT_EQ(root(), c.expected);
    EXPECT_EQ(sink.calls, c.calls);
    EXPECT_EQ(vData.rootCoffer.order, -1);
  }
}

// An order changes whether or not anyone can be told of it. A call needs both a view and a tree
// item on the node.
TEST_F(ModelTree, OrderChangesReachOnlyExistingItemsOfAnExistingView) {
  setRoot("f0@1 f1 F2@2[]");
  vData.treeView = nullptr;
  shiftOrdersFrom(vData.rootCoffer, 0, 10);
  EXPECT_EQ(root(), "f10@1 f11 F12@2[]");
  vData.treeView = &sink;
  shiftOrdersFrom(vData.rootCoffer, 0, -10);
  // Had the first shift been reported, {1, 10} and {2, 12} would stand in front. The file without
  // an item moves from 11 back to 1 silently.
  EXPECT_EQ(sink.calls, (std::vector<SinkCall>{{1, 0}, {2, 2}}));
}

TEST_F(ModelTree, AddNodesCopiesFilesAndWholeFolders) {
  Coffer source = parseTree("f3@4 F5[f6]");
  setRoot("f0 F1[]");
  // The folder is passed before the file, yet each lands at the end of its own list. The copies
  // keep their orders and the tree item, and the view gets no call.
  addNodes(vData.rootCoffer, {&source.folderList[0], &source.fileList[0]});
  EXPECT_EQ(root(), "f0 f3@4 F1[] F5[f6]");
  EXPECT_TRUE(sink.calls.empty());
}

TEST_F(ModelTree, CollectionsFollowListOrder) {
  setRoot("f0 F1[f2 F3[f4] F5[f6]] F7[f8] f9");
  Coffer& rootFolder = vData.rootCoffer;
  std::vector<std::int32_t> files;
  for (const VFile* file : allFiles(rootFolder)) files.push_back(file->order);
  // Both root files come first, then the whole subtree of F1 (2, 4, 6) before the file of F7.
  EXPECT_EQ(files, (std::vector<std::int32_t>{0, 9, 2, 4, 6, 8}));
  std::vector<std::int32_t> folders;
  for (const Coffer* folder : allFolders(rootFolder)) folders.push_back(folder->order);
  // Folders go the other way: the complete own level, 1 and 7, precedes the nested 3 and 5.
  EXPECT_EQ(folders, (std::vector<std::int32_t>{1, 7, 3, 5}));

  setRoot("f5 F1[f3] f0 F2[]");
  // File 3 sits inside F1, so it is missing among the direct children and appears only in the list
  // of all nodes.
  EXPECT_EQ(ordersOf(childrenSorted(vData.rootCoffer)), (std::vector<std::int32_t>{0, 1, 2, 5}));
  EXPECT_EQ(ordersOf(allNodesSorted(vData.rootCoffer)),
            (std::vector<std::int32_t>{0, 1, 2, 3, 5}));
}

// Each node carries its tree item as an identity, so a lookup's hit is told from a node with
// the same order elsewhere. 0 stands for nothing found, 100 for the root.
std::uintptr_t idOf(const VBase* node) {
  if (node == nullptr) return 0;
  // The root has no tree item in these trees, so without its own number it would look the same as
  // nothing found.
  if (node == &vData.rootCoffer) return 100;
  return itemId(node->treeItem);
}

TEST_F(ModelTree, OrderLookupsUseTheirOwnTraversalAndFirstHitWins) {
  // Orders 1 and 2 each occur twice, once as a folder and once as a file: 1 is items 11 and 14, 2
  // is items 12 and 13. The item in a result shows which traversal was taken.
  setRoot("F0@10[F1@11[f2@12]] F2@13[f1@14] f9@15");
  vData.treeView = nullptr;
  Coffer& r = vData.rootCoffer;
  struct Case {
    const char* lookup;
    std::int32_t order;
    // The lookups return different node types; each lambda converts the result to VBase* so that
    // one table can hold them all.
    VBase* (*find)(Coffer&, std::int32_t);
    std::uintptr_t expected;
  };
  // Order 2 shows the difference best. The node lookup enters F0 and meets file item 12 first, the
  // folder and child lookups take top-level folder 13, and the parent lookup returns 11, the
  // folder holding that file.
  const Case cases[] = {
      {"node: files, then each folder before its contents", 2,
       [](Coffer& f, std::int32_t o) -> VBase* { return findNodeByOrder(f, o); }, 12},
      {"node: a folder found before a later file", 1,
       [](Coffer& f, std::int32_t o) -> VBase* { return findNodeByOrder(f, o); }, 11},
      {"folder: direct subfolders first", 2,
       [](Coffer& f, std::int32_t o) -> VBase* { return findFolderByOrder(f, o); }, 13},
      {"folder: then inside each", 1,
       [](Coffer& f, std::int32_t o) -> VBase* { return findFolderByOrder(f, o); }, 11},
      {"file", 1, [](Coffer& f, std::int32_t o) -> VBase* { return findFileByOrder(f, o); }, 14},
      {"file: root's own list", 9,
       [](Coffer& f, std::int32_t o) -> VBase* { return findFileByOrder(f, o); }, 15},
      {"child: direct only", 2,
       [](Coffer& f, std::int32_t o) -> VBase* { return findChildByOrder(f, o); }, 13},
      {"child: not deeper", 1,
       [](Coffer& f, std::int32_t o) -> VBase* { return findChildByOrder(f, o); }, 0},
      {"parent: root's own files are not looked at", 9,
       [](Coffer& f, std::int32_t o) -> VBase* { return findParentOfOrder(f, o); }, 0},
      {"parent of a top-level folder is the root", 0,
       [](Coffer& f, std::int32_t o) -> VBase* { return findParentOfOrder(f, o); }, 100},
      {"parent of a nested folder", 1,
       [](Coffer& f, std::int32_t o) -> VBase* { return findParentOfOrder(f, o); }, 10},
      {"parent: the first folder's subtree before a later top-level folder", 2,
       [](Coffer& f, std::int32_t o) -> VBase* { return findParentOfOrder(f, o); }, 11},
      {"nothing", 7, [](Coffer& f, std::int32_t o) -> VBase* { return findNodeByOrder(f, o); }, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(idOf(c.find(r, c.order)), c.expected) << c.lookup;
  }

  // A nested folder sharing its order with a later top-level folder: the own level is searched
  // first, so the later sibling wins over the earlier folder's subfolder.
  setRoot("F0@20[F5@21[F5@23[]]] F5@22[]");
  EXPECT_EQ(idOf(findFolderByOrder(vData.rootCoffer, 5)), 22u);
  // Started at F0, the search has F5@21 on its own level, so it wins over F5@23 inside it.
  EXPECT_EQ(idOf(findFolderByOrder(vData.rootCoffer.folderList[0], 5)), 21u);
  setRoot("F0@10[F1@11[f2@12]] F2@13[f1@14] f9@15");

  // Unlike findParentOfOrder, which finds nothing for 9, this lookup does report the root as the
  // holder of its own file. It also looks at files only: order 2 leads to the holder of f2,
  // whatever folder has the same number.
  EXPECT_EQ(idOf(holderOfFile(9)), 100u);
  EXPECT_EQ(idOf(holderOfFile(2)), 11u);
  EXPECT_EQ(idOf(holderOfFile(7)), 0u);
}

// The parent is null both for a hit directly under the root and for a miss, so callers have to
// read found to tell the two apart.
TEST_F(ModelTree, LocationsReportTheHolderWithTheirAsymmetries) {
  setRoot("F0@10[F1@11[f2@12]] F2@13[f1@14 F3@16[]] f9@15");
  struct Case {
    std::int32_t order;
    bool found;
    std::uintptr_t parent;  // 0: the root (or nothing when not found)
    std::uintptr_t node;
  };
  // Order 1 is also a file in F2, but F0 comes earlier and its subfolder has that order, so the
  // result names F0 as parent and leaves the file null. A caller must therefore check file even
  // when found is true. The 13 in the last row is a tree item here and no node's order.
  const Case fileCases[] = {
      {9, true, 0, 15},    // the root's own file
      {2, true, 11, 12},   // a file inside a second-level folder
      {1, true, 10, 0},    // the order of a second-level folder: its holder, no file
      {0, false, 0, 0},    // a top-level folder's own order is not compared
      {13, false, 0, 0},
  };
  for (const Case& c : fileCases) {
    const FileLocation location = findFileLocation(c.order);
    EXPECT_EQ(location.found, c.found) << c.order;
    EXPECT_EQ(idOf(location.parent), c.parent) << c.order;
    EXPECT_EQ(idOf(location.file), c.node) << c.order;
  }
  // Here a top-level folder's own order does match, unlike in the file lookup, and a hit always
  // comes with its folder.
  const Case folderCases[] = {
      {2, true, 0, 13},    // top-level folder
      {1, true, 10, 11},   // below a top-level folder
      {3, true, 13, 16},
      {9, false, 0, 0},    // a file's order
  };
  for (const Case& c : folderCases) {
    const FolderLocation location = findFolderLocation(c.order);
    EXPECT_EQ(location.found, c.found) << c.order;
    EXPECT_EQ(idOf(location.parent), c.parent) << c.order;
    EXPECT_EQ(idOf(location.folder), c.node) << c.order;
  }
}

// Items 1 and 2 share buffer 7 and the same path but differ in view, like one document shown
// twice. Item 3 differs from them in the case of its path, and items 3 and 4 share a name across
// views.
TEST_F(ModelTree, DocumentLookupsMatchExactlyInTraversalOrder) {
  const auto file = [](std::uintptr_t item, std::uintptr_t buffer, std::int32_t view,
                       const char* path, const char* name) {
    VFile f;
    f.treeItem = itemHandle(item);
    f.bufferId = buffer;
    f.view = view;
    f.path = path;
    f.name = name;
    return f;
  };
  Coffer& r = vData.rootCoffer;
  r.folderList.emplace_back();
  r.folderList[0].fileList.push_back(file(1, 7, 0, "C:\\a.txt", "a.txt"));
  r.folderList[0].folderList.emplace_back();
  r.folderList[0].folderList[0].fileList.push_back(file(2, 7, 1, "C:\\a.txt", "a.txt"));
  r.folderList.emplace_back();
  r.folderList[1].fileList.push_back(file(3, 8, 1, "C:\\A.txt", "new 1"));
  r.fileList.push_back(file(4, 9, 0, "new 1", "new 1"));

  // Both 1 and 2 match; the outer folder's file is met before the one in its subfolder.
  EXPECT_EQ(idOf(findFileByBufferId(r, 7)), 1u);
  EXPECT_EQ(idOf(findFileByBufferId(r, 5)), 0u);
  EXPECT_EQ(idOf(findFileByBufferIdAndView(r, 7, 1)), 2u);
  // Buffer 8 exists, but only in view 1: both values have to match on the same file.
  EXPECT_EQ(idOf(findFileByBufferIdAndView(r, 8, 0)), 0u);
  EXPECT_EQ(idOf(findFileByPathAndView(r, "C:\\a.txt", 1)), 2u);
  EXPECT_EQ(idOf(findFileByPathAndView(r, "C:\\A.txt", 1)), 3u);  // case counts
  EXPECT_EQ(idOf(findFileByPathAndView(r, "c:\\a.txt", 0)), 0u);
  // Item 4 in the root is visited first but has view 0, so the search goes on to item 3.
  EXPECT_EQ(idOf(findFileByNameAndView(r, "new 1", 1)), 3u);
  EXPECT_EQ(idOf(findFileByNameAndView(r, "new 1", 0)), 4u);  // the root's own list comes first
  std::vector<std::uintptr_t> bound;
  for (const VFile* f : filesByBufferId(r, 7)) bound.push_back(idOf(f));
  EXPECT_EQ(bound, (std::vector<std::uintptr_t>{1, 2}));
}

// The one walk behind the order checks of the repair and of the merge: a folder's files, then
// each folder and what it holds; every node once, the root itself not.
TEST(OrdersBelow, ListsEveryNodeOnceFilesOfALevelFirst) {
  // File 6 is written after F3 but listed before it, because a level's files are taken together: 2
  // and 6, then 3 with its 4.
  Coffer root = parseTree("f0 F1[f2 F3[f4] f6] f5");
  // No other node has -1, so the root would show up in the result if the walk included it.
  root.order = -1;
  EXPECT_EQ(ordersBelow(root), (std::vector<std::int32_t>{0, 5, 1, 2, 6, 3, 4}));
  EXPECT_TRUE(ordersBelow(Coffer{}).empty());
}

}  // namespace
}  // namespace quorvel::test
