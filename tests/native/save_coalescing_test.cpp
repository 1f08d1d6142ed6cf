// Coalesced saves of the storage file: while a scheduler is installed, a burst of changes is one
// write of the last tree, made when the scheduler fires or when someone writes the owed tree at
// once; between two writes, and when the process ends during one, the file on disk is the
// previous complete tree.
#include <gtest/gtest.h>

#include <string>

#include "faulty_files.h"
#include "model_support.h"
#include "storage/storage.h"

namespace quorvel::test {
namespace {

using fakes::FaultyFiles;
using fakes::ProcessEnded;

const std::string treePath = "C:\\Users\\u\\AppData\\Roaming\\Notepad++\\plugins\\Config\\Quorvel\\"
                             "Coffers-storage.json";

class CountingScheduler final : public SaveScheduler {
 public:
  bool schedule() override {
    ++armed;
    return accepts;
  }
  int armed = 0;
  bool accepts = true;
};

class SaveCoalescing : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    disk.files[treePath] = storageText(treeWith("zero.txt"));
    storagePath = treePath;
    vData.rootCoffer = loadStoredTree().tree;
    setSaveScheduler(&scheduler);
  }
  void TearDown() override {
    setSaveScheduler(nullptr);
    loadStoredTree();  // drops a save still owed
    storagePath.clear();
    ModelTest::TearDown();
  }

  void change(const std::string& name) {
    vData.rootCoffer = treeWith(name);
    saveTree();
  }
  std::string onDisk() { return disk.files[treePath]; }

  FaultyFiles disk;
  CountingScheduler scheduler;
};

TEST_F(SaveCoalescing, ABurstOfChangesIsOneWriteOfTheLastTree) {
  change("one.txt");
  change("two.txt");
  change("three.txt");
  EXPECT_EQ(onDisk(), storageText(treeWith("zero.txt"))) << "nothing is written before the timer";
  EXPECT_TRUE(treeSaveOwed());
  EXPECT_EQ(scheduler.armed, 1) << "armed once for the whole burst";

  writeOwedTree();
  EXPECT_EQ(onDisk(), storageText(treeWith("three.txt")));
  EXPECT_FALSE(treeSaveOwed());

  // Nothing owed: a second call (a late timer, the shutdown after the timer) writes nothing.
  disk.files[treePath] = "written by somebody else";
  writeOwedTree();
  EXPECT_EQ(onDisk(), "written by somebody else");

  change("four.txt");
  EXPECT_EQ(scheduler.armed, 2) << "the next change arms the timer again";
  writeOwedTree();
  EXPECT_EQ(onDisk(), storageText(treeWith("four.txt")));
}

// The tree a caller hands over is written instead of the model: the tree as it was owed, while
// the model already holds a change the caller will save itself.
TEST_F(SaveCoalescing, AnOwedSaveCanBeWrittenFromTheTreeAsItWasOwed) {
  Coffer owed = treeWith("one.txt");
  vData.rootCoffer = owed;
  saveTree();
  vData.rootCoffer = treeWith("damaged.txt");
  writeOwedTree(owed);
  EXPECT_EQ(onDisk(), storageText(owed));
  EXPECT_FALSE(treeSaveOwed());
  writeOwedTree(treeWith("not owed.txt"));
  EXPECT_EQ(onDisk(), storageText(owed)) << "nothing was owed any more";
}

// No timer could be armed (no panel window), or none is installed any more: saveTree writes at
// once, also when a save was owed when the scheduler went.
TEST_F(SaveCoalescing, WithoutATimerEverySaveWritesAtOnce) {
  scheduler.accepts = false;
  change("one.txt");
  EXPECT_EQ(onDisk(), storageText(treeWith("one.txt")));
  EXPECT_FALSE(treeSaveOwed());

  scheduler.accepts = true;
  change("two.txt");
  ASSERT_TRUE(treeSaveOwed());
  setSaveScheduler(nullptr);
  change("three.txt");
  EXPECT_EQ(onDisk(), storageText(treeWith("three.txt")));
  EXPECT_FALSE(treeSaveOwed());
}

// A process that ends between two writes, or in the middle of one, leaves the previous complete
// tree, which the next start reads; the temporary file of the interrupted write is not read.
TEST_F(SaveCoalescing, AnEndBetweenOrDuringWritesLeavesThePreviousCompleteFile) {
  change("one.txt");
  writeOwedTree();
  const std::string complete = storageText(treeWith("one.txt"));
  ASSERT_EQ(onDisk(), complete);

  change("two.txt");  // owed when the process ends: never written
  EXPECT_EQ(onDisk(), complete);
  EXPECT_EQ(disk.files.count(temporaryPathOf(treePath)), 0u);

  disk.endProcessAfterWrite = true;  // the timer fires and the process ends inside the write
  EXPECT_THROW(writeOwedTree(), ProcessEnded);
  EXPECT_EQ(onDisk(), complete);
  disk.heal();

  setSaveScheduler(nullptr);
  const StoredTree next = loadStoredTree();  // the next run
  EXPECT_FALSE(next.damaged);
  ASSERT_EQ(next.tree.fileList.size(), 1u);
  EXPECT_EQ(next.tree.fileList[0].name, "one.txt");
  EXPECT_EQ(disk.files.count(temporaryPathOf(treePath)), 0u) << "the leftover is removed";
  EXPECT_FALSE(treeSaveOwed()) << "a new run owes nothing of the last one";
}

}  // namespace
}  // namespace quorvel::test
