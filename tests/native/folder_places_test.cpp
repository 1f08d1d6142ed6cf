// A folder's closed documents: which of them the folder opens again and in what order, that
// closing all of them and opening them again in that order gives back the tree as it was (also
// when they were closed one by one in any order), and the places following their folders when
// those are renamed, moved or deleted.
#include "sync/folder_places.h"

#include "model/folder_commands.h"
#include "model/integrity.h"
#include "model/moves.h"
#include "model/renumber.h"
#include "model_support.h"
#include "sync/reopen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace quorvel::test {
namespace {

// Files are named d<order>, folders after their letter (A for order 0), at the start.
void nameNodes(Coffer& folder) {
  for (VFile& file : folder.fileList) {
    // Taken from the order once, at the start, so d3 stays d3 after closes and moves have given it
    // another order.
    file.name = "d" + std::to_string(file.order);
    file.path = "C:\\docs\\" + file.name + ".txt";
  }
  for (Coffer& sub : folder.folderList) {
    // Files and folders share one count, so letters can skip: in F0[f1 F2[f3] f4] the folders are
    // A and C.
    sub.name = std::string(1, static_cast<char>('A' + sub.order));
    nameNodes(sub);
  }
}

// Gives a pointer into the tree, or null when no entry has the path. It must not be kept across a
// close, which removes the entry.
VFile* fileWithPath(const std::string& path) {
  for (VFile* file : allFiles(vData.rootCoffer)) {
    if (file->path == path) return file;
  }
  return nullptr;
}

// Gives the first folder of that name, or null when none has it; names need not be unique, since
// one case renames E to C.
Coffer* folderNamed(const std::string& name) {
  for (Coffer* folder : allFolders(vData.rootCoffer)) {
    if (folder->name == name) return folder;
  }
  return nullptr;
}

std::string pathOf(const std::string& name) { return "C:\\docs\\" + name + ".txt"; }

// The entries' names by path, as the editor names a document it opens again.
std::map<std::string, std::string> documentNames;

// The close as the editor and the tree make it: the place remembered, then the entry gone.
void closeDocument(PlacesBook& book, const std::string& path) {
  VFile* file = fileWithPath(path);
  // A failed ASSERT leaves just this helper; the test that called it goes on with its next line.
  ASSERT_NE(file, nullptr) << path;
  documentNames[path] = file->name;
  // Read while the entry still stands in its folder, since the place describes that position. An
  // entry without a place is closed without a record.
  if (std::optional<RememberedPlace> place = placeOfEntry(vData.rootCoffer, *file)) {
    book.remember(std::move(*place));
  }
  // Copied first: file points into the list the next line removes the entry from.
  const std::int32_t order = file->order;
  removeFilesWithOrder(*folderHoldingFile(vData.rootCoffer, file), order);
  adjustGlobalOrdersForFileMove(order, orderBound);
  sortTree(vData.rootCoffer);
}

// The open as the editor and the tree make it: a new entry at the end of the root, moved back to
// its place, which the book gives up.
void reopenDocument(PlacesBook& book, const std::string& path) {
  VFile file;
  file.order = orderAfter(maxOrder(vData.rootCoffer));
  file.path = path;
  file.name = documentNames[path];
  vData.rootCoffer.fileList.push_back(file);
  // Taking removes the place from the book, so a second reopening of the same path would fail at
  // the check below.
  const std::optional<RememberedPlace> place = book.take(path);
  ASSERT_TRUE(place) << path;
  const PlaceMove move = placeMoveFor(vData.rootCoffer, *place, file.order);
  ASSERT_TRUE(move.possible) << path;
  EXPECT_TRUE(move.run().moved) << path;
  sortTree(vData.rootCoffer);
}

// The documents of the folder's subtree, top to bottom, as "Close All in Folder" closes them.
std::vector<std::string> pathsInTreeOrder(Coffer& folder) {
  std::vector<VFile*> files = allFiles(folder);
  // Files and subfolders are kept in separate lists, so it takes the orders to tell how they lie
  // among each other.
  std::sort(files.begin(), files.end(), [](const VFile* a, const VFile* b) { return a->order < b->order; });
  std::vector<std::string> paths;
  for (const VFile* file : files) paths.push_back(file->path);
  return paths;
}

std::vector<std::string> pathsOf(const std::vector<RememberedPlace>& places) {
  std::vector<std::string> paths;
  for (const RememberedPlace& place : places) paths.push_back(place.path);
  return paths;
}

class FolderPlaces : public ModelTest {
 protected:
  void start(const char* tree) {
    setRoot(tree);
    nameNodes(vData.rootCoffer);
  }
  PlacesBook book;
};

struct RoundTripCase {
  const char* name;
  const char* tree;
  const char* folder;  // the folder whose documents are closed and opened again
  std::function<void()> named = [] {};  // names changed before the close
};

// Documents are reopened in the reverse of their closing, so each returns to the tree as it stood
// just after it left. In the first row A's documents close as d1 d2 d4 d5 d6 and must be offered
// as d6 d5 d4 d2 d1. Documents outside the folder stay open throughout.
TEST_F(FolderPlaces, ClosingAFoldersDocumentsAndReopeningThemGivesTheTreeBack) {
  const RoundTripCase cases[] = {
      {"files between subfolders", "F0[f1 f2 F3[f4 f5] f6] f7", "A"},
      {"the subfolder alone", "F0[f1 f2 F3[f4 f5] f6] f7", "D"},
      {"nested, with an empty folder and a folder holding only a folder",
       "f0 F1[F2[f3] f4 F5[] f6 F7[F8[f9 f10]] f11] f12", "B"},
      {"only documents below subfolders", "F0[F1[f2 f3] F4[f5]] f6", "A"},
      {"two subfolders of one name, a document after the second", "F0[f1 F2[f3] F4[f5 f6] f7]", "A",
       [] { folderNamed("E")->name = "C"; }},
      {"documents of one name in two folders", "F0[f1 F2[f3]] f4", "A",
       [] {
         // Only the names are made alike; the paths still differ, and they are what the book and
         // the helpers look up by.
         for (VFile* file : allFiles(vData.rootCoffer)) file->name = "same";
       }},
  };
  // A fixed seed repeats the same shuffles on each run. One generator serves all rows, so a new
  // row changes the orders of those after it.
  std::mt19937 rng(20261231);
  for (const RoundTripCase& c : cases) {
    // Top to bottom, as the folder menu's command closes them, then in random orders, as a user
    // may close them one by one.
    for (int round = 0; round < 6; ++round) {
      SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
      start(c.tree);
      // Runs on the new tree and before the snapshots, so the changed names are part of what must
      // come back.
      c.named();
      book.clear();
      const std::string before = describeTree(vData.rootCoffer);
      const std::string outlineBefore = outlineOf(vData.rootCoffer);
      std::vector<std::string> closing = pathsInTreeOrder(*folderNamed(c.folder));
      if (round > 0) std::shuffle(closing.begin(), closing.end(), rng);
      for (const std::string& path : closing) closeDocument(book, path);

      // The emptied folder is still in the tree, so it can be found by name and asked for its
      // places.
      const std::vector<RememberedPlace> reopening =
          placesToReopen(vData.rootCoffer, *folderNamed(c.folder), book);
      std::vector<std::string> expected(closing.rbegin(), closing.rend());
      ASSERT_EQ(pathsOf(reopening), expected) << "the most recently closed first";
      for (const RememberedPlace& place : reopening) reopenDocument(book, place.path);

      EXPECT_EQ(outlineOf(vData.rootCoffer), outlineBefore);
      EXPECT_EQ(describeTree(vData.rootCoffer), before) << "names, paths and lists as they were";
      EXPECT_FALSE(checkRootCofferJSON());
      EXPECT_TRUE(book.empty());
    }
  }
}

TEST_F(FolderPlaces, AFolderReopensWhatWasClosedFromItsSubtreeAndIsStillRemembered) {
  // A0[d1 C2[d3] d4] F5[d6] d7
  struct Case {
    const char* name;
    std::function<void(PlacesBook&)> meanwhile;
    std::vector<std::string> forA, forC, forF;
  };
  const std::vector<std::string> none;
  const Case cases[] = {
      {"everything closed", [](PlacesBook&) {},
       {pathOf("d4"), pathOf("d3"), pathOf("d1")}, {pathOf("d3")}, {pathOf("d6")}},
      {"a document open again meanwhile (places were not used)",
       [](PlacesBook&) {
         // Added by hand instead of by reopenDocument, so the book still holds d3's place; being
         // open under that path is what keeps it off the lists.
         VFile file;
         file.path = pathOf("d3");
         file.order = maxOrder(vData.rootCoffer) + 1;
         vData.rootCoffer.fileList.push_back(file);
       },
       {pathOf("d4"), pathOf("d1")}, none, {pathOf("d6")}},
      {"the subfolder unwrapped: its document belongs to none",
       [](PlacesBook&) { unwrapFolder(folderNamed("C")->order); },
       {pathOf("d4"), pathOf("d1")}, none, {pathOf("d6")}},
      {"the subfolder moved to F: its document goes with it",
       [](PlacesBook&) { moveFolderIntoFolder(folderNamed("C")->order, folderNamed("F")->order); },
       {pathOf("d4"), pathOf("d1")}, {pathOf("d3")}, {pathOf("d3"), pathOf("d6")}},
      {"read from the file, whose chain of names leads nowhere now",
       [](PlacesBook& book) {
         book.revise([](RememberedPlace& place) {
           // Without a key the folder has to be found by the chain of names: d3 still leads to C,
           // while d1 under Gone leads to no folder.
           place.folderKey = 0;
           if (place.path == pathOf("d1")) place.folders = {"Gone"};
           return true;
         });
       },
       {pathOf("d4"), pathOf("d3")}, {pathOf("d3")}, {pathOf("d6")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start("F0[f1 F2[f3] f4] F5[f6] f7");
    book.clear();
    // Each folder lists its own documents, latest closed first: A gives d4 d3 d1 and F gives d6.
    // Once C lies in F, F gives d3 d6, as d3 closed after d6. d7 lay in the root and shows up in
    // no list.
    for (const char* name : {"d1", "d6", "d3", "d4", "d7"}) closeDocument(book, pathOf(name));
    sortTree(vData.rootCoffer);
    c.meanwhile(book);
    sortTree(vData.rootCoffer);
    const Coffer& root = vData.rootCoffer;
    EXPECT_EQ(pathsOf(placesToReopen(root, *folderNamed("A"), book)), c.forA);
    EXPECT_EQ(pathsOf(placesToReopen(root, *folderNamed("F"), book)), c.forF);
    // Unwrapping removes C, and forC is then left unchecked.
    if (Coffer* sub = folderNamed("C")) {
      EXPECT_EQ(pathsOf(placesToReopen(root, *sub, book)), c.forC);
      // The yes or no answer must agree with the list: with d3 open again it is no for C, though
      // the place is still in the book.
      EXPECT_EQ(anyPlaceToReopen(root, *sub, book), !c.forC.empty());
    }
    EXPECT_EQ(anyPlaceToReopen(root, *folderNamed("A"), book), !c.forA.empty());
  }
}

TEST_F(FolderPlaces, PastTheBoundTheEarliestClosedAreForgottenAndTheRestComeBack) {
  std::string tree = "F0[";
  // Five more than the book holds: d1 to d5 close first and are pushed out, so closing[5], which
  // is d6, is the oldest left.
  const int count = static_cast<int>(PlacesBook::capacity) + 5;
  for (int i = 1; i <= count; ++i) tree += (i > 1 ? " f" : "f") + std::to_string(i);
  tree += "]";
  start(tree.c_str());
  const std::vector<std::string> closing = pathsInTreeOrder(*folderNamed("A"));
  for (const std::string& path : closing) closeDocument(book, path);
  const std::vector<RememberedPlace> reopening = placesToReopen(vData.rootCoffer, *folderNamed("A"), book);
  // Has to stop the test on an empty list, since front() and back() below need an element.
  ASSERT_EQ(reopening.size(), PlacesBook::capacity);
  EXPECT_EQ(reopening.front().path, closing.back());
  EXPECT_EQ(reopening.back().path, closing[5]) << "the first five closed are forgotten";
  for (const RememberedPlace& place : reopening) reopenDocument(book, place.path);
  EXPECT_EQ(pathsInTreeOrder(*folderNamed("A")),
            std::vector<std::string>(closing.begin() + 5, closing.end()));
}

TEST_F(FolderPlaces, PlacesFollowTheirFoldersAndAreForgottenWithThem) {
  // A0[d1 C2[d3]] E4[d5] d6
  struct Case {
    const char* name;
    std::function<void()> change;
    bool fromFile;  // the places read at a start: no keys yet
    // The result expected from followFolders. Filling in missing keys alone does not count, as the
    // row matched after a start shows.
    bool changed;   // what the places file holds changed
    std::vector<std::pair<std::string, std::vector<std::string>>> expected;
  };
  using Chains = std::vector<std::pair<std::string, std::vector<std::string>>>;
  // Latest closed first, each chain from the outermost folder inward: d3 lay in C inside A.
  const Chains unchanged = {{pathOf("d5"), {"E"}}, {pathOf("d3"), {"A", "C"}}, {pathOf("d1"), {"A"}}};
  const Case cases[] = {
      {"nothing changed", [] {}, false, false, unchanged},
      {"matched to the tree after a start", [] {}, true, false, unchanged},
      {"an outer folder renamed", [] { folderNamed("A")->name = "Work"; }, false, true,
       {{pathOf("d5"), {"E"}}, {pathOf("d3"), {"Work", "C"}}, {pathOf("d1"), {"Work"}}}},
      {"a folder moved into another",
       [] { moveFolderIntoFolder(folderNamed("C")->order, folderNamed("E")->order); }, false, true,
       {{pathOf("d5"), {"E"}}, {pathOf("d3"), {"E", "C"}}, {pathOf("d1"), {"A"}}}},
      {"a folder unwrapped: its own are forgotten, its subfolder's go with the subfolder",
       [] { unwrapFolder(folderNamed("A")->order); }, false, true,
       {{pathOf("d5"), {"E"}}, {pathOf("d3"), {"C"}}}},
      {"a folder deleted with its subtree",
       [] {
         removeFoldersWithOrder(vData.rootCoffer, folderNamed("E")->order);
         // renumberTree counts on from this value, so the nodes that remain are numbered from 0
         // again.
         std::int32_t counter = 0;
         renumberTree(vData.rootCoffer, counter);
       },
       false, true, {{pathOf("d3"), {"A", "C"}}, {pathOf("d1"), {"A"}}}},
      {"after a start, a folder the tree no longer has", [] { folderNamed("C")->name = "Other"; },
       true, true, {{pathOf("d5"), {"E"}}, {pathOf("d1"), {"A"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start("F0[f1 F2[f3]] F4[f5] f6");
    book.clear();
    for (const char* name : {"d1", "d3", "d5"}) closeDocument(book, pathOf(name));
    if (c.fromFile) {
      book.revise([](RememberedPlace& place) {
        // Key 0 leaves only the names to match by, so C renamed to Other loses d3, whereas a
        // folder renamed while its key is known keeps its places.
        place.folderKey = 0;
        return true;
      });
    }
    c.change();
    sortTree(vData.rootCoffer);
    EXPECT_EQ(followFolders(book, vData.rootCoffer), c.changed);
    Chains chains;
    for (const RememberedPlace& place : book.places()) {
      chains.emplace_back(place.path, place.folders);
      // Each place left in the book must lead to a folder; one whose folder is gone has to be
      // dropped by followFolders.
      const Coffer* folder = folderOfPlace(vData.rootCoffer, place);
      ASSERT_NE(folder, nullptr) << place.path;
      EXPECT_EQ(place.folderKey, folder->key) << "matched to its folder";
    }
    EXPECT_EQ(chains, c.expected);
    EXPECT_FALSE(followFolders(book, vData.rootCoffer)) << "a second pass has nothing to change";
  }
}

TEST(MissingDocumentsText, NamesEachPathOnItsOwnLine) {
  const std::vector<std::string> paths = {"C:\\a.txt", "D:\\b c\\d.txt"};
  EXPECT_EQ(missingDocumentsText("Gone:\n\n{0}", paths), "Gone:\n\nC:\\a.txt\nD:\\b c\\d.txt");
  // With {0} at the start, the rest of the text stays behind the list.
  EXPECT_EQ(missingDocumentsText("{0} -- gone", {"C:\\a.txt"}), "C:\\a.txt -- gone");
  EXPECT_EQ(missingDocumentsText("A text without the list", paths),
            "A text without the list\n\nC:\\a.txt\nD:\\b c\\d.txt")
      << "a translation that lost the placeholder still names them";
}

}  // namespace
}  // namespace quorvel::test
