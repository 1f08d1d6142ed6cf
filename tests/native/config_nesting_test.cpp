// A configuration file nested deeper than the plugin reads is refused like a file that is not
// JSON, before anything recursive sees it: once such a file crashed the editor at every start
// (the merge of the load ran out of stack) or made the shutdown write tens of megabytes.
#include "settings/config.h"

#include "memory_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

const std::string folder = "C:\\config";
const std::string configPath = folder + "\\Quorvel.json";
const char* const notJson =
    "A configuration file was found, but it does not contain valid JSON and will be ignored.";
const char* const saveOverIgnored =
    "A configuration file found at startup was ignored because this plugin could not use it.\n\n"
    "Do you want to save the current configuration settings? (If Yes, the old file will be "
    "overwritten.)";

class Prompts final : public UserPrompts {
 public:
  void warning(const std::string&, const std::string& text) override { shown.push_back(text); }
  bool askYesNo(const std::string&, const std::string& text, bool) override {
    shown.push_back(text);
    return true;
  }
  std::vector<std::string> shown;
};

// Our file with one more member, "x", of arrays nested levels deep (the document itself is one
// level more).
std::string fileNested(int levels, const std::string& inner = "1") {
  return "{\"*ConfigurationFor*\": \"Quorvel\", \"x\": " + std::string(levels, '[') + inner +
         std::string(levels, ']') + "}";
}

class ConfigNesting : public ::testing::Test {
 protected:
  void SetUp() override {
    resetConfiguration();
    setUserPrompts(&prompts);
  }
  void TearDown() override {
    setUserPrompts(nullptr);
    resetConfiguration();
  }
  fakes::MemoryFiles files;
  Prompts prompts;
};

TEST_F(ConfigNesting, RefusesDeepFilesAsNotJsonAndAsksBeforeOverwriting) {
  struct Case {
    std::string file;
    bool refused;
  };
  const Case cases[] = {
      {fileNested(10000), true},  // the reproducer: 20 KB that overflowed the stack
      {fileNested(3000), true},   // the one whose save wrote 36 MB
      {fileNested(64), true},     // 65 levels with the document
      {fileNested(63), false},    // exactly the limit
      {fileNested(3, "{\"a\": {\"b\": [{}]}}"), false},
      // Brackets inside texts and comments are no nesting.
      {"// [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[\n"
       "{\"*ConfigurationFor*\": \"Quorvel\", /* {{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{"
       "{{{{{{{{{{{{{{{{{{{{{{{{ */ \"s\": \"" + std::string(100, '[') + "\\\"" +
           std::string(100, '{') + "\"}",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.substr(0, 60));
    resetConfiguration();
    prompts.shown.clear();
    files.put(configPath, c.file);
    loadConfiguration(folder);
    saveConfiguration();
    const std::string saved = files.textOf(configPath);
    if (c.refused) {
      ASSERT_EQ(prompts.shown.size(), 2u);
      EXPECT_EQ(prompts.shown[0], notJson);
      EXPECT_EQ(prompts.shown[1], saveOverIgnored);
      EXPECT_TRUE(pluginConfig().ignoredAtStart);
      EXPECT_EQ(saved.find("\"x\""), std::string::npos) << "nothing of the refused file is kept";
      EXPECT_LT(saved.size(), 400u);
    } else {
      EXPECT_TRUE(prompts.shown.empty());
      const nlohmann::json document = nlohmann::json::parse(saved);
      nlohmann::json withOurs = nlohmann::json::parse(c.file, nullptr, true, true);
      withOurs.merge_patch(document);
      EXPECT_EQ(document, withOurs) << "every member of the file is kept";
    }
  }
}

}  // namespace
}  // namespace quorvel
