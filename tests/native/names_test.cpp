// The shown name of a document from its path: the last component, also for a file directly
// under a drive or a server root, where the separator before the name is the prefix's own.
#include "sync/names.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quorvel {
namespace {

TEST(DocumentNames, FileNameOfPathCutsAfterTheDriveOrServerPrefix) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C:\\a.txt", "a.txt"},             // directly under a drive root
      {"\\\\srv\\b.txt", "b.txt"},        // directly under a server
      {"C:\\d\\e\\f.txt", "f.txt"},
      {"\\\\srv\\share\\c.txt", "c.txt"},
      {"//srv/share/d.txt", "d.txt"},
      {"C:a.txt", "a.txt"},               // drive-relative
      {"C:", ""},
      {"\\\\srv", ""},                    // a bare server has no file name
      {"\\\\srv\\", ""},
      {"a.txt", "a.txt"},
      {"d/e.txt", "e.txt"},
      {"", ""},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(fileNameOfPath(path), expected) << path;
}

TEST(DocumentNames, NameAfterLastSeparatorAndUntitledPaths) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C:\\a.txt", "a.txt"}, {"C:/d/b", "b"}, {"new 1", "new 1"}, {"C:\\d\\", ""}, {"", ""}};
  for (const auto& [path, expected] : cases) {
    EXPECT_EQ(nameAfterLastSeparator(path), expected) << path;
  }
  EXPECT_TRUE(isUntitledPath("new 1"));
  EXPECT_TRUE(isUntitledPath("a/b"));
  EXPECT_FALSE(isUntitledPath("C:\\a.txt"));
}

}  // namespace
}  // namespace quorvel
