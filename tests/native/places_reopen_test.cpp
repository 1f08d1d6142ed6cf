// Where a closed document was, and where it goes when it is opened again: after the node that
// was in front of it when that is still in the folder, else at the folder's end, at its start
// when it came first, and nowhere (the end of the root) once the folder chain is gone.
#include "sync/reopen.h"

#include "model/folder_commands.h"
#include "model/integrity.h"
#include "model/renumber.h"
#include "model_support.h"
#include "settings/config.h"
#include "sync/places_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quorvel::test {
namespace {

// Each node is named after its starting order: a letter, capital for a folder.
void nameByOrder(Coffer& folder) {
  for (VFile& file : folder.fileList) {
    file.name = std::string(1, static_cast<char>('a' + file.order));
    file.path = "C:\\docs\\" + file.name + ".txt";
  }
  for (Coffer& sub : folder.folderList) {
    sub.name = std::string(1, static_cast<char>('A' + sub.order));
    nameByOrder(sub);
  }
}

VFile* fileNamed(const std::string& name) {
  for (VFile* file : allFiles(vData.rootCoffer)) {
    if (file->name == name) return file;
  }
  return nullptr;
}

Coffer* folderNamed(const std::string& name) {
  for (Coffer* folder : allFolders(vData.rootCoffer)) {
    if (folder->name == name) return folder;
  }
  return nullptr;
}

// The close as the tree makes it: the entry goes and its order gap closes.
void closeFile(const std::string& name) {
  VFile* file = fileNamed(name);
  ASSERT_NE(file, nullptr) << name;
  const std::int32_t order = file->order;
  removeFilesWithOrder(*folderHoldingFile(vData.rootCoffer, file), order);
  adjustGlobalOrdersForFileMove(order, orderBound);
}

// The open as the tree makes it: a new entry at the end of the root. Its order.
std::int32_t openFile(const std::string& name) {
  VFile file;
  file.order = orderAfter(maxOrder(vData.rootCoffer));
  file.name = name;
  file.path = "C:\\docs\\" + name + ".txt";
  vData.rootCoffer.fileList.push_back(file);
  return file.order;
}

class ReopenPlace : public ModelTest {
 protected:
  void start(const char* tree) {
    setRoot(tree);
    nameByOrder(vData.rootCoffer);
  }
};

struct ReopenCase {
  const char* name;
  const char* tree;
  const char* closed;                   // the document closed and opened again
  std::vector<std::string> folders;     // the place remembered at its close
  std::optional<std::string> after;
  std::function<void()> meanwhile;      // what happened between close and open
  const char* expected;                 // the tree after the open
  bool readFromFile = false;            // the place as a start reads it: names only
};

TEST_F(ReopenPlace, AReopenedDocumentGoesBackAfterItsNeighbourOrToTheFolderEnd) {
  // A0[b1 c2 D3[e4 f5] g6] h7
  const char* tree = "F0[f1 f2 F3[f4 f5] f6] f7";
  const auto nothing = [] {};
  const ReopenCase cases[] = {
      {"first of a nested folder", tree, "e", {"A", "D"}, std::nullopt, nothing,
       "A0[b1 c2 D3[e4 f5] g6] h7"},
      {"last of a nested folder", tree, "f", {"A", "D"}, "e", nothing, "A0[b1 c2 D3[e4 f5] g6] h7"},
      {"in front of a subfolder", tree, "c", {"A"}, "b", nothing, "A0[b1 c2 D3[e4 f5] g6] h7"},
      {"after a subfolder, at the end", tree, "g", {"A"}, "D", nothing,
       "A0[b1 c2 D3[e4 f5] g6] h7"},
      {"the neighbour closed meanwhile: the folder's end", tree, "c", {"A"}, "b",
       [] { closeFile("b"); }, "A0[D1[e2 f3] g4 c5] h6"},
      {"the neighbour moved out meanwhile: the folder's end", tree, "f", {"A", "D"}, "e",
       [] { moveFileTo(fileNamed("e")->order, fileNamed("h")->order); },
       "A0[b1 c2 D3[f4] g5] e6 h7"},
      {"nodes added in front meanwhile: still after its neighbour", tree, "g", {"A"}, "D",
       [] { moveFileIntoFolder(fileNamed("h")->order, folderNamed("D")->order); },
       "A0[b1 c2 D3[e4 f5 h6] g7]"},
      {"the folder emptied meanwhile", tree, "f", {"A", "D"}, "e", [] { closeFile("e"); },
       "A0[b1 c2 D3[f4] g5] h6"},
      {"the folder unwrapped meanwhile: the end of the root", tree, "e", {"A", "D"}, std::nullopt,
       [] { unwrapFolder(folderNamed("D")->order); }, "A0[b1 c2 f3 g4] h5 e6"},
      {"an outer folder renamed meanwhile: still into it", tree, "e", {"A", "D"}, std::nullopt,
       [] { folderNamed("A")->name = "Renamed"; }, "Renamed0[b1 c2 D3[e4 f5] g6] h7"},
      {"the folder unwrapped and another of its name made: the end of the root", "F0[f1] f2", "b",
       {"A"}, std::nullopt,
       [] {
         unwrapFolder(folderNamed("A")->order);
         wrapFileInFolder(fileNamed("c")->order, "A");
       },
       "A0[c1] b2"},
      {"read after a restart, an outer folder renamed before: the end of the root", tree, "e",
       {"A", "D"}, std::nullopt, [] { folderNamed("A")->name = "Renamed"; },
       "Renamed0[b1 c2 D3[f4] g5] h6 e7", true},
      {"of two folders of one name its own counts", "F0[f1] F2[f3]", "d", {"C"}, std::nullopt,
       [] { folderNamed("A")->name = "C"; }, "C0[b1] C2[d3]"},
      {"read after a restart, of two folders of one name the first counts", "F0[f1] F2[f3]", "d",
       {"C"}, std::nullopt, [] { folderNamed("A")->name = "C"; }, "C0[d1 b2] C3[]", true},
      {"of two neighbours of one name its own counts", "F0[F1[f2] F3[f4] f5]", "f", {"A"}, "D",
       [] { folderNamed("B")->name = "D"; }, "A0[D1[c2] D3[e4] f5]"},
      {"read after a restart, of two neighbours of one name the first counts",
       "F0[F1[f2] F3[f4] f5]", "f", {"A"}, "D", [] { folderNamed("B")->name = "D"; },
       "A0[D1[c2] f3 D4[e5]]", true},
  };
  for (const ReopenCase& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.tree);
    VFile* entry = fileNamed(c.closed);
    ASSERT_NE(entry, nullptr);
    const std::optional<RememberedPlace> place = placeOfEntry(vData.rootCoffer, *entry);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->path, entry->path);
    EXPECT_EQ(place->folders, c.folders);
    EXPECT_EQ(place->after, c.after);

    closeFile(c.closed);
    c.meanwhile();
    RememberedPlace used = *place;
    if (c.readFromFile) used = RememberedPlace{used.path, used.folders, used.after};
    sortTree(vData.rootCoffer);
    const std::int32_t from = openFile(c.closed);
    const PlaceMove move = placeMoveFor(vData.rootCoffer, used, from);
    if (move.possible) {
      EXPECT_TRUE(move.run().moved);
    }
    sortTree(vData.rootCoffer);
    EXPECT_EQ(outlineOf(vData.rootCoffer), c.expected);
    EXPECT_FALSE(checkRootCofferJSON()) << "orders 0..N-1 in pre-order";
  }
}

TEST_F(ReopenPlace, OnlyASavedDocumentInsideAFolderHasAPlace) {
  start("f0 F1[f2 f3]");
  EXPECT_FALSE(placeOfEntry(vData.rootCoffer, *fileNamed("a"))) << "in the root";
  VFile stray;
  stray.path = "C:\\docs\\c.txt";
  EXPECT_FALSE(placeOfEntry(vData.rootCoffer, stray)) << "not in the tree";

  VFile& untitled = *fileNamed("c");
  untitled.path = "new 1";
  EXPECT_FALSE(isSavedDocument(untitled));
  VFile& backup = *fileNamed("d");
  backup.backupFilePath = "C:\\backup\\d.txt@2024";
  EXPECT_FALSE(isSavedDocument(backup));
  EXPECT_TRUE(isSavedDocument(*fileNamed("a")));
}

}  // namespace
}  // namespace quorvel::test
