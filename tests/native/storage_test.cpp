/*
 * Checks how the folder tree is saved and loaded: the exact text written, the reading of
 * incomplete or wrong-typed members, and the copy kept of a damaged file. The fixture swaps in an
 * in-memory file system, so load() puts a text at the storage path and reads it through
 * loadStoredTree(), while saveTree() writes whatever vData.rootCoffer holds. These functions share
 * global state, so the order of steps matters: damage found by a load decides what the next save
 * does first. Trees are compared either in a short notation or as their whole stored text. The
 * last test runs the same cycle on the real disk.
 */
#include "storage/storage.h"
#include "library_storage_reader.h"

#include "host/platform.h"
#include "model_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quorvel::test {
namespace {

using nlohmann::json;

const std::string path = "C:\\Users\\u\\AppData\\Roaming\\Notepad++\\plugins\\config\\Quorvel\\"
                         "Coffers-storage.json";
// The suffix is spelled out here instead of taken from damagedCopySuffix, so changing that
// constant makes these tests fail. It must stay below path, since globals in one file are
// initialized in the order they are defined.
const std::string badPath = path + ".bad";

// The stored form of a tree with one document at the top level and one folder holding another.
const std::string exampleText = withCrLf(R"({
    "fileList": [
        {
            "backupFilePath": "",
            "isActive": true,
            "isEdited": false,
            "isReadOnly": false,
            "name": "a.txt",
            "order": 0,
            "path": "C:\\a.txt",
            "session": 0,
            "view": 0
        }
    ],
    "folderList": [
        {
            "fileList": [
                {
                    "backupFilePath": "",
                    "isActive": false,
                    "isEdited": false,
                    "isReadOnly": false,
                    "name": "b.txt",
                    "order": 2,
                    "path": "C:\\b.txt",
                    "session": 0,
                    "view": 0
                }
            ],
            "folderList": [],
            "isExpanded": true,
            "name": "New Folder",
            "order": 1,
            "path": ""
        }
    ],
    "isExpanded": false,
    "name": "",
    "order": -1,
    "path": ""
})");

// What a tree without entries is saved as. The order of -1 comes from the tests, which set it on
// the root before each save compared with this text.
const std::string emptyRootText = withCrLf(R"({
    "fileList": [],
    "folderList": [],
    "isExpanded": false,
    "name": "",
    "order": -1,
    "path": ""
})");

// Builds the tree that exampleText spells out. The document a keeps its default order of 0, the
// folder takes 1 and the document inside it 2, so the numbering runs across both levels.
Coffer exampleTree() {
  Coffer root;
  root.order = -1;
  VFile a;
  a.name = "a.txt";
  a.path = "C:\\a.txt";
  a.isActive = true;
  a.bufferId = 1234;  // runtime fields are never stored
  a.treeItem = itemHandle(5);
  Coffer folder;
  folder.name = "New Folder";
  folder.order = 1;
  folder.isExpanded = true;
  VFile b;
  b.name = "b.txt";
  b.path = "C:\\b.txt";
  b.order = 2;
  // push_back stores a copy, so b has to be in the folder before the folder goes into the root.
  // Added later, it would be missing from the tree.
  folder.fileList.push_back(b);
  root.folderList.push_back(folder);
  root.fileList.push_back(a);
  return root;
}

// Every test gets a new fixture object and with it an empty set of files, but the storage path and
// the file system in use are global and have to be put back after each test.
class Storage : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    setFileSystem(&files);
    storagePath = path;
  }
  void TearDown() override {
    storagePath.clear();
    // The global pointer refers to a member of this fixture, so it is dropped before the fixture
    // is destroyed.
    setFileSystem(nullptr);
    ModelTest::TearDown();
  }
  StoredTree load(const std::string& text) {
    files.put(path, text);
    return loadStoredTree();
  }

  fakes::MemoryFiles files;
};

TEST_F(Storage, SavedFileHasTheExactBytes) {
  vData.rootCoffer = exampleTree();
  saveTree();
  ASSERT_EQ(files.files.count(path), 1u);
  EXPECT_EQ(files.textOf(path), exampleText);
  // The text ends at the closing brace, without a final line break.
  EXPECT_NE(files.textOf(path).back(), '\n');
  // rfind with position 0 can match only at the very start, so this asks whether the text begins
  // with a UTF-8 byte order mark.
  EXPECT_EQ(files.textOf(path).rfind("\xEF\xBB\xBF", 0), std::string::npos);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(Storage, SaveSortsTheTreeFirst) {
  // In this notation f is a document and F a folder, each followed by its order, with a folder's
  // contents in brackets. Documents are listed ahead of folders, so f3 still comes before F1 once
  // sorted.
  vData.rootCoffer = parseTree("f3 F1[f2] f0");
  vData.rootCoffer.order = -1;
  saveTree();
  // The save sorts the tree in memory as well as the stored one.
  EXPECT_EQ(root(), "f0 f3 F1[f2]");
  const Coffer stored = libraryTreeFromDocument(json::parse(files.textOf(path)));
  EXPECT_EQ(describeTree(stored), "f0 f3 F1[f2]");
}

TEST_F(Storage, ReadingTakesPresentMembersAndDropsUnknownOnes) {
  const StoredTree stored = load(exampleText);
  EXPECT_FALSE(stored.damaged);
  EXPECT_EQ(storageText(stored.tree), exampleText);
  EXPECT_EQ(stored.tree.fileList[0].bufferId, 0u);
  EXPECT_EQ(stored.tree.fileList[0].treeItem, nullptr);
  // The load also returns the parsed document, and building a tree from that gives the same text
  // as the tree read directly.
  EXPECT_EQ(storageText(treeFromDocument(stored.document)), exampleText);

  // Most members are absent here and take their defaults. Writing the tree back drops color and
  // extra, and adds the missing session as 0.
  const StoredTree sparse = load(R"({"color": "red", "fileList": [{"name": "x", "path": "C:\\x",
      "extra": 1}], "order": 4})");
  EXPECT_FALSE(sparse.damaged);
  ASSERT_EQ(sparse.tree.fileList.size(), 1u);
  const VFile& x = sparse.tree.fileList[0];
  EXPECT_EQ(x.name, "x");
  EXPECT_EQ(x.order, 0);
  EXPECT_EQ(x.view, 0);
  EXPECT_FALSE(x.isActive || x.isEdited || x.isReadOnly);
  EXPECT_EQ(sparse.tree.order, 4);
  const std::string text = storageText(sparse.tree);
  EXPECT_EQ(text.find("extra"), std::string::npos);
  EXPECT_EQ(text.find("color"), std::string::npos);
  EXPECT_NE(text.find("\"session\": 0"), std::string::npos);
}

TEST_F(Storage, NonAsciiNamesAreStoredAsUtf8AndReadBack) {
  Coffer tree;
  tree.order = -1;
  VFile file;
  // The literal is split after \x9F because a hex escape takes in every hex digit that follows,
  // and the letter a is one. The b of the folder name below needs the same split.
  file.name = "A\xC4\x9F" "a\xC3\xA7 \xE6\x96\x87\xE4\xBB\xB6 \xF0\x9F\x98\x80.txt";  // Ağaç 文件 😀
  file.path = "C:\\kl\xC3\xA4sor\\" + file.name;
  tree.fileList.push_back(file);
  Coffer folder;
  folder.order = 1;
  folder.name = "\xC3\x9C" "bersicht";
  tree.folderList.push_back(folder);

  const std::string text = storageText(tree);
  EXPECT_NE(text.find(file.name), std::string::npos);
  // Looks for a backslash followed by u, the start of a JSON escape. A folder in the path
  // beginning with u would match too, because its separator is stored as a doubled backslash.
  EXPECT_EQ(text.find("\\u"), std::string::npos);
  const StoredTree stored = load(text);
  EXPECT_FALSE(stored.damaged);
  EXPECT_EQ(stored.tree.fileList.at(0).name, file.name);
  EXPECT_EQ(stored.tree.fileList.at(0).path, file.path);
  EXPECT_EQ(stored.tree.folderList.at(0).name, folder.name);
  EXPECT_EQ(storageText(stored.tree), text);
}

TEST_F(Storage, MissingEmptyAndUnparsableFilesGiveAnEmptyTree) {
  struct Case {
    const char* name;
    const char* text;  // null: no file at all
    const char* document;
    bool damaged;
  };
  // A file of zero bytes counts as no file at all, while one holding only spaces is damaged.
  const Case cases[] = {
      {"no file", nullptr, "{}", false},
      {"zero bytes", "", "{}", false},
      {"not JSON", "{\"fileList\": [", "{}", true},
      {"only spaces", "   ", "{}", true},
      {"an empty array", "[]", "[]", true},  // not a folder object: kept aside like any wrong type
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the file saved by the previous case, and any copy kept of it.
    files.files.clear();
    if (c.text != nullptr) files.put(path, c.text);
    // Text that cannot be parsed gives an empty object, but the array is valid JSON and comes back
    // as it is, although the tree built from it is empty.
    EXPECT_EQ(libraryStorageDocument(), json::parse(c.document));
    const StoredTree stored = loadStoredTree();
    EXPECT_EQ(stored.damaged, c.damaged);
    EXPECT_EQ(describeTree(stored.tree), "");
    vData.rootCoffer = stored.tree;
    vData.rootCoffer.order = -1;
    saveTree();
    EXPECT_EQ(files.textOf(path), emptyRootText);
  }
}

TEST_F(Storage, MembersOfTheWrongTypeAreTakenAsAbsent) {
  struct Case {
    const char* name;
    const char* text;
    int wrongTyped;
    const char* expected;  // the tree as read
  };
  // A bad member costs only itself. An order of "3" as a string reads as 0, so its entry shows as
  // f0, and a list element that is not an object still becomes an entry with defaults: "a" gives
  // f0 and 7 gives F0[]. In the case with flags and texts, isExpanded, name, isActive, view and
  // path make the count of 5, null being a wrong type as well.
  const Case cases[] = {
      {"order as a string", R"({"fileList": [{"order": "3", "name": "x"}, {"order": 1}]})", 1,
       "f0 f1"},
      {"order past the 32-bit range", R"({"fileList": [{"order": 2147483648}, {"order": 5}]})", 1,
       "f0 f5"},
      {"order below the 32-bit range", R"({"fileList": [{"order": -2147483649}]})", 1, "f0"},
      {"largest 32-bit order", R"({"fileList": [{"order": 2147483647}]})", 0, "f2147483647"},
      {"a whole number written as a fraction", R"({"fileList": [{"order": 2.0}]})", 0, "f2"},
      {"fileList not an array", R"({"fileList": {"order": 1}, "folderList": [{"order": 2}]})", 1,
       "F2[]"},
      {"a list element not an object", R"({"fileList": ["a", {"order": 3}], "folderList": [7]})", 2,
       "f0 f3 F0[]"},
      {"flags and texts of other types",
       R"({"isExpanded": 1, "name": 5, "fileList": [{"isActive": "yes", "view": null,
          "path": ["C:"], "order": 1}]})",
       5, "f1"},
      {"deep inside a folder", R"({"folderList": [{"order": 1, "folderList": [{"order": "x",
          "fileList": [{"order": 3}]}]}]})",
       1, "F1[F0[f3]]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before may have left a kept copy, which would break the later check that a file
    // without wrong members gets none.
    files.files.clear();
    log.lines.clear();
    int wrongTyped = -1;
    EXPECT_NO_THROW(libraryTreeFromDocument(json::parse(c.text), &wrongTyped));
    EXPECT_EQ(wrongTyped, c.wrongTyped);
    const StoredTree stored = load(c.text);
    EXPECT_EQ(describeTree(stored.tree), c.expected);
    EXPECT_EQ(stored.damaged, c.wrongTyped > 0);
    // All wrong members of a file share one log line that gives their number; a file without any
    // logs nothing.
    const std::vector<std::string> expectedLog =
        c.wrongTyped > 0 ? std::vector<std::string>{logLine(
                               "Storage file has members of the wrong type, read as absent: " +
                               std::to_string(c.wrongTyped) + " in [" + path + "]")}
                         : std::vector<std::string>{};
    EXPECT_EQ(log.lines, expectedLog);
    // The first save keeps the original beside the file it overwrites.
    vData.rootCoffer = stored.tree;
    vData.rootCoffer.order = -1;
    saveTree();
    EXPECT_EQ(files.textOf(badPath), c.wrongTyped > 0 ? c.text : "");
  }
  // Good members next to bad ones survive: the entry loses its name and session but keeps its
  // path, isEdited and view.
  const StoredTree texts = load(R"({"name": "kept", "isExpanded": true, "fileList": [
      {"name": 1, "path": "C:\\p", "isEdited": true, "view": 1, "session": "s"}]})");
  EXPECT_EQ(texts.tree.name, "kept");
  EXPECT_TRUE(texts.tree.isExpanded);
  EXPECT_EQ(texts.tree.fileList.at(0).name, "");
  EXPECT_EQ(texts.tree.fileList.at(0).path, "C:\\p");
  EXPECT_TRUE(texts.tree.fileList.at(0).isEdited);
  EXPECT_EQ(texts.tree.fileList.at(0).view, 1);
  EXPECT_EQ(texts.tree.fileList.at(0).session, 0);
}

TEST_F(Storage, DamagedFileIsKeptBesideBeforeTheFirstSaveOnly) {
  // An older copy is already in place, to show that loading leaves it alone and the first save
  // replaces it.
  files.put(badPath, "an older copy");
  const std::string damaged = "{\"fileList\": [{\"name\": \"precious\"";
  const StoredTree stored = load(damaged);
  EXPECT_TRUE(stored.damaged);
  EXPECT_EQ(log.lines, std::vector<std::string>{logLine(
                           "Storage file is not valid JSON, starting with an empty tree: [" +
                           path + "]")});
  EXPECT_EQ(files.textOf(badPath), "an older copy") << "nothing is copied before a save";

  log.lines.clear();
  vData.rootCoffer = stored.tree;
  vData.rootCoffer.order = -1;
  saveTree();
  EXPECT_EQ(files.textOf(badPath), damaged);
  EXPECT_EQ(files.textOf(path), emptyRootText);
  EXPECT_EQ(log.lines,
            std::vector<std::string>{logLine("Kept a copy of the damaged storage file: [" +
                                             badPath + "]")});

  // By now the storage file holds the saved tree. A second copy would overwrite the only remaining
  // trace of the damaged text, so the count of copies has to stay at 1.
  saveTree();
  EXPECT_EQ(files.copyCalls, 1);
  EXPECT_EQ(files.textOf(badPath), damaged);
}

TEST_F(Storage, UnreadableFileIsNotOverwrittenUntilItsCopyIsKept) {
  files.put(path, "locked contents");
  // The file exists but cannot be read, which counts as damage, unlike a missing file.
  files.unreadable.insert(path);
  const StoredTree stored = loadStoredTree();
  EXPECT_TRUE(stored.damaged);
  EXPECT_EQ(log.lines,
            std::vector<std::string>{logLine("Storage file could not be read: [" + path + "]")});

  log.lines.clear();
  files.failCopy = true;
  vData.rootCoffer = exampleTree();
  saveTree();
  // With the copy refused, the save stops before writing, so the contents nobody could read are
  // still in place.
  EXPECT_TRUE(files.replaced.empty());
  EXPECT_EQ(files.textOf(path), "locked contents");
  EXPECT_EQ(log.lines, std::vector<std::string>{logLine(
                           "Could not keep a copy of the damaged storage file, not saving: [" +
                           badPath + "] access denied")});

  // The failed attempt does not use up the pending copy: the next save makes it first and only
  // then writes the tree.
  files.failCopy = false;
  files.unreadable.clear();
  saveTree();
  EXPECT_EQ(files.textOf(badPath), "locked contents");
  EXPECT_EQ(files.textOf(path), exampleText);
}

TEST_F(Storage, FailedWriteLeavesThePreviousFileAndIsLogged) {
  files.put(path, exampleText);
  files.failWrites = true;
  // This tree differs from exampleText, so even a partial write would show in the comparison
  // below.
  vData.rootCoffer = parseTree("f0 f1");
  saveTree();
  EXPECT_EQ(files.textOf(path), exampleText);
  EXPECT_EQ(log.lines,
            std::vector<std::string>{logLine("Failed to save the tree: [" + path + "] disk full")});
}

TEST_F(Storage, NothingIsWrittenBeforeThePathIsSet) {
  storagePath.clear();
  vData.rootCoffer = parseTree("f1 f0");
  saveTree();
  EXPECT_TRUE(files.replaced.empty());
  EXPECT_TRUE(files.files.empty());
  // The tree in memory is sorted even though nothing is written.
  EXPECT_EQ(root(), "f0 f1");
  // Without a path, reading gives an empty object and reports no damage, as for a missing file.
  EXPECT_EQ(libraryStorageDocument(), json::object());
  EXPECT_FALSE(loadStoredTree().damaged);
}

// The same through the real file system, with a damaged file on disk.
TEST(StorageOnDisk, SavesReadsAndKeepsTheDamagedFile) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "quorvel-storage-test";
  // The directory name is fixed, so leftovers of an interrupted run are cleared first.
  fs::remove_all(dir);
  fs::create_directories(dir);
  storagePath = (dir / storageFileName).string();
  { std::ofstream(storagePath, std::ios::binary) << "{ broken"; }
  LogRecorder log;

  const StoredTree stored = loadStoredTree();
  EXPECT_TRUE(stored.damaged);
  vData.rootCoffer = exampleTree();
  saveTree();
  const auto readBack = [](const fs::path& file) {
    // Binary mode keeps the stored CR LF pairs. Text mode on Windows would read them as LF, and
    // the comparison with exampleText would fail.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  EXPECT_EQ(readBack(storagePath), exampleText);
  EXPECT_EQ(readBack(storagePath + damagedCopySuffix), "{ broken");
  const StoredTree again = loadStoredTree();
  EXPECT_FALSE(again.damaged);
  EXPECT_EQ(storageText(again.tree), exampleText);

  // This test has no fixture to tidy up after it, so the global path and tree are reset by hand
  // for the tests that follow in the same process.
  storagePath.clear();
  vData.rootCoffer = Coffer{};
  fs::remove_all(dir);
}

}  // namespace
}  // namespace quorvel::test
