// The plugin's file system on Windows: what the tree and the settings are saved through.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "host/win32/text.h"
#include "host/win32/windows_file_system.h"
#include "model/tree.h"
#include "storage/storage.h"

namespace quorvel {
namespace {

// Exercises the Windows file system against real files, with every test working in its own scratch
// folder under the user's temp path. The fixture wipes that folder, builds a\b inside it and
// deletes it all afterwards; tests turn relative names into UTF-8 paths, act through files_ and
// then read the disk back. Most checks pair an operation with its failure, to show that the
// earlier content survives. The tree-save test goes further and plugs files_ into the plugin's
// global storage state, which it must reset before the fixture goes.
class WindowsFileSystemTest : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    // The returned path ends in a backslash, so the folder name is appended without a separator.
    GetTempPathW(MAX_PATH, temp);
    // A non-ASCII folder name checks that UTF-8 paths reach the wide calls intact.
    root_ = std::wstring(temp) + L"quorvel-fs-\u00e9t\u00e9-" + std::to_wstring(GetCurrentProcessId());
    // Process ids get reused, so a run that was cut short may have left a folder of this same
    // name.
    removeTree(root_);
    std::string error;
    ASSERT_TRUE(files_.createDirectories(toUtf8(root_ + L"\\a\\b"), error)) << error;
  }
  void TearDown() override { removeTree(root_); }

  std::string path(const std::wstring& relative) const { return toUtf8(root_ + L"\\" + relative); }

  // Works depth first, because RemoveDirectoryW only removes an empty folder. A folder that does
  // not exist yields no search handle and the final call simply fails, so SetUp can call this on a
  // first run.
  static void removeTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = found.cFileName;
        // Following ".." would climb out of the scratch folder and delete its parent's content. In
        // a do-while, continue still evaluates the condition, so the search moves on.
        if (name == L"." || name == L"..") continue;
        const std::wstring child = folder + L"\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
          removeTree(child);
        } else {
          // DeleteFileW refuses a read-only file, so the attributes are reset first.
          SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
          DeleteFileW(child.c_str());
        }
      } while (FindNextFileW(search, &found));
      // Closed before the folder is removed, since an open search keeps a handle on it.
      FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
  }

  std::wstring root_;
  WindowsFileSystem files_;
};

TEST_F(WindowsFileSystemTest, ReplaceWritesTheExactBytesAndLeavesNoTemporaryFile) {
  const std::string file = path(L"a\\b\\Coffers-storage.json");
  std::string error;
  EXPECT_EQ(files_.pathState(file), PathState::missing);
  ASSERT_TRUE(files_.replaceFile(file, "first", error)) << error;
  // The CRLF pairs and the two-byte UTF-8 letter would come back changed if writing translated
  // line ends or re-encoded text.
  const std::string bytes = std::string("{\r\n    \"name\": \"\xc3\xa9\"\r\n}\0x", 22);
  ASSERT_TRUE(files_.replaceFile(file, bytes, error)) << error;
  EXPECT_EQ(files_.readFile(file).value(), bytes);
  EXPECT_EQ(files_.pathState(file), PathState::present);
  EXPECT_EQ(files_.pathState(file + ".tmp"), PathState::missing);
  EXPECT_TRUE(files_.lastWriteTime(file).has_value());
  EXPECT_FALSE(files_.lastWriteTime(file + ".absent").has_value());
}

TEST_F(WindowsFileSystemTest, AFailedSaveLeavesThePreviousFileAsItWas) {
  const std::string file = path(L"tree.json");
  std::string error;
  ASSERT_TRUE(files_.replaceFile(file, "kept", error)) << error;

  // The temporary file cannot be created while a folder holds its name.
  ASSERT_TRUE(CreateDirectoryW((root_ + L"\\tree.json.tmp").c_str(), nullptr));
  EXPECT_FALSE(files_.replaceFile(file, "lost", error));
  EXPECT_NE(error.find("tree.json.tmp"), std::string::npos) << error;
  EXPECT_EQ(files_.readFile(file).value(), "kept");
  RemoveDirectoryW((root_ + L"\\tree.json.tmp").c_str());

  // The replacement itself fails when the target is a folder; the temporary file goes away.
  const std::string folderTarget = path(L"a");
  // Drops the message of the first failure, which would otherwise satisfy the check that this one
  // reports something.
  error.clear();
  EXPECT_FALSE(files_.replaceFile(folderTarget, "lost", error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(files_.pathState(folderTarget + ".tmp"), PathState::missing);
  EXPECT_EQ(files_.readFile(file).value(), "kept");
}

// Records warning texts so that a test can count them, and answers no to every question.
class CountingPrompts final : public UserPrompts {
 public:
  void warning(const std::string&, const std::string& text) override { warnings.push_back(text); }
  bool askYesNo(const std::string&, const std::string&, bool) override { return false; }
  std::vector<std::string> warnings;
};

// The tree's save on the real file system: a storage file another program holds open cannot be
// replaced, stays as it was, and the user is told once; a leftover temporary file is removed at
// the next start.
TEST_F(WindowsFileSystemTest, TreeSaveOverAFileHeldOpenAndALeftoverTemporaryFile) {
  const std::string file = path(L"Coffers-storage.json");
  const std::wstring wideFile = toWide(file);
  std::string error;
  ASSERT_TRUE(files_.replaceFile(file, "{}", error)) << error;
  // Plays the part of a save cut off midway: loading must ignore this fragment, read the intact
  // "{}" and delete the leftover.
  ASSERT_TRUE(files_.replaceFile(temporaryPathOf(file), "{\"half a sa", error)) << error;
  CountingPrompts prompts;
  setFileSystem(&files_);
  setUserPrompts(&prompts);
  storagePath = file;
  EXPECT_FALSE(loadStoredTree().damaged);
  EXPECT_EQ(files_.pathState(temporaryPathOf(file)), PathState::missing);

  // Another program holds the file open and shares nothing.
  HANDLE held = CreateFileW(wideFile.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  vData.rootCoffer = Coffer{};
  vData.rootCoffer.order = -1;
  vData.rootCoffer.fileList.emplace_back().name = "a.txt";
  saveTree();
  // The second failed save in a row must stay silent, hence one warning for two attempts.
  saveTree();
  // Released before reading back, as a share mode of 0 would block readFile too.
  CloseHandle(held);
  EXPECT_EQ(files_.readFile(file).value(), "{}");
  EXPECT_EQ(files_.pathState(temporaryPathOf(file)), PathState::missing);
  ASSERT_EQ(prompts.warnings.size(), 1u);
  EXPECT_NE(prompts.warnings[0].find(file), std::string::npos) << prompts.warnings[0];

  // With the handle gone the same tree saves normally, and the warning count stays at 1.
  saveTree();
  EXPECT_EQ(files_.readFile(file).value(), storageText(vData.rootCoffer));
  EXPECT_EQ(prompts.warnings.size(), 1u);

  storagePath.clear();
  vData.rootCoffer = Coffer{};
  // Both globals point at objects that end with this test, the local prompts and the fixture's
  // files_, so they are cleared here.
  setUserPrompts(nullptr);
  setFileSystem(nullptr);
}

// A reader that has the file open at the moment of the save, and lets it go a moment later: the
// save still goes through, with no warning.
TEST_F(WindowsFileSystemTest, AReplaceWaitsForAReaderThatLetsTheFileGoAMomentLater) {
  const std::string file = path(L"Coffers-storage.json");
  const std::wstring wideFile = toWide(file);
  std::string error;
  ASSERT_TRUE(files_.replaceFile(file, "{}", error)) << error;
  HANDLE held = CreateFileW(wideFile.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::thread reader([held] {
    Sleep(30);
    CloseHandle(held);
  });
  const bool replaced = files_.replaceFile(file, "{\"fileList\": []}", error);
  reader.join();
  EXPECT_TRUE(replaced) << error;
  EXPECT_EQ(files_.readFile(file).value(), "{\"fileList\": []}");
  EXPECT_EQ(files_.pathState(temporaryPathOf(file)), PathState::missing);
}

TEST_F(WindowsFileSystemTest, CopiesReplaceAnOlderCopy) {
  const std::string file = path(L"tree.json");
  const std::string copy = path(L"tree.json.bad");
  std::string error;
  ASSERT_TRUE(files_.replaceFile(file, "new", error)) << error;
  ASSERT_TRUE(files_.replaceFile(copy, "older copy", error)) << error;
  ASSERT_TRUE(files_.copyFile(file, copy, error)) << error;
  EXPECT_EQ(files_.readFile(copy).value(), "new");
  // A copy whose source is absent must fail without emptying or removing the existing target.
  EXPECT_FALSE(files_.copyFile(path(L"absent.json"), copy, error));
  EXPECT_EQ(files_.readFile(copy).value(), "new");
}

TEST_F(WindowsFileSystemTest, FoldersAreCreatedWithTheirParentsAndAFileInTheWayIsAnError) {
  std::string error;
  // The trailing backslash is deliberate: a path ending in a separator must work as well.
  EXPECT_TRUE(files_.createDirectories(path(L"x\\y\\z\\"), error)) << error;
  EXPECT_EQ(files_.pathState(path(L"x\\y\\z")), PathState::present);
  EXPECT_TRUE(files_.createDirectories(path(L"x\\y"), error)) << error;  // already there

  ASSERT_TRUE(files_.replaceFile(path(L"blocker"), "", error)) << error;
  error.clear();
  EXPECT_FALSE(files_.createDirectories(path(L"blocker\\inside"), error));
  EXPECT_NE(error.find("create_directories"), std::string::npos) << error;
}

TEST_F(WindowsFileSystemTest, MissingIsToldApartFromCannotSay) {
  EXPECT_EQ(files_.pathState(path(L"nothing.txt")), PathState::missing);
  // A missing parent folder counts as missing too, not as unknown, although Windows reports it
  // with a different error code than a missing file.
  EXPECT_EQ(files_.pathState(path(L"no\\such\\folder\\file.txt")), PathState::missing);
  EXPECT_FALSE(files_.readFile(path(L"nothing.txt")).has_value());
  EXPECT_EQ(files_.pathState(toUtf8(root_)), PathState::present);
  // A malformed name says nothing about the file: the session reader then keeps the document.
  EXPECT_EQ(files_.pathState(path(L"bad<name>?.txt")), PathState::unknown);
}

}  // namespace
}  // namespace quorvel
