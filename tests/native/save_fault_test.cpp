// Saves of the storage file and of the configuration file against a disk that fails: whatever
// fails, the previous file stays as it was, no temporary file is left to be read, the user is
// told once, and the next save that can succeed writes the right bytes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "faulty_files.h"
#include "model_support.h"
#include "host/save_notice.h"
#include "settings/config.h"
#include "storage/storage.h"

namespace quorvel::test {
namespace {

using fakes::FaultyFiles;
using fakes::ProcessEnded;

const std::string configFolder = "C:\\Users\\u\\AppData\\Roaming\\Notepad++\\plugins\\Config";
const std::string configPath = configFolder + "\\Quorvel.json";
const std::string treePath = configFolder + "\\Quorvel\\Coffers-storage.json";

// The configuration file as the plugin writes it with a given font size.
std::string configText(int fontSize) {
  return "{\n"
         "    \"*ConfigurationCompatibleVersion*\": 1,\n"
         "    \"*ConfigurationFor*\": \"Quorvel\",\n"
         "    \"*ConfigurationVersion*\": 1,\n"
         "    \"fontSize\": " + std::to_string(fontSize) + ",\n"
         "    \"overrideShortcuts\": false\n"
         "}";
}

// The storage file of a root holding one document.
std::string treeText(const std::string& name) {
  return withCrLf(R"({
    "fileList": [
        {
            "backupFilePath": "",
            "isActive": false,
            "isEdited": false,
            "isReadOnly": false,
            "name": ")" + name + R"(",
            "order": 0,
            "path": "C:\\)" + name + R"(",
            "session": 0,
            "view": 0
        }
    ],
    "folderList": [],
    "isExpanded": false,
    "name": "",
    "order": -1,
    "path": ""
})");
}

class RecordingPrompts final : public UserPrompts {
 public:
  void warning(const std::string&, const std::string& text) override { warnings.push_back(text); }
  bool askYesNo(const std::string&, const std::string&, bool) override { return true; }
  std::vector<std::string> warnings;
};

// One of the two files the plugin saves, reduced to what the table needs: start a run (read the
// file), change what is to be saved to generation g, save, and the bytes generation g must give.
struct SavedFile {
  const char* name;
  std::string path;
  std::function<void()> start;
  std::function<void(int)> change;
  std::function<void()> save;
  std::function<std::string(int)> bytesOf;
  // What the run read at its start, as the generation it holds (-1: none it could tell).
  std::function<int()> generationRead;
};

const std::vector<std::string> treeNames = {"zero.txt", "one.txt", "two.txt", "three.txt"};

SavedFile storageFile() {
  return {"storage",
          treePath,
          [] {
            storagePath = treePath;
            vData.rootCoffer = loadStoredTree().tree;
          },
          [](int g) { vData.rootCoffer = treeWith(treeNames.at(static_cast<std::size_t>(g))); },
          [] { saveTree(); },
          [](int g) { return treeText(treeNames.at(static_cast<std::size_t>(g))); },
          [] {
            const Coffer& root = vData.rootCoffer;
            if (root.fileList.size() != 1) return -1;
            for (std::size_t g = 0; g < treeNames.size(); ++g) {
              if (root.fileList[0].name == treeNames[g]) return static_cast<int>(g);
            }
            return -1;
          }};
}

SavedFile configurationFile() {
  return {"configuration",
          configPath,
          [] {
            resetConfiguration();
            loadConfiguration(configFolder);
          },
          [](int g) { fontSizeSetting().set(10 + g); },
          [] { saveConfiguration(); },
          [](int g) { return configText(10 + g); },
          [] { return fontSizeSetting().get() - 10; }};
}

struct Fault {
  const char* name;
  std::function<void(FaultyFiles&, const std::string& path)> apply;
  const char* reason;  // as the file system gives it; empty where the process ends
};

const std::vector<Fault> faults = {
    {"a write that stops after 10 bytes",
     [](FaultyFiles& disk, const std::string&) { disk.writeLimit = 10; },
     "the device stopped responding"},
    {"a full disk",
     [](FaultyFiles& disk, const std::string& path) { disk.diskCapacity = disk.files[path].size() + 3; },
     "there is not enough space on the disk"},
    {"a read-only file",
     [](FaultyFiles& disk, const std::string& path) { disk.readOnly.insert(path); },
     "access denied"},
    {"a replace that fails",
     [](FaultyFiles& disk, const std::string&) { disk.failMoves = true; },
     "the file is in use by another process"},
    {"the process ends between the temporary file and the replace",
     [](FaultyFiles& disk, const std::string&) { disk.endProcessAfterWrite = true; }, ""},
};

class SaveFaults : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    setUserPrompts(&prompts);
    setFinalTreeSave(nullptr);
    resetConfiguration();
  }
  void TearDown() override {
    setUserPrompts(nullptr);
    resetConfiguration();
    storagePath.clear();
    ModelTest::TearDown();
  }

  FaultyFiles disk;
  RecordingPrompts prompts;
};

TEST_F(SaveFaults, PreviousFileSurvivesAndTheNextSaveWritesTheRightBytes) {
  for (const SavedFile& file : {storageFile(), configurationFile()}) {
    for (const Fault& fault : faults) {
      SCOPED_TRACE(std::string(file.name) + " file, " + fault.name);
      disk.heal();
      disk.files.clear();
      prompts.warnings.clear();
      const std::string temporary = temporaryPathOf(file.path);
      disk.files[file.path] = file.bytesOf(1);
      file.start();
      ASSERT_EQ(file.generationRead(), 1);

      file.change(2);
      fault.apply(disk, file.path);
      const bool ended = fault.reason[0] == '\0';
      if (ended) {
        EXPECT_THROW(file.save(), ProcessEnded);
      } else {
        file.save();
      }
      EXPECT_EQ(disk.files[file.path], file.bytesOf(1)) << "the previous file is intact";

      if (ended) {
        EXPECT_EQ(disk.files.count(temporary), 1u) << "the interrupted save leaves its temporary file";
        EXPECT_TRUE(prompts.warnings.empty());
        disk.heal();
        file.start();  // the next run
        EXPECT_EQ(disk.files.count(temporary), 0u) << "the next start removes the leftover";
        EXPECT_EQ(file.generationRead(), 1) << "and reads the previous file, not the leftover";
      } else {
        EXPECT_EQ(disk.files.count(temporary), 0u) << "no temporary file is left behind";
        ASSERT_EQ(prompts.warnings.size(), 1u) << "the user is told";
        const std::string& told = prompts.warnings[0];
        EXPECT_NE(told.find(file.path), std::string::npos) << told;
        EXPECT_NE(told.find(fault.reason), std::string::npos) << told;
        EXPECT_NE(told.find("not being saved"), std::string::npos) << told;

        file.save();  // it keeps failing: tried again, told no more
        EXPECT_EQ(prompts.warnings.size(), 1u);
        EXPECT_EQ(disk.files[file.path], file.bytesOf(1));
        disk.heal();
      }

      file.change(3);
      file.save();
      EXPECT_EQ(disk.files[file.path], file.bytesOf(3)) << "the next save writes the right bytes";
      EXPECT_EQ(disk.files.count(temporary), 0u);
      EXPECT_LE(prompts.warnings.size(), 1u);
    }
  }
}

// The damaged storage file is kept as ".bad" before the first save over it; while that copy
// cannot be made nothing is saved, the user hears of it once, and each save tries the copy again.
TEST_F(SaveFaults, DamagedTreeFileWhoseCopyCannotBeMade) {
  const std::string damaged = "{\"fileList\": [{\"name\": \"precious\"";
  const std::string copy = treePath + damagedCopySuffix;
  disk.files[treePath] = damaged;
  storagePath = treePath;
  ASSERT_TRUE(loadStoredTree().damaged);
  disk.readOnly.insert(copy);

  for (int save = 1; save <= 3; ++save) {
    vData.rootCoffer = treeWith(treeNames[1]);
    saveTree();
    EXPECT_EQ(disk.files[treePath], damaged) << "save " << save;
  }
  ASSERT_EQ(prompts.warnings.size(), 1u);
  EXPECT_EQ(prompts.warnings[0], saveTexts::damagedNotKept(treePath, copy, "access denied"));
  EXPECT_NE(prompts.warnings[0].find("not being saved"), std::string::npos);

  disk.heal();
  saveTree();
  EXPECT_EQ(disk.files[copy], damaged);
  EXPECT_EQ(disk.files[treePath], treeText(treeNames[1]));
  EXPECT_EQ(prompts.warnings.size(), 1u);
}

// Once per run: a new run that fails again tells again.
TEST_F(SaveFaults, EachRunTellsItsOwnFailure) {
  disk.files[treePath] = treeText(treeNames[0]);
  for (int run = 1; run <= 2; ++run) {
    storagePath = treePath;
    loadStoredTree();
    disk.failMoves = true;
    vData.rootCoffer = treeWith(treeNames[2]);
    saveTree();
    saveTree();
    disk.heal();
    EXPECT_EQ(prompts.warnings.size(), static_cast<std::size_t>(run));
  }
  EXPECT_EQ(prompts.warnings[1], saveTexts::treeNotSaved(treePath, "the file is in use by another process"));
}

}  // namespace
}  // namespace quorvel::test
