/*
 * Exercises the commands that wrap a file in a new folder, dissolve a folder into its holder, trim
 * a typed name and find the sibling before an order. Trees are written as text: f is a file, F a
 * folder, the number its order, @ its tree item, and brackets hold a folder's contents. setRoot
 * turns the text into vData.rootCoffer, the command changes that shared tree, and root() gives it
 * back as text, a folder's files ahead of its subfolders. Order updates to tree items collect in
 * sink.calls as pairs of item and new order.
 */
#include "model/folder_commands.h"

#include "model_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvel::test {
namespace {

using FolderCommands = ModelTest;

// Orders 0..N-1, each once, and every folder's subtree in the range right after its own order.
void expectFolderRanges(Coffer& folder) {
  for (Coffer& sub : folder.folderList) {
    std::vector<VBase*> inside;
    collectNodes(sub, inside);
    for (const VBase* node : inside) {
      EXPECT_GT(node->order, sub.order);
      // countNodes includes the folder itself, so the upper bound is exclusive: F1[f2 F3[f4]]
      // counts 4 nodes, and its contents must lie below 1 + 4, that is in 2 to 4.
      EXPECT_LT(node->order, sub.order + countNodes(sub));
    }
    expectFolderRanges(sub);
  }
}

// Comparing the sorted orders with 0, 1, 2 and so on exposes gaps, duplicates and negatives. It
// would still accept a file numbered outside its folder's range, so the ranges are checked as
// well.
void expectConsistent(Coffer& root) {
  std::vector<std::int32_t> orders;
  for (const VBase* node : allNodesSorted(root)) orders.push_back(node->order);
  std::vector<std::int32_t> expected(orders.size());
  for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<std::int32_t>(i);
  EXPECT_EQ(orders, expected);
  expectFolderRanges(root);
}

TEST_F(FolderCommands, TrimmingTakesOnlySpacesTabsAndLineEndsAtBothEnds) {
  struct Case {
    const char* typed;
    const char* kept;
  };
  // The last literals are split because a hex escape swallows the hex digits that follow it:
  // without the split, the b and e of "ber" would become part of \x9C.
  const Case cases[] = {
      {"  \tWork items\t  ", "Work items"},
      {"\r\nNotes\r\n", "Notes"},
      {"a  b", "a  b"},
      {"   ", ""},
      {"", ""},
      {"\v\fform feed\f", "\v\fform feed\f"},        // other white space stays
      {"\xC2\xA0nbsp\xC2\xA0", "\xC2\xA0nbsp\xC2\xA0"},  // as does a no-break space
      {" \xC3\x9C" "ber ", "\xC3\x9C" "ber"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(trimmedName(c.typed), c.kept);
  }
}

TEST_F(FolderCommands, WrapPutsTheFileIntoANewFolderAtItsPlace) {
  struct Case {
    const char* name;
    const char* tree;
    std::int32_t order;
    const char* expected;       // lists as they stand, before any sort
    std::int32_t holderOrder;   // -1: the root
    std::vector<SinkCall> itemUpdates;
  };
  // In the first case the new folder takes order 0 and the file becomes 1, so what followed moves
  // up by one: items 11, 12 and 13 get 2, 3 and 4. The folder and the file inside it have no item
  // afterwards, so item 10 receives no update. The new folder stands last in its holder's list
  // although its order is the lowest.
  const Case cases[] = {
      {"first file of the root", "f0@10 f1@11 F2@12[f3@13]", 0, "f2@11 F3@12[f4@13] F0[f1]", -1,
       {{11, 2}, {12, 3}, {13, 4}}},
      {"file inside a folder", "f0@10 F1@11[f2@12 f3@13] f4@14", 3, "f0@10 f5@14 F1@11[f2@12 F3[f4]]",
       1, {{14, 5}}},
      {"last file of a nested folder", "F0[F1[f2 f3]]", 3, "F0[F1[f2 F3[f4]]]", 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setRoot(c.tree);
    sink.calls.clear();
    const auto wrapped = wrapFileInFolder(c.order, "New Folder");
    ASSERT_TRUE(wrapped.has_value());
    EXPECT_EQ(root(), c.expected);
    EXPECT_EQ(wrapped->holder->order, c.holderOrder);
    EXPECT_EQ(wrapped->folder->order, c.order);
    EXPECT_EQ(wrapped->folder->name, "New Folder");
    EXPECT_TRUE(wrapped->folder->isExpanded);
    EXPECT_EQ(wrapped->folder->path, "");
    ASSERT_EQ(wrapped->folder->fileList.size(), 1u);
    EXPECT_EQ(wrapped->folder->fileList[0].order, c.order + 1);
    EXPECT_TRUE(wrapped->folder->folderList.empty());
    EXPECT_EQ(sink.calls, c.itemUpdates);
    expectConsistent(vData.rootCoffer);
  }
}

TEST_F(FolderCommands, WrapKeepsEveryFieldOfTheFile) {
  setRoot("f0 f1");
  // The wrap takes this element out of the root's list, so the reference must not be used after
  // it; the checks below read the file from its new folder.
  VFile& file = vData.rootCoffer.fileList[1];
  file.name = "b.txt";
  file.path = "C:\\b.txt";
  file.bufferId = 77;
  file.view = 1;
  file.isActive = true;
  file.isEdited = true;
  const auto wrapped = wrapFileInFolder(1, "Yeni Klas\xC3\xB6r");
  ASSERT_TRUE(wrapped.has_value());
  const VFile& moved = wrapped->folder->fileList.at(0);
  EXPECT_EQ(moved.name, "b.txt");
  EXPECT_EQ(moved.path, "C:\\b.txt");
  EXPECT_EQ(moved.bufferId, 77u);
  EXPECT_EQ(moved.view, 1);
  EXPECT_TRUE(moved.isActive);
  EXPECT_TRUE(moved.isEdited);
  EXPECT_EQ(wrapped->folder->name, "Yeni Klas\xC3\xB6r");
}

TEST_F(FolderCommands, WrapOfAnOrderThatIsNoFileChangesNothing) {
  // 1 is a folder, 5 is beyond the largest order and -1 is the root's own number.
  for (std::int32_t order : {1, 5, -1}) {
    SCOPED_TRACE(order);
    setRoot("f0 F1[f2]");
    EXPECT_FALSE(wrapFileInFolder(order, "New Folder").has_value());
    EXPECT_EQ(root(), "f0 F1[f2]");
  }
}

// An empty optional is the answer for an order that is no file. A new folder that can't be found
// again is a different case and must throw.
TEST_F(FolderCommands, AFailedReLookupOfTheNewFolderRaisesTheStaleOrderError) {
  setRoot("f0 f1");
  const FolderLookup previous =
      setFolderLookupForTesting([](Coffer&, std::int32_t) -> Coffer* { return nullptr; });
  try {
    wrapFileInFolder(0, "New Folder");
    ADD_FAILURE() << "no error";
  } catch (const StaleOrderError& error) {
    EXPECT_STREQ(error.what(), "Bad optional access");
  }
  // ADD_FAILURE doesn't leave the test, so this line is reached with or without the expected
  // error, and later tests get the usual lookup back.
  setFolderLookupForTesting(previous);
}

TEST_F(FolderCommands, UnwrapPutsTheChildrenInTheFoldersPlace) {
  struct Case {
    const char* name;
    const char* tree;
    std::int32_t order;
    const char* expected;
    std::int32_t holderOrder;
    std::vector<std::int32_t> children;
  };
  // In the first case F1 goes and its direct children take the orders 1, 2 and 4; 3 is missing
  // from the list because it belongs to f4, now f3, inside the subfolder. Everything behind the
  // folder's own number drops by one, so f6 becomes f5. The moved nodes lose their items, while
  // those outside keep theirs.
  const Case cases[] = {
      {"files and a subfolder", "f0@10 F1@11[f2@12 F3@13[f4@14] f5@15] f6@16", 1,
       "f0@10 f5@16 f1 f4 F2[f3]", -1, {1, 2, 4}},
      {"an empty folder", "f0@10 F1@11[] f2@12", 1, "f0@10 f1@12", -1, {}},
      {"a folder inside a folder", "F0@10[F1@11[f2@12] f3@13]", 1, "F0@10[f2@13 f1]", 0, {1}},
      {"the last folder", "f0 F1[F2[f3 f4]]", 1, "f0 F1[f2 f3]", -1, {1}},
      // Found by the soak test: once the orders after an empty folder move down, the folder
      // right after it carries the unwrapped folder's order, and it was removed with it,
      // documents and all.
      {"an empty folder before a folder", "F0@10[] F1@11[f2@12] f3@13", 0, "f2@13 F0@11[f1@12]",
       -1, {}},
      {"an empty folder before a folder, in a folder", "F0@10[F1@11[] F2@12[f3@13]]", 1,
       "F0@10[F1@12[f2@13]]", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setRoot(c.tree);
    const auto unwrapped = unwrapFolder(c.order);
    ASSERT_TRUE(unwrapped.has_value());
    EXPECT_EQ(root(), c.expected);
    EXPECT_EQ(unwrapped->holder->order, c.holderOrder);
    EXPECT_EQ(unwrapped->children, c.children);
    expectConsistent(vData.rootCoffer);
  }
}

TEST_F(FolderCommands, UnwrapKeepsTheSubfoldersContentsNamesAndExpansion) {
  setRoot("F0[F1[f2] f3]");
  Coffer& outer = vData.rootCoffer.folderList[0];
  outer.folderList[0].name = "Inner";
  outer.folderList[0].isExpanded = true;
  outer.folderList[0].fileList[0].name = "deep.txt";
  ASSERT_TRUE(unwrapFolder(0).has_value());
  ASSERT_EQ(vData.rootCoffer.folderList.size(), 1u);
  const Coffer& inner = vData.rootCoffer.folderList[0];
  EXPECT_EQ(inner.name, "Inner");
  EXPECT_TRUE(inner.isExpanded);
  EXPECT_EQ(inner.order, 0);
  ASSERT_EQ(inner.fileList.size(), 1u);
  EXPECT_EQ(inner.fileList[0].name, "deep.txt");
  EXPECT_EQ(inner.fileList[0].order, 1);
  EXPECT_EQ(root(), "f2 F0[f1]");
}

// The items of the folder and its contents, 10 to 13, go away with the unwrap, so an update to one
// of them would address a deleted item. Just f4 behind the folder still has its item, and it goes
// from 4 to 3.
TEST_F(FolderCommands, UnwrapSendsNoOrderToTheItemsItDeletes) {
  setRoot("F0@10[f1@11 F2@12[f3@13]] f4@14");
  ASSERT_TRUE(unwrapFolder(0).has_value());
  for (const SinkCall& call : sink.calls) {
    EXPECT_EQ(call.first, 14u) << "order " << call.second << " sent to a deleted item";
  }
  EXPECT_EQ(sink.calls, (std::vector<SinkCall>{{14, 3}}));
}

TEST_F(FolderCommands, UnwrapOfAnOrderThatIsNoFolderChangesNothing) {
  for (std::int32_t order : {0, 2, 9}) {
    SCOPED_TRACE(order);
    setRoot("f0 F1[f2]");
    EXPECT_FALSE(unwrapFolder(order).has_value());
    EXPECT_EQ(root(), "f0 F1[f2]");
  }
}

TEST_F(FolderCommands, ThePreviousSiblingIsTheLargestOrderBelow) {
  // The lists are out of order on purpose of the lookup: it has to compare orders, not positions.
  // f1 isn't a direct child of the root, so the sibling before 3 is F0. The order asked for
  // needn't exist, as 9 shows.
  setRoot("f4 F0[f1] f3 F5[]");
  Coffer& root = vData.rootCoffer;
  EXPECT_EQ(previousSibling(root, 0), nullptr);
  EXPECT_EQ(previousSibling(root, 3)->order, 0);
  EXPECT_EQ(previousSibling(root, 4)->order, 3);
  EXPECT_EQ(previousSibling(root, 9)->order, 5);
}

}  // namespace
}  // namespace quorvel::test
