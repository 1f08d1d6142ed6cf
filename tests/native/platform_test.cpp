/*
 * Runs the host layer for real: debug output goes to a sink the test sets, and file operations
 * work in a directory under the system's temporary path.
 */
#include "host/log.h"
#include "host/platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quorvel {
namespace {

TEST(DebugLog, WritesPrefixMessageAndLineFeed) {
  std::vector<std::string> lines;
  setDebugOutputSink([&](const std::string& text) { lines.push_back(text); });
  debugLog("Opening file: [{}]", "C:\\a.txt");
  writeDebugOutput("File not found in rootCoffer");
  // The sink refers to the local vector, so it is removed before the ASSERT, which leaves the test
  // early on failure.
  setDebugOutputSink(nullptr);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "***** COFFER LOG ***** : Opening file: [C:\\a.txt]\n");
  EXPECT_EQ(lines[1], "File not found in rootCoffer");
}

TEST(StandardFileSystem, ReplaceKeepsNoTemporaryAndReportsStates) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "quorvel-platform-test";
  // A run that stopped at an ASSERT leaves its directory behind, and x.json would then not be
  // missing below.
  fs::remove_all(dir);
  std::string error;
  ASSERT_TRUE(fileSystem().createDirectories((dir / "a" / "b").string(), error)) << error;
  const std::string file = (dir / "a" / "b" / "x.json").string();
  EXPECT_EQ(fileSystem().pathState(file), PathState::missing);
  EXPECT_FALSE(fileSystem().readFile(file).has_value());
  ASSERT_TRUE(fileSystem().replaceFile(file, "one", error)) << error;
  // The file exists this time, and reading back \r\n unchanged shows that line ends are not
  // translated.
  ASSERT_TRUE(fileSystem().replaceFile(file, "two\r\n", error)) << error;
  EXPECT_EQ(fileSystem().readFile(file).value(), "two\r\n");
  EXPECT_EQ(fileSystem().pathState(file), PathState::present);
  std::vector<std::string> left;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir / "a" / "b")) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"x.json"}) << "no temporary file stays behind";
  EXPECT_TRUE(fileSystem().lastWriteTime(file).has_value());
  fs::remove_all(dir);
}

}  // namespace
}  // namespace quorvel
