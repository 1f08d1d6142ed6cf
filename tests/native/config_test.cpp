/*
 * Runs the load and the shutdown save of the configuration against files in memory and recorded
 * prompts, then compares settings, questions and saved bytes. A typical test puts a file at
 * configPath, calls loadConfiguration and then saveConfiguration, and looks at what was shown and
 * replaced. The configuration, the prompt handler and the tree save hook are shared by the whole
 * process, so the fixture resets them around each test, and tests that loop over cases reset again
 * in each round. The ConfigSetting tests at the end work on JSON documents of their own and need
 * no file.
 */
#include "settings/config.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "memory_files.h"

namespace quorvel {
namespace {

using fakes::MemoryFiles;
using nlohmann::json;

const std::string folder = "C:\\Users\\u\\AppData\\Roaming\\Notepad++\\plugins\\Config";
// Must be the very path the loader builds from folder, since the files in memory are looked up by
// it; MissingFileGivesDefaultsAndIsCreatedAtShutdown checks this through filePath.
const std::string configPath = folder + "\\Quorvel.json";

// What the user reads, written out here rather than taken from the code, so that a changed or
// swapped text is caught.
const char* const notJson =
    "A configuration file was found, but it does not contain valid JSON and will be ignored.";
const char* const notOurs =
    "A configuration file was found, but it does not appear to be for this plugin and will be "
    "ignored.";
const char* const newerVersion =
    "A configuration file was found, but it is for a newer version of this plugin and will be "
    "ignored.";
const char* const saveOverIgnored =
    "A configuration file found at startup was ignored because this plugin could not use it.\n\n"
    "Do you want to save the current configuration settings? (If Yes, the old file will be "
    "overwritten.)";
const char* const saveOverEdited =
    "It looks like the configuration file for this plugin was edited during this session.\n\n"
    "Do you want to save the current configuration settings? (If Yes, the edited file will be "
    "overwritten.)";

// One record serves both kinds of prompt: question is true for askYesNo and false for a warning,
// where yesIsDefault has no meaning and stays false.
struct Prompt {
  std::string title;
  std::string text;
  bool question = false;
  bool yesIsDefault = false;
};

// Stands in for the dialogs: it keeps the prompts in the order they came and answers at once with
// answerYes, so a test must set the answer before the call that may ask. The records pile up until
// a test clears them.
class RecordingPrompts final : public UserPrompts {
 public:
  void warning(const std::string& title, const std::string& text) override {
    shown.push_back({title, text, false, false});
  }
  bool askYesNo(const std::string& title, const std::string& text, bool yesIsDefault) override {
    shown.push_back({title, text, true, yesIsDefault});
    return answerYes;
  }
  std::vector<Prompt> shown;
  bool answerYes = true;
};

class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetConfiguration();
    setUserPrompts(&prompts);
    // The hook captures this fixture, so TearDown has to take it out again before the fixture is
    // destroyed; a later save would otherwise count into a dead object.
    setFinalTreeSave([this] { ++treeSaves; });
  }
  void TearDown() override {
    setUserPrompts(nullptr);
    setFinalTreeSave(nullptr);
    resetConfiguration();
  }

  // Loads text as the configuration file and returns the saved bytes (empty when nothing was
  // written).
  std::string loadAndSave(const std::string& text) {
    files.put(configPath, text);
    loadConfiguration(folder);
    saveConfiguration();
    // The input text sits at the same path as the output, so bytesOf alone would hand back the
    // input when no write happened. The list of replaced files tells the two apart, but it grows
    // over calls: a test that calls this in a loop must clear it first.
    return files.replaced.empty() ? std::string() : files.bytesOf(configPath).value();
  }

  MemoryFiles files;
  RecordingPrompts prompts;
  // Counts runs of the final tree save, which is expected once after a successful configuration
  // write and not at all otherwise.
  int treeSaves = 0;
};

// Covers the three refusals and the order of their checks: valid JSON first, then the plugin's
// name, then the version. A file without the name but with the version "x" is therefore reported
// as not ours, not as too new.
TEST_F(ConfigTest, RefusesFilesThatAreNotOursOrTooNew) {
  struct Case {
    const char* file;
    const char* refusal;  // null: accepted
  };
  // A fractional version is cut, so 1.9 counts as 1 and passes, while 2 is refused. 4294967297 is
  // 2^32 + 1 and would pass as 1 if it were narrowed to 32 bits, and 1e30 fits no 64-bit integer.
  // A version that is not a number is refused, even true, which would convert to 1. Comments are
  // allowed in the file, but a trailing comma or a second value after the object is not.
  const Case cases[] = {
      {"// settings\n{\"*ConfigurationFor*\": \"Quorvel\"}", nullptr},
      {"/* a\n b */ {\"*ConfigurationFor*\": \"Quorvel\" /* inline */}", nullptr},
      {"{\"*ConfigurationFor*\": \"Quorvel\", \"*ConfigurationCompatibleVersion*\": 1}", nullptr},
      {"{\"*ConfigurationFor*\": \"Quorvel\", \"*ConfigurationCompatibleVersion*\": 0}", nullptr},
      {"{\"*ConfigurationFor*\": \"Quorvel\", \"*ConfigurationCompatibleVersion*\": -4}", nullptr},
      {"{\"*ConfigurationFor*\": \"Quorvel\", \"*ConfigurationCompatibleVersion*\": 1.9}", nullptr},
      {"", notJson},
      {"{\"*ConfigurationFor*\": \"Quorvel\",}", notJson},
      {"{\"*ConfigurationFor*\": \"Quorvel\"} {}", notJson},
      {"[{\"*ConfigurationFor*\": \"Quorvel\"}]", notOurs},
      {"{\"fontSize\": 12}", notOurs},
      {"{\"*ConfigurationFor*\": \"Coffer\"}", notOurs},
      {"{\"*ConfigurationFor*\": \"quorvel\"}", notOurs},
      {"{\"*ConfigurationFor*\": 1}", notOurs},
      {"{\"*ConfigurationCompatibleVersion*\": \"x\"}", notOurs},
      {"{\"*ConfigurationFor*\": \"Quorvel\", \"*ConfigurationCompatibleVersion*\": 2}", newerVersion},
      {"{\"*ConfigurationFor*\": \"Quorvel\", \"*ConfigurationCompatibleVersion*\": \"1\"}", newerVersion},
      {"{\"*ConfigurationFor*\": \"Quorvel\", \"*ConfigurationCompatibleVersion*\": true}", newerVersion},
      {"{\"*ConfigurationFor*\": \"Quorvel\", \"*ConfigurationCompatibleVersion*\": null}", newerVersion},
      {"{\"*ConfigurationFor*\": \"Quorvel\", \"*ConfigurationCompatibleVersion*\": 4294967297}", newerVersion},
      {"{\"*ConfigurationFor*\": \"Quorvel\", \"*ConfigurationCompatibleVersion*\": 1e30}", newerVersion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    resetConfiguration();
    prompts.shown.clear();
    files.put(configPath, c.file);
    loadConfiguration(folder);
    const PluginConfig& config = pluginConfig();
    // A refused file still counts as existing; the save relies on both flags to tell it from a
    // missing one.
    EXPECT_TRUE(config.existedAtStart);
    if (c.refusal == nullptr) {
      EXPECT_TRUE(prompts.shown.empty());
      EXPECT_FALSE(config.ignoredAtStart);
      EXPECT_TRUE(config.document.is_object());
    } else {
      // Stops the test here when the count is wrong, because the next lines index the first
      // prompt.
      ASSERT_EQ(prompts.shown.size(), 1u);
      EXPECT_EQ(prompts.shown[0].title, "Quorvel");
      EXPECT_EQ(prompts.shown[0].text, c.refusal);
      EXPECT_FALSE(prompts.shown[0].question);
      EXPECT_TRUE(config.ignoredAtStart);
      // The document stays null after a refusal, so no member of the refused file can reach a
      // setting or a later save.
      EXPECT_TRUE(config.document.is_null());
    }
  }
}

// Both members have valid types and would be taken from an accepted file; only the version 2 keeps
// them out, so 10 and false show that nothing was read before the refusal.
TEST_F(ConfigTest, RefusedFileKeepsDefaults) {
  files.put(configPath, "{\"*ConfigurationFor*\": \"Quorvel\", \"*ConfigurationCompatibleVersion*\": 2, "
                        "\"fontSize\": 14, \"overrideShortcuts\": true}");
  loadConfiguration(folder);
  EXPECT_EQ(fontSizeSetting().get(), 10);
  EXPECT_FALSE(shortcutOverride);
  EXPECT_EQ(fontFamilySetting().get(), "Segoe UI");
}

// Walks through the shutdown decision. A missing file, or an accepted one with the same stamp, is
// written without a question. A refused or unreadable file leads to a question with Yes as the
// default, and a changed or deleted one to a question with No as the default.
TEST_F(ConfigTest, ShutdownAsksBeforeOverwritingRefusedOrEditedFiles) {
  enum class Start { missing, refused, unreadable, accepted };
  struct Case {
    const char* name;
    Start start;
    std::optional<std::int64_t> stampAtShutdown;  // the file's stamp when the host shuts down
    bool answerYes;
    const char* question;  // null: none asked
    bool yesIsDefault;
    bool written;
  };
  // Has to equal the stamp that put gives a file when none is passed, or the case "accepted,
  // unchanged" would ask a question. The 7 in the edited cases only needs to differ from it.
  const std::optional<std::int64_t> unchanged = 1;
  const std::optional<std::int64_t> gone = std::nullopt;
  // The cases that ask nothing carry the answer No and still expect a write, which proves that the
  // write did not depend on an answer. A deleted file counts as edited: with No it is not created
  // again.
  const Case cases[] = {
      {"no file at start", Start::missing, gone, false, nullptr, false, true},
      {"refused, Yes", Start::refused, unchanged, true, saveOverIgnored, true, true},
      {"refused, No", Start::refused, unchanged, false, saveOverIgnored, true, false},
      {"unreadable, Yes", Start::unreadable, unchanged, true, saveOverIgnored, true, true},
      {"unreadable, No", Start::unreadable, unchanged, false, saveOverIgnored, true, false},
      {"accepted, unchanged", Start::accepted, unchanged, false, nullptr, false, true},
      {"accepted, edited, No", Start::accepted, 7, false, saveOverEdited, false, false},
      {"accepted, edited, Yes", Start::accepted, 7, true, saveOverEdited, false, true},
      {"accepted, deleted, No", Start::accepted, gone, false, saveOverEdited, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetConfiguration();
    // The files outlive a round, so without this the "no file at start" case would depend on its
    // place in the table.
    files.files.clear();
    files.replaced.clear();
    prompts.shown.clear();
    treeSaves = 0;
    if (c.start == Start::refused) files.put(configPath, "[]");
    if (c.start == Start::accepted) files.put(configPath, "{\"*ConfigurationFor*\": \"Quorvel\"}");
    // The mark belongs to the path, not to the content, so one left by an unreadable case would
    // also make the next accepted file unreadable.
    files.unreadable.clear();
    if (c.start == Start::unreadable) {
      files.put(configPath, "{\"*ConfigurationFor*\": \"Quorvel\"}");
      files.unreadable.insert(configPath);
    }
    loadConfiguration(folder);
    // Loading a refused or unreadable file has already shown a warning; dropping it leaves just
    // what the shutdown shows for the count below.
    prompts.shown.clear();

    if (c.start != Start::missing) {
      if (c.stampAtShutdown) {
        // Changing the stamp between load and save plays the part of an edit during the session;
        // the content stays the same, so the stamp alone decides.
        files.files[configPath].stamp = c.stampAtShutdown;
      } else {
        files.files.erase(configPath);
      }
    }
    prompts.answerYes = c.answerYes;
    saveConfiguration();

    if (c.question == nullptr) {
      EXPECT_TRUE(prompts.shown.empty());
    } else {
      ASSERT_EQ(prompts.shown.size(), 1u);
      EXPECT_TRUE(prompts.shown[0].question);
      EXPECT_EQ(prompts.shown[0].title, "Quorvel");
      EXPECT_EQ(prompts.shown[0].text, c.question);
      EXPECT_EQ(prompts.shown[0].yesIsDefault, c.yesIsDefault);
    }
    EXPECT_EQ(files.replaced.size(), c.written ? 1u : 0u);
    // The tree save follows the configuration write: when the user answers No, neither happens.
    EXPECT_EQ(treeSaves, c.written ? 1 : 0);
  }
}

// A file that is there but cannot be read (locked by another program, no permission) is not a
// missing one: it is refused, and its settings are not taken.
TEST_F(ConfigTest, FileThatCannotBeReadIsRefused) {
  files.put(configPath, "{\"*ConfigurationFor*\": \"Quorvel\", \"fontSize\": 14}");
  files.unreadable.insert(configPath);
  loadConfiguration(folder);
  EXPECT_TRUE(pluginConfig().existedAtStart);
  EXPECT_TRUE(pluginConfig().ignoredAtStart);
  EXPECT_EQ(fontSizeSetting().get(), 10);
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_FALSE(prompts.shown[0].question);
  EXPECT_EQ(prompts.shown[0].title, configTexts::title);
  EXPECT_EQ(prompts.shown[0].text, configTexts::unreadable);
}

// A file without a readable time gets the value unreadableStamp at load. The save finds the same
// value again and compares equal, so the user is not asked about an edit that nobody can prove.
TEST_F(ConfigTest, UnreadableStampOnBothOccasionsCountsAsUnchanged) {
  files.put(configPath, "{\"*ConfigurationFor*\": \"Quorvel\"}", std::nullopt);
  loadConfiguration(folder);
  EXPECT_EQ(pluginConfig().startStamp, unreadableStamp);
  saveConfiguration();
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(files.replaced.size(), 1u);
}

// Pins the saved bytes: members sorted by byte value ('*' before capitals, capitals before small
// letters), four blanks per level, one array element per line and no line break at the end. The
// two version members are added although the file lacks them, and the leading comment is lost
// because only the parsed document is written.
TEST_F(ConfigTest, SavedFileHasExactFormAndKeepsUnknownMembers) {
  const std::string saved = loadAndSave(R"(// written by hand
{
  "fontSize": 10, "overrideShortcuts": false,
  "Settings dialog placement": [120, 80, 620, 540],
  "*ConfigurationFor*": "Quorvel",
  "QuorvelTabSelected": true,
  "fontFamily": "Segoe UI"
})");
  EXPECT_EQ(saved,
            "{\n"
            "    \"*ConfigurationCompatibleVersion*\": 1,\n"
            "    \"*ConfigurationFor*\": \"Quorvel\",\n"
            "    \"*ConfigurationVersion*\": 1,\n"
            "    \"QuorvelTabSelected\": true,\n"
            "    \"Settings dialog placement\": [\n"
            "        120,\n"
            "        80,\n"
            "        620,\n"
            "        540\n"
            "    ],\n"
            "    \"fontFamily\": \"Segoe UI\",\n"
            "    \"fontSize\": 10,\n"
            "    \"overrideShortcuts\": false\n"
            "}");
  // One entry means a single write, to the configuration path and no other file.
  EXPECT_EQ(files.replaced, std::vector<std::string>{configPath});
}

// The load merges the file as a JSON merge patch, where a null in an object removes the member at
// any depth: deep.x disappears. Arrays are taken over whole, so the null inside "nested" stays.
TEST_F(ConfigTest, MergeKeepsUnknownMembersAndDropsNulls) {
  const std::string saved = loadAndSave(R"({
  "*ConfigurationFor*": "Quorvel",
  "zeta": {"nested": [1, "two", null], "deep": {"x": null, "y": "Ünïcode ✓"}},
  "gone": null,
  "fontFamily": null
})");
  const json file = json::parse(saved);
  EXPECT_EQ(file["zeta"], json::parse(R"({"nested": [1, "two", null], "deep": {"y": "Ünïcode ✓"}})"));
  EXPECT_FALSE(file.contains("gone"));
  // The default font family is used but not written back, unlike the font size, which the save
  // does write when the file has none.
  EXPECT_FALSE(file.contains("fontFamily"));
  EXPECT_EQ(fontFamilySetting().get(), "Segoe UI");
  EXPECT_NE(saved.find("Ünïcode ✓"), std::string::npos) << "non-ASCII text stays raw UTF-8";
}

TEST_F(ConfigTest, KnownMembersAreTakenOrIgnoredByType) {
  struct Case {
    const char* members;
    int fontSize;
    bool override;
  };
  // Numbers are cut toward zero (11.9 gives 11, -2.7 gives -2), too large ones are held at the end
  // of the int range, and true counts as 1 for an int. The other way round is stricter: the number
  // 1 is no boolean, so overrideShortcuts keeps false.
  const Case cases[] = {
      {R"("fontSize": 11.9)", 11, false},
      {R"("fontSize": -2.7)", -2, false},
      {R"("fontSize": 14, "overrideShortcuts": true)", 14, true},
      {R"("fontSize": true)", 1, false},
      {R"("fontSize": 99999999999)", 2147483647, false},
      // A wrong type costs only that member: the rest of the file still counts.
      {R"("fontSize": "big", "overrideShortcuts": true)", 10, true},
      {R"("fontSize": null, "overrideShortcuts": true)", 10, true},
      {R"("fontSize": 13, "overrideShortcuts": "yes")", 13, false},
      {R"("fontSize": [12], "overrideShortcuts": 1)", 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.members);
    resetConfiguration();
    // loadAndSave looks at this list to see whether a write happened, so an entry of the previous
    // case would hide a missing one.
    files.replaced.clear();
    // The members are pasted in as raw JSON after a comma and before the closing brace, so each
    // entry must be a list without a comma at either end.
    const std::string saved = loadAndSave(std::string("{\"*ConfigurationFor*\": \"Quorvel\", "
                                                      "\"fontFamily\": \"Consolas\", ") +
                                          c.members + "}");
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(fontSizeSetting().get(), c.fontSize);
    EXPECT_EQ(shortcutOverride, c.override);
    EXPECT_EQ(fontFamilySetting().get(), "Consolas");
    const json file = json::parse(saved);
    // The save writes the converted value over the one in the file: 11.9 becomes 11, and "big"
    // becomes the default 10.
    EXPECT_EQ(file["fontSize"], c.fontSize);
    EXPECT_EQ(file["overrideShortcuts"], c.override);
  }
}

TEST_F(ConfigTest, MissingFileGivesDefaultsAndIsCreatedAtShutdown) {
  loadConfiguration(folder);
  EXPECT_FALSE(pluginConfig().existedAtStart);
  EXPECT_EQ(pluginConfig().filePath, configPath);
  // The read was tried once although the file is missing, and no other path was looked at.
  EXPECT_EQ(files.reads, std::vector<std::string>{configPath});
  EXPECT_EQ(fontSizeSetting().get(), 10);
  EXPECT_FALSE(tabSelectedSetting().get());
  EXPECT_FALSE(overrideShortcutsSetting().get());

  tabSelectedSetting().set(true);
  // This is a plain variable, not a setting object, so the save itself has to carry it into the
  // document; the true in the expected bytes shows that it does.
  shortcutOverride = true;
  saveConfiguration();
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(files.bytesOf(configPath).value(),
            "{\n    \"*ConfigurationCompatibleVersion*\": 1,\n    \"*ConfigurationFor*\": \"Quorvel\",\n"
            "    \"*ConfigurationVersion*\": 1,\n    \"QuorvelTabSelected\": true,\n"
            "    \"fontSize\": 10,\n    \"overrideShortcuts\": true\n}");
  EXPECT_EQ(treeSaves, 1);
}

// A failed write must not go on to the tree save, and it leaves exactly one log line, which names
// the path.
TEST_F(ConfigTest, FailedWriteSkipsTreeSaveAndIsLogged) {
  fakes::DebugLines log;
  files.failWrites = true;
  loadConfiguration(folder);
  saveConfiguration();
  EXPECT_EQ(treeSaves, 0);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find(configPath), std::string::npos);
}

TEST_F(ConfigTest, UnusableFolderReadsAndWritesNothing) {
  // The Win32 side does not load when the folder cannot be created; the save must then stay off.
  saveConfiguration();
  EXPECT_TRUE(files.replaced.empty());
  EXPECT_EQ(treeSaves, 0);
}

// Reads each JSON value as three types with the defaults 5, false and "dflt"; getting the default
// back mostly means that the type did not fit. The text "7" is not parsed into a number, and 7 is
// not taken as true. 18446744073709551615, which is 2^64 - 1, and -1e300 end at the limits of int.
TEST(ConfigSetting, ConvertsMembersByTheSettingType) {
  struct Case {
    const char* member;
    int asInt;
    bool asBool;
    const char* asString;
  };
  const Case cases[] = {
      {"7", 7, false, "dflt"},      {"7.99", 7, false, "dflt"},   {"-7.99", -7, false, "dflt"},
      {"true", 1, true, "dflt"},    {"false", 0, false, "dflt"},  {"\"7\"", 5, false, "7"},
      {"null", 5, false, "dflt"},   {"[1]", 5, false, "dflt"},    {"{}", 5, false, "dflt"},
      {"18446744073709551615", 2147483647, false, "dflt"}, {"-1e300", std::numeric_limits<int>::min(), false, "dflt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    json document = json::object();
    document["k"] = json::parse(c.member);
    // The settings get the document's address, so it is declared before them and outlives them.
    ConfigSetting<int> asInt("k", 5, &document);
    ConfigSetting<bool> asBool("k", false, &document);
    ConfigSetting<std::string> asString("k", "dflt", &document);
    EXPECT_EQ(asInt.get(), c.asInt);
    EXPECT_EQ(asBool.get(), c.asBool);
    EXPECT_EQ(asString.get(), c.asString);
  }
}

TEST(ConfigSetting, ReadsOnceAndWritesThrough) {
  json document;  // null, as at load
  ConfigSetting<int> size("fontSize", 10, &document);
  EXPECT_EQ(size.get(), 10);
  // Replaces the value at the address the setting holds. The first get has already fixed 10, so
  // the 20 goes unseen, until set(12) below overwrites it in the document.
  document = json{{"fontSize", 20}};
  EXPECT_EQ(size.get(), 10) << "the member is read only on the first get";

  ConfigSetting<std::string> family("fontFamily", "Segoe UI", &document);
  family.set("Consolas");
  EXPECT_EQ(document["fontFamily"], "Consolas");
  size.set(12);
  EXPECT_EQ(document["fontSize"], 12);

  json empty;
  ConfigSetting<bool> shown("QuorvelTabSelected", false, &empty);
  shown.set(true);
  EXPECT_EQ(empty, json({{"QuorvelTabSelected", true}})) << "a null document becomes an object";

  // A setting without a key keeps its value in memory only: get returns what was set, and the
  // document is not even turned into an object.
  json untouched;
  ConfigSetting<bool> keyless("", false, &untouched);
  keyless.set(true);
  EXPECT_TRUE(keyless.get());
  EXPECT_TRUE(untouched.is_null());
}

}  // namespace
}  // namespace quorvel
