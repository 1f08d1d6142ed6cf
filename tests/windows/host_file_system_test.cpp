// The plugin's file system on Windows: what the tree and the settings are saved through.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "host/win32/text.h"
#include "host/win32/windows_file_system.h"

namespace quorvel {
namespace {

class WindowsFileSystemTest : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // A non-ASCII folder name checks that UTF-8 paths reach the wide calls intact.
    root_ = std::wstring(temp) + L"quorvel-fs-\u00e9t\u00e9-" + std::to_wstring(GetCurrentProcessId());
    removeTree(root_);
    std::string error;
    ASSERT_TRUE(files_.createDirectories(toUtf8(root_ + L"\\a\\b"), error)) << error;
  }
  void TearDown() override { removeTree(root_); }

  std::string path(const std::wstring& relative) const { return toUtf8(root_ + L"\\" + relative); }

  static void removeTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring child = folder + L"\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
          removeTree(child);
        } else {
          SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
          DeleteFileW(child.c_str());
        }
      } while (FindNextFileW(search, &found));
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
  error.clear();
  EXPECT_FALSE(files_.replaceFile(folderTarget, "lost", error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(files_.pathState(folderTarget + ".tmp"), PathState::missing);
  EXPECT_EQ(files_.readFile(file).value(), "kept");
}

TEST_F(WindowsFileSystemTest, CopiesReplaceAnOlderCopy) {
  const std::string file = path(L"tree.json");
  const std::string copy = path(L"tree.json.bad");
  std::string error;
  ASSERT_TRUE(files_.replaceFile(file, "new", error)) << error;
  ASSERT_TRUE(files_.replaceFile(copy, "older copy", error)) << error;
  ASSERT_TRUE(files_.copyFile(file, copy, error)) << error;
  EXPECT_EQ(files_.readFile(copy).value(), "new");
  EXPECT_FALSE(files_.copyFile(path(L"absent.json"), copy, error));
  EXPECT_EQ(files_.readFile(copy).value(), "new");
}

TEST_F(WindowsFileSystemTest, FoldersAreCreatedWithTheirParentsAndAFileInTheWayIsAnError) {
  std::string error;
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
  EXPECT_EQ(files_.pathState(path(L"no\\such\\folder\\file.txt")), PathState::missing);
  EXPECT_FALSE(files_.readFile(path(L"nothing.txt")).has_value());
  EXPECT_EQ(files_.pathState(toUtf8(root_)), PathState::present);
  // A malformed name says nothing about the file: the session reader then keeps the document.
  EXPECT_EQ(files_.pathState(path(L"bad<name>?.txt")), PathState::unknown);
}

}  // namespace
}  // namespace quorvel
