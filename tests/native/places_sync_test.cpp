// The close and the open as document synchronisation sees them: a document that leaves every
// view leaves its place behind, and only its opening (not an activation) takes it back, through
// the mover the panel supplies.
#include "sync_support.h"

#include "settings/config.h"
#include "storage/storage.h"
#include "sync/places_file.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quorvel::test {
namespace {

const std::string placesFile = "C:\\settings\\Quorvel\\Coffers-places.json";

// Moves the model only and saves, as the panel's mover does around its tree view.
class RecordingMover final : public EntryMover {
 public:
  void runMove(const std::function<MovePlan()>& move, std::int32_t from, std::int32_t to) override {
    calls.emplace_back(from, to);
    move();
    saveTree();
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> calls;
};

std::string outlineOf(Coffer& folder) {
  std::string out;
  for (VBase* node : childrenSorted(folder)) {
    if (!out.empty()) out += ' ';
    out += node->name + ":" + std::to_string(node->order);
    if (auto* sub = dynamic_cast<Coffer*>(node)) out += '[' + outlineOf(*sub) + ']';
  }
  return out;
}

class PlacesSync : public SyncTest {
 protected:
  void SetUp() override {
    SyncTest::SetUp();
    resetConfiguration();
    loadPlaces(placesFile);
    // Work[Sub[a b]] c, each open in the main view.
    Coffer& work = addFolder("Work");
    Coffer& sub = addFolder("Sub", &work);
    a = editor.open("C:\\docs\\a.txt");
    b = editor.open("C:\\docs\\b.txt");
    c = editor.open("C:\\docs\\c.txt");
    addEntry("C:\\docs\\a.txt", a, 0, &sub);
    addEntry("C:\\docs\\b.txt", b, 0, &sub);
    addEntry("C:\\docs\\c.txt", c);
    items.populate(vData.rootCoffer);
  }
  void TearDown() override {
    resetPlaces();
    resetConfiguration();
    SyncTest::TearDown();
  }

  void close(BufferId buffer) {
    editor.closeTab(buffer, 0);
    placing.closeDocument(buffer);
  }
  BufferId reopen(const std::string& path, bool opened = true) {
    const BufferId buffer = editor.open(path);
    placing.syncActiveDocument(buffer, 0, opened);
    return buffer;
  }
  std::size_t placesInFile() {
    const std::optional<PlacesBook> book = parsePlacesText(files.textOf(placesFile));
    return book ? book->size() : 999;
  }

  RecordingMover mover;
  DocumentSync placing{editor, items, currentView, syncSelecting, &mover};
  BufferId a = 0, b = 0, c = 0;
};

TEST_F(PlacesSync, ADocumentClosedInANestedFolderIsOpenedBackIntoIt) {
  close(a);
  EXPECT_EQ(outlineOf(vData.rootCoffer), "Work:0[Sub:1[b.txt:2]] c.txt:3");
  const RememberedPlace* place = placesBook().find("C:\\docs\\a.txt");
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(place->folders, (std::vector<std::string>{"Work", "Sub"}));
  EXPECT_FALSE(place->after) << "it was the folder's first";
  EXPECT_EQ(placesInFile(), 1u);

  const BufferId again = reopen("C:\\docs\\a.txt");
  EXPECT_EQ(outlineOf(vData.rootCoffer), "Work:0[Sub:1[a.txt:2 b.txt:3]] c.txt:4");
  ASSERT_EQ(mover.calls.size(), 1u);
  EXPECT_EQ(mover.calls[0], std::make_pair(4, 2)) << "from the root's end in front of b";
  const VFile* entry = findFileByBufferId(vData.rootCoffer, again);
  ASSERT_NE(entry, nullptr) << "the entry is bound to the new buffer";
  EXPECT_EQ(entry->order, 2);
  EXPECT_TRUE(placesBook().empty()) << "a place is used once";
  EXPECT_EQ(placesInFile(), 0u);
  EXPECT_EQ(outlineOf(vData.rootCoffer), [this] {
    Coffer back = stored();
    return outlineOf(back);
  }());
}

TEST_F(PlacesSync, AnActivationOfAnUnknownDocumentIsNoReopening) {
  close(b);
  reopen("C:\\docs\\b.txt", false);
  EXPECT_EQ(outlineOf(vData.rootCoffer), "Work:0[Sub:1[a.txt:2]] c.txt:3 b.txt:4");
  EXPECT_TRUE(mover.calls.empty());
  EXPECT_NE(placesBook().find("C:\\docs\\b.txt"), nullptr);
}

TEST_F(PlacesSync, WithTheSettingOffNothingIsRememberedNorUsed) {
  close(a);  // remembered while the setting was on
  rememberFoldersSetting().set(false);
  files.replaced.clear();
  close(b);
  EXPECT_EQ(placesBook().find("C:\\docs\\b.txt"), nullptr);
  reopen("C:\\docs\\a.txt");
  EXPECT_EQ(outlineOf(vData.rootCoffer), "Work:0[Sub:1[]] c.txt:2 a.txt:3");
  EXPECT_TRUE(mover.calls.empty());
  EXPECT_NE(placesBook().find("C:\\docs\\a.txt"), nullptr) << "left as it was";
  EXPECT_EQ(std::count(files.replaced.begin(), files.replaced.end(), placesFile), 0);
}

TEST_F(PlacesSync, AClosedDocumentWithoutAFolderOrFileOfItsOwnLeavesNoPlace) {
  close(b);
  ASSERT_NE(placesBook().find("C:\\docs\\b.txt"), nullptr);
  // b comes back (into Sub), is moved out to the root by the user and closed there: the old
  // place is forgotten, so the next opening leaves it where the user last had it.
  reopen("C:\\docs\\b.txt");
  VFile* entry = findFileByPathAndView(vData.rootCoffer, "C:\\docs\\b.txt", 0);
  ASSERT_NE(entry, nullptr);
  moveFileTo(entry->order, maxOrder(vData.rootCoffer) + 1);
  sortTree(vData.rootCoffer);
  entry = findFileByPathAndView(vData.rootCoffer, "C:\\docs\\b.txt", 0);
  items.insertFile(*entry, nullptr, nullptr, false);  // the item the panel builds again
  EXPECT_EQ(outlineOf(vData.rootCoffer), "Work:0[Sub:1[a.txt:2]] c.txt:3 b.txt:4");
  close(entry->bufferId);
  EXPECT_TRUE(placesBook().empty());

  // An untitled document and one restored from a backup have no file to come back as.
  VFile& untitled = addEntry("new 1", 0x501, 0, &vData.rootCoffer.folderList[0]);
  untitled.name = "new 1";
  VFile& backup = addEntry("C:\\docs\\edited.txt", 0x502, 0, &vData.rootCoffer.folderList[0]);
  backup.backupFilePath = "C:\\backup\\edited.txt@2024-01-01";
  items.populate(vData.rootCoffer);
  placing.closeDocument(0x501);
  placing.closeDocument(0x502);
  EXPECT_TRUE(placesBook().empty());
}

}  // namespace
}  // namespace quorvel::test
