// "rememberFolders": on unless the file says false, read only from a boolean, and kept by the
// save as the user (or the settings dialog) left it.
#include "settings/config.h"

#include "memory_files.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel {
namespace {

using nlohmann::json;

const std::string folder = "C:\\config";
const std::string configPath = folder + "\\Quorvel.json";

class RememberFoldersSetting : public ::testing::Test {
 protected:
  void SetUp() override { resetConfiguration(); }
  void TearDown() override { resetConfiguration(); }
  fakes::MemoryFiles files;
};

TEST_F(RememberFoldersSetting, IsOnUnlessTheFileHoldsFalse) {
  struct Case {
    const char* member;  // added to our file; "" for none
    bool expected;
  };
  const Case cases[] = {
      {"", true},
      {R"(, "rememberFolders": false)", false},
      {R"(, "rememberFolders": true)", true},
      // Only a boolean counts; anything else leaves the default and is no error.
      {R"(, "rememberFolders": 0)", true},
      {R"(, "rememberFolders": "false")", true},
      {R"(, "rememberFolders": null)", true},
      {R"(, "rememberFolders": [false])", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    resetConfiguration();
    files.put(configPath, std::string(R"({"*ConfigurationFor*": "Quorvel")") + c.member + "}");
    loadConfiguration(folder);
    EXPECT_EQ(rememberFoldersSetting().get(), c.expected);
  }
}

TEST_F(RememberFoldersSetting, ARefusedFileLeavesItOn) {
  files.put(configPath, R"({"*ConfigurationFor*": "Other", "rememberFolders": false})");
  loadConfiguration(folder);
  EXPECT_TRUE(rememberFoldersSetting().get());
}

TEST_F(RememberFoldersSetting, ASetValueIsSavedAndReadBack) {
  loadConfiguration(folder);
  rememberFoldersSetting().set(false);
  saveConfiguration();
  EXPECT_EQ(json::parse(files.textOf(configPath)).value("rememberFolders", true), false);

  resetConfiguration();
  loadConfiguration(folder);
  EXPECT_FALSE(rememberFoldersSetting().get());
}

TEST_F(RememberFoldersSetting, AValueOfTheWrongTypeSurvivesASaveUntouched) {
  files.put(configPath, R"({"*ConfigurationFor*": "Quorvel", "rememberFolders": "no"})");
  loadConfiguration(folder);
  EXPECT_TRUE(rememberFoldersSetting().get());
  saveConfiguration();
  EXPECT_EQ(json::parse(files.textOf(configPath))["rememberFolders"], "no");
}

}  // namespace
}  // namespace quorvel
