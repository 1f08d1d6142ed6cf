// The Win32 side of the language texts: the built-in resources, the host's answers that choose
// the files, key names, the editor's code page and the localised command table.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "host/win32/text.h"

#include "lang/win32/command_labels.h"
#include "lang/win32/languages_win.h"
#include "lang_fake_host.h"
#include "resources/resource_ids.h"

namespace quorvel {
namespace {

using langtest::DebugLines;
using langtest::FakeHost;
using langtest::TempTree;

// Checks how language texts are found, converted and put into the command table, with a fake host
// answering the folder and language questions. The fixture lays out a small editor installation in
// a temporary tree. Tests set the host's language name, call loadLanguages and then read the
// resulting texts, since a new name takes effect only with the next load. Key names and the
// editor's code page need no such tree and are tested without the fixture.
class LanguagesOnWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    host.pluginHome = (tree.root / L"npp" / L"plugins").wstring();
    host.programFolder = (tree.root / L"npp").wstring();
    // The depth matters: the user's shortcuts.xml is found in the settings folder, two levels
    // above Config.
    host.configFolder = (tree.root / L"settings" / L"plugins" / L"Config").wstring();
    std::filesystem::create_directories(host.configFolder);
  }
  // The plugin's own language files lie below the plugin home. The editor's files, which name its
  // own commands, lie in the localization folder directly below the program folder.
  std::filesystem::path pluginLanguageFile(const wchar_t* name) const {
    return tree.root / L"npp" / L"plugins" / L"Quorvel" / L"localization" / name;
  }

  TempTree tree{L"quorvel-lang-text"};
  FakeHost host;
};

TEST_F(LanguagesOnWindows, BuiltInResourcesLoadFromTheModule) {
  const Localizer english = localizerFromResource(IDR_LANGUAGE_ENGLISH);
  const Localizer turkish = localizerFromResource(IDR_LANGUAGE_TURKISH);
  EXPECT_EQ(english.wideText("IDM_SHOW_QUORVEL_PANEL"), L"Show Quorvel Panel");
  EXPECT_EQ(english.wideText("IDC_ABOUT_DESCRIPTION").substr(0, 2), L"A ");
  EXPECT_EQ(turkish.wideText("IDM_SHOW_QUORVEL_PANEL"), L"Quorvel Panelini G\u00F6ster");
  EXPECT_EQ(turkish.wideText("IDM_FILE_DELETE"), L"Geri D\u00F6n\u00FC\u015F\u00FCm Kutusuna Ta\u015F\u0131");
  EXPECT_EQ(turkish.wideText("no such id"), L"");

  DebugLines log;
  // A resource number that does not exist gives a Localizer with empty texts and one log line, not
  // an exception.
  const Localizer missing = localizerFromResource(399);
  EXPECT_EQ(missing.text("IDM_SETTINGS"), "");
  EXPECT_EQ(log.lines, std::vector<std::string>{"***** COFFER LOG ***** : Failed to load language resource: [399]\n"});
}

TEST_F(LanguagesOnWindows, HostLanguageNameChoosesTheTexts) {
  struct Case {
    const char* nativeName;
    const wchar_t* pluginFile;  // written with the title "Eigene" when not null
    const wchar_t* title;
    const wchar_t* panelEntry;
  };
  // An empty name counts as english.xml, and the Turkish name matches whatever its case. A
  // language without texts of its own falls back to English. Once a plugin file exists it is used
  // alone, so an entry missing from it stays empty and is not filled in from English.
  const Case cases[] = {
      {"", nullptr, L"Quorvel", L"Show Quorvel Panel"},
      {"Turkish.XML", nullptr, L"Quorvel", L"Quorvel Panelini G\u00F6ster"},
      {"german.xml", nullptr, L"Quorvel", L"Show Quorvel Panel"},
      {"german.xml", L"german.xml", L"Eigene", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nativeName);
    if (c.pluginFile != nullptr) {
      // The cases share one tree, so the german.xml case with a file has to come after the one
      // that needs it absent.
      tree.write(pluginLanguageFile(c.pluginFile),
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Language><Menu><Item id=\"IDM_PLUGIN_TITLE\" "
                 "text=\"Eigene\"/></Menu></Language>");
    }
    host.nativeLanguageName = c.nativeName;
    // Clearing in each round leaves only the last case's calls, and the checks after the loop rely
    // on that.
    host.calls.clear();
    DebugLines log;
    loadLanguages();
    EXPECT_EQ(pluginLanguage().wideText("IDM_PLUGIN_TITLE"), c.title);
    EXPECT_EQ(pluginLanguage().wideText("IDM_SHOW_QUORVEL_PANEL"), c.panelEntry);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines[0], std::string("***** COFFER LOG ***** : Native Lang file name: [") +
                                (*c.nativeName ? c.nativeName : "english.xml") + "]\n");
  }
  // The order and form of the host questions of one reload.
  ASSERT_GE(host.calls.size(), 7u);
  const auto& calls = host.calls;
  EXPECT_EQ(calls[0].message, static_cast<UINT>(npp::NPPM_GETPLUGINHOMEPATH));
  EXPECT_EQ(calls[0].wParam, 0u);
  EXPECT_EQ(calls[1].wParam, host.pluginHome.size() + 1);
  EXPECT_EQ(calls[2].message, static_cast<UINT>(npp::NPPM_GETNATIVELANGFILENAME));
  EXPECT_EQ(calls[2].lParam, 0);
  // The name has 10 characters, so the second question offers 11.
  EXPECT_EQ(calls[3].wParam, std::strlen("german.xml") + 1);
  // The program folder tells no length: one buffer with room for the longest path there is.
  EXPECT_EQ(calls[4].message, static_cast<UINT>(npp::NPPM_GETNPPDIRECTORY));
  EXPECT_EQ(calls[4].wParam, 32768u);
  // The folders are asked for at any length: the length first, then a buffer that holds it.
  EXPECT_EQ(calls[5].message, static_cast<UINT>(npp::NPPM_GETPLUGINSCONFIGDIR));
  EXPECT_EQ(calls[5].lParam, 0);
  EXPECT_EQ(calls[6].message, static_cast<UINT>(npp::NPPM_GETPLUGINSCONFIGDIR));
  EXPECT_EQ(calls[6].wParam, host.configFolder.size() + 1);
}

TEST_F(LanguagesOnWindows, HostCommandNamesAndUserShortcuts) {
  tree.write(tree.root / L"npp" / L"localization" / L"german.xml",
             "<NotepadPlus><Native-Langue><Menu><Main><Commands>"
             "<Item id=\"44095\" name=\"N&#228;chster Tab\"/></Commands></Main></Menu></Native-Langue></NotepadPlus>");
  tree.write(tree.root / L"settings" / L"shortcuts.xml",
             "<NotepadPlus><InternalCommands>"
             "<Shortcut name=\"\" id=\"44095\" Ctrl=\"yes\" Alt=\"no\" Shift=\"yes\" Key=\"34\"/>"
             "</InternalCommands></NotepadPlus>");
  host.nativeLanguageName = "german.xml";
  DebugLines log;
  loadLanguages();
  // The literal is split because the c that follows would otherwise be read as another hex digit
  // of the escape.
  EXPECT_EQ(hostLanguage().commandText("44095"), "N\xC3\xA4" "chster Tab");
  // Key 34 is VK_NEXT, and the modifier marked "no" is left out. The key's name depends on the
  // keyboard layout, so the expected text asks keyName instead of spelling it out.
  EXPECT_EQ(userShortcuts().commandText("44095"), "Ctrl+Shift+" + toUtf8(keyName(VK_NEXT)));
  const std::string loaded = "***** COFFER LOG ***** : Loaded user shortcuts from [" +
                             (tree.root / L"settings" / L"shortcuts.xml").u8string() + "]\n";
  EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), loaded), log.lines.end());
}

TEST(KeyName, NamesTheDedicatedKeysNotTheirKeypadTwins) {
  // The ten keys that share their scan code with a key of the numeric keypad.
  for (const UINT key : {VK_PRIOR, VK_NEXT, VK_END, VK_HOME, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN,
                         VK_INSERT, VK_DELETE}) {
    SCOPED_TRACE(key);
    const std::wstring name = keyName(key);
    EXPECT_NE(name, L"Unknown");
    const UINT scanCode = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
    wchar_t keypad[64] = {};
    // The scan code goes into bits 16 and up with the extended-key flag, bit 24, left clear.
    // Windows then names the keypad key, which is the name keyName must not return.
    GetKeyNameTextW(static_cast<LONG>(scanCode << 16), keypad, 64);
    EXPECT_NE(name, keypad) << "named as its keypad twin";
  }
  EXPECT_EQ(keyName(0x41), L"A");
  EXPECT_EQ(keyName(0), L"Unknown");
}

// A direct function whose answers the test sets.
struct ScriptedView {
  // The answers are static because the link takes a plain function pointer, which cannot carry an
  // object.
  static inline std::intptr_t codePage = 65001;
  static inline int status = 0;
  static std::intptr_t call(std::intptr_t, unsigned int message, std::uintptr_t, std::intptr_t, int* out) {
    *out = status;
    return message == npp::SCI_GETCODEPAGE ? codePage : 0;
  }
};

TEST(EditorCodePage, ConvertsThroughTheViewsCodePage) {
  // The link belongs to the shared hostContext, so the test sets it explicitly at the start and
  // clears it again at the end.
  hostContext.link.setFunction(nullptr);
  try {
    toEditorCodePage(L"x");
    ADD_FAILURE() << "no direct function must throw";
  } catch (const Scintilla::Failure& failure) {
    // Status 1 is reported although no view was called, as there is no function that could have
    // set one.
    EXPECT_EQ(failure.status(), 1);
  }

  hostContext.link.setFunction(&ScriptedView::call);
  struct Case {
    std::intptr_t codePage;
    int status;
    const char* expected;  // null: throws with the status
  };
  // The two special letters take two bytes each in UTF-8 (C3 BC and C3 9F) but one each in code
  // page 1252 (FC and DF). Scintilla's statuses from 1000 up are warnings, so 1000 still yields
  // the text while 999, just below, throws.
  const Case cases[] = {
      {65001, 0, "Gr\xC3\xBC\xC3\x9F" "e"},
      {1252, 0, "Gr\xFC\xDF" "e"},
      {1252, 1000, "Gr\xFC\xDF" "e"},
      {65001, 2, nullptr},
      {65001, 999, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    ScriptedView::codePage = c.codePage;
    ScriptedView::status = c.status;
    if (c.expected != nullptr) {
      EXPECT_EQ(toEditorCodePage(L"Gr\u00FC\u00DFe"), c.expected);
    } else {
      try {
        toEditorCodePage(L"Gr\u00FC\u00DFe");
        ADD_FAILURE() << "an error status must throw";
      } catch (const Scintilla::Failure& failure) {
        EXPECT_EQ(failure.status(), c.status);
      }
    }
  }
  hostContext.link.setFunction(nullptr);
}

TEST_F(LanguagesOnWindows, LabelsTheCommandTable) {
  npp::FuncItem table[6] = {};
  host.nativeLanguageName = "english.xml";
  loadLanguages();
  labelCommandTable(table, 6, 12, false);
  const wchar_t* expected[6] = {L"Show Quorvel Panel", L"Settings...", L"Override ShortCuts",
                                L"Increase Plugin Font Size: 12 px", L"Decrease Plugin Font Size: 12 px",
                                L"Help/About..."};
  for (int i = 0; i < 6; ++i) EXPECT_STREQ(table[i]._itemName, expected[i]) << i;
  EXPECT_FALSE(table[2]._init2Check);

  host.nativeLanguageName = "turkish.xml";
  loadLanguages();
  // The same table is labelled again in place, so the Turkish texts must fully replace the English
  // ones and the check mark must follow the new flag.
  labelCommandTable(table, 6, 10, true);
  EXPECT_STREQ(table[1]._itemName, L"Ayarlar...");
  EXPECT_STREQ(table[3]._itemName, L"Eklenti Yaz\u0131 Tipi Boyutunu Art\u0131r: 10 px");
  EXPECT_TRUE(table[2]._init2Check);

  // Labels longer than the host's field keep their first 63 characters.
  const std::string seventy(70, 'x');
  tree.write(pluginLanguageFile(L"long.xml"),
             "<Language><Menu><Item id=\"IDM_SETTINGS\" text=\"" + seventy + "\"/><Item id=\"IDM_FONT_INCREASE\" text=\"" +
                 std::string(60, 'y') + "\"/></Menu></Language>");
  host.nativeLanguageName = "long.xml";
  loadLanguages();
  labelCommandTable(table, 6, 10, false);
  EXPECT_EQ(std::wstring(table[1]._itemName), std::wstring(63, L'x'));
  // The size is appended directly to the text: 60 letters and "10 px" make 65 characters, and the
  // cut at 63 leaves "10 " with its space.
  EXPECT_EQ(std::wstring(table[3]._itemName), std::wstring(60, L'y') + L"10 ");
  // This entry held a Turkish label from the call before, so it has to be cleared and not merely
  // skipped.
  EXPECT_STREQ(table[0]._itemName, L"") << "a missing text leaves the entry empty";
}

}  // namespace
}  // namespace quorvel
