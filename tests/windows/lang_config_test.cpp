// The Win32 side of the configuration file: the folder question, the folder creation and the
// message boxes of the load and the shutdown, owned by the host window.
#include <gtest/gtest.h>

#include <windows.h>

#include "lang_fake_host.h"
#include "host/platform.h"
#include "settings/config.h"
#include "settings/win32/startup.h"

namespace quorvel {
namespace {

using langtest::FakeHost;
using langtest::MessageBoxRecorder;
using langtest::TempTree;

// Runs the load and the save of the plugin's settings against a fake host window and a temporary
// folder tree. SetUp tells the host which folder to answer with. A test then writes a file and
// queues button answers where it needs them, loads and saves, and checks the recorded host calls,
// the boxes seen and the bytes on disk. The loaded configuration lives outside the fixture, so
// TearDown has to reset it between tests.
class ConfigOnWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    configFolder = tree.root / L"settings" / L"plugins" / L"Config";
    host.configFolder = configFolder.wstring();
    // Only the parent is made here, so Config itself does not exist yet and the load has to create
    // it. Tests that start with a file get the folder from TempTree::write.
    std::filesystem::create_directories(configFolder.parent_path());
  }
  void TearDown() override {
    resetConfiguration();
    setUserPrompts(nullptr);
    setFinalTreeSave(nullptr);
  }
  std::filesystem::path configFile() const { return configFolder / L"Quorvel.json"; }

  // Loads, lets the session change the file's time stamp when asked, and shuts down.
  void loadAndShutDown(bool editDuringSession) {
    loadPluginConfiguration();
    if (editDuringSession) {
      // The stamp is moved by five seconds instead of the file being rewritten, as a quick rewrite
      // could land on the same stamp. The content stays as it was, so the changed time alone has
      // to raise the question.
      const auto stamp = std::filesystem::last_write_time(configFile());
      std::filesystem::last_write_time(configFile(), stamp + std::chrono::seconds(5));
    }
    // The real tree save needs a panel; this test watches only the configuration file.
    setFinalTreeSave(nullptr);
    savePluginConfiguration();
  }

  // Members are destroyed in reverse order: the message box hook goes first, then the host window,
  // and the folder tree last.
  TempTree tree{L"quorvel-lang-config"};
  FakeHost host;
  MessageBoxRecorder boxes;
  std::filesystem::path configFolder;
};

TEST_F(ConfigOnWindows, AsksTheHostForItsFolderAndCreatesIt) {
  loadPluginConfiguration();
  ASSERT_GE(host.calls.size(), 2u);
  EXPECT_EQ(host.calls[0].message, static_cast<UINT>(npp::NPPM_GETPLUGINSCONFIGDIR));
  EXPECT_EQ(host.calls[0].wParam, 0u);
  EXPECT_EQ(host.calls[0].lParam, 0);
  EXPECT_EQ(host.calls[1].message, static_cast<UINT>(npp::NPPM_GETPLUGINSCONFIGDIR));
  // The extra 1 is room for the terminator. FakeHost answers 0 and copies nothing when the length
  // is not below wParam, so a 40-character folder needs 41.
  EXPECT_EQ(host.calls[1].wParam, host.configFolder.size() + 1);
  EXPECT_TRUE(std::filesystem::is_directory(configFolder));
  EXPECT_EQ(pluginConfig().filePath, (configFolder / L"Quorvel.json").u8string());
  savePluginConfiguration();
  EXPECT_TRUE(boxes.seen.empty());
  EXPECT_NE(TempTree::read(configFile()).find("\"*ConfigurationFor*\": \"Quorvel\""), std::string::npos);
}

TEST_F(ConfigOnWindows, FolderThatCannotBeCreatedMeansNoFileAtAll) {
  // Two parent levels are absent here, not just Config. The load must leave them uncreated, and
  // the save must then stay silent instead of reporting an error.
  host.configFolder = (tree.root / L"missing" / L"plugins" / L"Config").wstring();
  loadPluginConfiguration();
  savePluginConfiguration();
  EXPECT_FALSE(std::filesystem::exists(host.configFolder));
  EXPECT_TRUE(boxes.seen.empty());
}

TEST_F(ConfigOnWindows, RefusedFileWarnsAndShutdownAsksWithYesAsDefault) {
  tree.write(configFile(), "{\"*ConfigurationFor*\": \"Other\"}");
  // Answers are used up in the order the boxes appear: OK for the warning at load, No for the
  // question at shutdown.
  boxes.answers = {IDOK, IDNO};
  loadAndShutDown(false);

  ASSERT_EQ(boxes.seen.size(), 2u);
  const langtest::MessageBoxSeen& warning = boxes.seen[0];
  EXPECT_EQ(warning.text,
            L"A configuration file was found, but it does not appear to be for this plugin and will be ignored.");
  EXPECT_EQ(warning.caption, L"Quorvel");
  EXPECT_EQ(warning.owner, host.window);
  EXPECT_TRUE(warning.hasOk);
  EXPECT_FALSE(warning.hasYesNo);
  EXPECT_TRUE(warning.warningIcon);

  const langtest::MessageBoxSeen& question = boxes.seen[1];
  // A find from position 0 that returns 0 checks only the beginning of the text.
  EXPECT_EQ(question.text.rfind(L"A configuration file found at startup was ignored", 0), 0u);
  EXPECT_EQ(question.caption, L"Quorvel");
  EXPECT_EQ(question.owner, host.window);
  EXPECT_TRUE(question.hasYesNo);
  EXPECT_EQ(question.defaultButton, IDYES);
  EXPECT_TRUE(question.warningIcon);
  EXPECT_EQ(TempTree::read(configFile()), "{\"*ConfigurationFor*\": \"Other\"}") << "No keeps the old file";
}

TEST_F(ConfigOnWindows, FileEditedDuringTheSessionAsksWithNoAsDefault) {
  tree.write(configFile(), "{\"*ConfigurationFor*\": \"Quorvel\", \"fontSize\": 14}");
  boxes.answers = {IDYES};
  loadAndShutDown(true);

  ASSERT_EQ(boxes.seen.size(), 1u);
  EXPECT_EQ(boxes.seen[0].text,
            L"It looks like the configuration file for this plugin was edited during this session.\n\n"
            L"Do you want to save the current configuration settings? (If Yes, the edited file will be "
            L"overwritten.)");
  EXPECT_TRUE(boxes.seen[0].hasYesNo);
  // Enter alone keeps the edited file, while for a refused file the default is Yes.
  EXPECT_EQ(boxes.seen[0].defaultButton, IDNO);
  EXPECT_EQ(boxes.seen[0].owner, host.window);
  EXPECT_NE(TempTree::read(configFile()).find("\"fontSize\": 14"), std::string::npos);
  // The version key is not in the file written above, so finding it proves that the file was
  // rewritten.
  EXPECT_NE(TempTree::read(configFile()).find("\"*ConfigurationVersion*\": 1"), std::string::npos)
      << "Yes writes the file";
}

TEST_F(ConfigOnWindows, UnchangedFileIsSavedWithoutAQuestion) {
  tree.write(configFile(), "{\"*ConfigurationFor*\": \"Quorvel\", \"extra\": [1, 2]}");
  loadAndShutDown(false);
  EXPECT_TRUE(boxes.seen.empty());
  const std::string saved = TempTree::read(configFile());
  // A key the plugin does not know survives the round trip, and the new indentation shows that the
  // file was really written again.
  EXPECT_NE(saved.find("\"extra\": [\n        1,\n        2\n    ]"), std::string::npos) << saved;
  std::vector<std::wstring> left;
  for (const auto& entry : std::filesystem::directory_iterator(configFolder)) {
    left.push_back(entry.path().filename().wstring());
  }
  EXPECT_EQ(left, std::vector<std::wstring>{L"Quorvel.json"}) << "no temporary file stays behind";
}

}  // namespace
}  // namespace quorvel
