// The folders the editor names for the plugin: any length works, and a folder it does not name
// keeps the plugin's files out of the editor's working folder.
#include <gtest/gtest.h>

#include <string>

#include "panel_test_support.h"

namespace quorvel {
namespace {

using namespace paneltest;

constexpr int panelCommand = 0;

class HostFolderTest : public standin::StandinTest {
 protected:
  std::wstring makeLongFolder(const std::wstring& base) {
    std::wstring folder = settings().makeLongFolder(base);
    EXPECT_FALSE(folder.empty()) << "could not make a long folder: " << GetLastError();
    return folder;
  }
};

TEST_F(HostFolderTest, FoldersLongerThanMaxPathHoldTheConfigurationTheTreeAndTheLanguages) {
  const std::wstring config = makeLongFolder(L"config");
  const std::wstring home = makeLongFolder(L"home");
  ASSERT_GT(config.size(), static_cast<std::size_t>(MAX_PATH));
  settings().writeFile(config + L"\\Quorvel.json", R"({"*ConfigurationFor*": "Quorvel", "fontSize": 12})");
  settings().writeFile(home + L"\\Quorvel\\localization\\english.xml",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Language><Menu>"
                       "<Item id=\"IDM_PLUGIN_TITLE\" text=\"Long Home Tree\"/></Menu></Language>");
  host().setPluginsConfigDirAnswer(config);
  host().setPluginHomeAnswer(home);
  loadPlugin();
  // The configuration's size, not the default 10 (the language file only names the title).
  EXPECT_NE(host().menuItemText(3).find(L"12 px"), std::wstring::npos) << host().menuItemText(3);

  host().runCommand(panelCommand);
  ASSERT_TRUE(host().panelVisible());
  EXPECT_EQ(host().dockCaption(), L"Long Home Tree");
  writePendingSave();
  EXPECT_TRUE(readJson(settings().readFile(config + L"\\Quorvel\\Coffers-storage.json")).is_object());

  host().shutdown();
  const json written = readJson(settings().readFile(config + L"\\Quorvel.json"));
  ASSERT_TRUE(written.is_object());
  EXPECT_EQ(written["QuorvelTabSelected"], true);
  EXPECT_FALSE(settings().exists(settings().configFile()));
}

// The editor's program folder holds its language files. Any length that fits the longest path
// works; when the editor names none (a folder too long for any buffer, or an empty answer) the
// host's file is not looked for at all, and the plugin's texts are its built-in ones.
TEST_F(HostFolderTest, AProgramFolderTheEditorDoesNotNameLeavesTheBuiltInTexts) {
  struct Case {
    const char* name;
    std::wstring folder;  // empty: the stand-in's own, with a language file
    bool named;
  };
  const Case cases[] = {
      {"longer than MAX_PATH", L"", true},
      {"too long for any buffer", std::wstring(40000, L'p'), false},
      {"an empty answer", L"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.named) {
      const std::wstring program = makeLongFolder(L"program");
      ASSERT_GT(program.size(), static_cast<std::size_t>(MAX_PATH));
      settings().writeFile(program + L"\\localization\\turkish.xml",
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NotepadPlus><Native-Langue>"
                           "</Native-Langue></NotepadPlus>");
      host().setProgramFolderAnswer(program);
    } else {
      host().setProgramFolderAnswer(c.folder);
    }
    host().setNativeLanguageFileName("turkish.xml");
    loadPlugin();
    EXPECT_EQ(host().menuItemText(0), L"Quorvel Panelini G\u00F6ster");
    EXPECT_EQ(log().text().find("Failed to load language file"), std::string::npos) << log().text();
    EXPECT_EQ(log().contains(standin::LogCapture::logLine("The editor named no folder for message 4031")),
              !c.named)
        << log().text();
  }
}

// Restores the working folder on every way out of the test.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::wstring& folder) {
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    previous_ = previous;
    CreateDirectoryW(folder.c_str(), nullptr);
    SetCurrentDirectoryW(folder.c_str());
  }
  ~WorkingFolder() { SetCurrentDirectoryW(previous_.c_str()); }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  std::wstring previous_;
};

std::size_t entriesIn(const std::wstring& folder) {
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  std::size_t count = 0;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") ++count;
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return count;
}

TEST_F(HostFolderTest, NoConfigurationFolderIsReportedAndNothingLandsInTheWorkingFolder) {
  const std::wstring work = settings().root() + L"\\work";
  WorkingFolder cwd(work);
  host().setPluginsConfigDirAnswer(L"");
  dialogs().answerMessageBox(IDOK);
  loadPlugin();

  host().runCommand(panelCommand);
  ASSERT_EQ(dialogs().messageBoxes().size(), 1u);
  EXPECT_NE(dialogs().messageBoxes()[0].text.find(L"did not name"), std::wstring::npos);
  EXPECT_EQ(dialogs().messageBoxes()[0].icon, static_cast<UINT>(MB_ICONERROR));
  EXPECT_TRUE(host().dockingRegistrations().empty());
  host().shutdown();

  EXPECT_EQ(entriesIn(work), 0u);
  EXPECT_FALSE(settings().exists(settings().configFile()));
}

}  // namespace
}  // namespace quorvel
