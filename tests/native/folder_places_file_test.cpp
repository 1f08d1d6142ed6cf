// The places file kept with the tree: a folder's documents closed one after the other written
// once, the places following a folder renamed or deleted when the tree is written, the places of
// folders that are gone dropped when a start reads the file, and documents held at the root's end
// while a folder's documents are opened, to be put back in an order of the opener's choosing.
#include "model_support.h"
#include "sync_support.h"

#include "model/renumber.h"
#include "settings/config.h"
#include "storage/storage.h"
#include "sync/folder_places.h"
#include "sync/places_file.h"
#include "sync/reopen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvel::test {
namespace {

const std::string placesFile = "C:\\settings\\Quorvel\\Coffers-places.json";

class MovingMover final : public EntryMover {
 public:
  void runMove(const std::function<MovePlan()>& move, std::int32_t, std::int32_t) override {
    move();
    saveTree();
  }
};

class FolderPlacesFile : public SyncTest {
 protected:
  void SetUp() override {
    SyncTest::SetUp();
    resetConfiguration();
    loadPlaces(placesFile);
    // Work[Sub[a] b] c, each open in the main view.
    Coffer& work = addFolder("Work");
    Coffer& sub = addFolder("Sub", &work);
    for (const char* name : {"a", "b", "c"}) buffers.push_back(editor.open(path(name)));
    addEntry(path("a"), buffers[0], 0, &sub);
    addEntry(path("b"), buffers[1], 0, &work);
    addEntry(path("c"), buffers[2]);
    sortTree(vData.rootCoffer);
    items.populate(vData.rootCoffer);
    keepPlacesWithTree(vData.rootCoffer);
  }
  void TearDown() override {
    resetPlaces();
    resetConfiguration();
    SyncTest::TearDown();
  }

  static std::string path(const std::string& name) { return "C:\\docs\\" + name + ".txt"; }
  void close(BufferId buffer) {
    editor.closeTab(buffer, 0);
    placing.closeDocument(buffer);
  }
  long placesWrites() const { return std::count(files.replaced.begin(), files.replaced.end(), placesFile); }
  // What the places file holds: each path with its chain of folders, most recent first.
  std::vector<std::string> inFile() const {
    const std::optional<PlacesBook> book = parsePlacesText(files.textOf(placesFile));
    if (!book) return {"unreadable"};
    std::vector<std::string> lines;
    for (const RememberedPlace& place : book->places()) {
      std::string line = place.path + " in";
      for (const std::string& name : place.folders) line += " " + name;
      lines.push_back(line);
    }
    return lines;
  }
  Coffer& folderNamed(const std::string& name) {
    for (Coffer* folder : allFolders(vData.rootCoffer)) {
      if (folder->name == name) return *folder;
    }
    throw std::runtime_error("no folder " + name);
  }

  MovingMover mover;
  DocumentSync placing{editor, items, currentView, syncSelecting, &mover};
  std::vector<BufferId> buffers;
};

TEST_F(FolderPlacesFile, DocumentsClosedInABatchWriteTheFileOnceWhenTheLastBatchEnds) {
  {
    const PlacesSaveBatch outer;
    {
      const PlacesSaveBatch inner;
      close(buffers[0]);
      close(buffers[1]);
    }
    EXPECT_EQ(placesWrites(), 0) << "the outer batch still waits";
  }
  EXPECT_EQ(placesWrites(), 1);
  EXPECT_EQ(inFile(), (std::vector<std::string>{path("b") + " in Work", path("a") + " in Work Sub"}));
  close(buffers[2]);  // in the root: nothing to remember, nothing written
  {
    const PlacesSaveBatch nothing;
  }
  EXPECT_EQ(placesWrites(), 1) << "a batch that owes nothing writes nothing";
}

TEST_F(FolderPlacesFile, TheFileFollowsTheFoldersEachTimeTheTreeIsWritten) {
  close(buffers[0]);
  close(buffers[1]);
  folderNamed("Sub").name = "Notes";
  folderNamed("Work").name = "Project";
  saveTree();
  EXPECT_EQ(inFile(), (std::vector<std::string>{path("b") + " in Project", path("a") + " in Project Notes"}));

  // A reopened document goes into the renamed folder.
  placing.syncActiveDocument(editor.open(path("a")), 0, true);
  EXPECT_EQ(outlineOf(vData.rootCoffer), "Project0[Notes1[a.txt2]] c.txt3");

  // Sub's own documents are forgotten with it.
  close(findFileByPathAndView(vData.rootCoffer, path("a"), 0)->bufferId);
  removeFoldersWithOrder(folderNamed("Project"), folderNamed("Notes").order);
  std::int32_t counter = 0;
  renumberTree(vData.rootCoffer, counter);
  saveTree();
  EXPECT_EQ(inFile(), (std::vector<std::string>{path("b") + " in Project"}));
}

TEST_F(FolderPlacesFile, AStartDropsThePlacesOfFoldersTheTreeNoLongerHas) {
  close(buffers[0]);
  close(buffers[1]);
  // The next start reads a tree in which Sub is gone.
  resetPlaces();
  loadPlaces(placesFile);
  ASSERT_EQ(placesBook().size(), 2u);
  removeFoldersWithOrder(folderNamed("Work"), folderNamed("Sub").order);
  std::int32_t counter = 0;
  renumberTree(vData.rootCoffer, counter);
  const long writes = placesWrites();
  keepPlacesWithTree(vData.rootCoffer);
  EXPECT_EQ(inFile(), (std::vector<std::string>{path("b") + " in Work"}));
  EXPECT_EQ(placesWrites(), writes + 1);
  keepPlacesWithTree(vData.rootCoffer);
  EXPECT_EQ(placesWrites(), writes + 1) << "nothing more to drop, nothing written";
}

TEST_F(FolderPlacesFile, HeldDocumentsWaitAtTheRootsEndUntilTheOpenerPutsThemBack) {
  close(buffers[0]);
  close(buffers[1]);
  {
    const HeldPlaces held({path("a"), path("b")});
    placing.syncActiveDocument(editor.open(path("a")), 0, true);
    placing.syncActiveDocument(editor.open(path("b")), 0, true);
  }
  EXPECT_EQ(outlineOf(vData.rootCoffer), "Work0[Sub1[]] c.txt2 a.txt3 b.txt4");
  EXPECT_EQ(placesBook().size(), 2u) << "both places still there";
  for (const char* name : {"b", "a"}) {
    const PlaceMove move = takePlaceOfAppended(path(name));
    ASSERT_TRUE(move.possible) << name;
    mover.runMove([move] { return move.run(); }, move.from, move.to);
  }
  EXPECT_EQ(outlineOf(vData.rootCoffer), "Work0[Sub1[a.txt2] b.txt3] c.txt4");
  EXPECT_TRUE(placesBook().empty());
  EXPECT_FALSE(takePlaceOfAppended(path("a")).possible) << "a place is used once";
  EXPECT_FALSE(takePlaceOfAppended(path("zzz")).possible) << "no entry of that path";
}

}  // namespace
}  // namespace quorvel::test
