/*
 * Checks how XML turns into menu, label and dialog texts and into the host's command names and
 * shortcuts, and how a reload decides which files to read. The parsing tests feed inline documents
 * through one helper; the others put files into a memory file system that replaces the
 * process-wide one while it lives. The reload tests add a fake host whose answers name the folders
 * and the language, then compare the resulting texts, the paths read and the lines logged. The
 * memory files and the log capture must therefore exist before the call under test, and the
 * expected read lists fix the order of reads as well as their number.
 */
#include "lang/localizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lang/language_paths.h"
#include "lang/languages.h"
#include "memory_files.h"
#include "resources/resource_ids.h"

namespace quorvel {
namespace {

using fakes::DebugLines;
using fakes::MemoryFiles;

// The key namer is handed over for good and is used when shortcuts are read. A document that fails
// to parse is reported with its XML, yet the localizer is still returned, so the caller's own
// checks run too.
Localizer fromText(const std::string& xml, KeyNamer keyNamer = {}) {
  Localizer localizer(std::move(keyNamer));
  EXPECT_TRUE(localizer.addDocument(xml.data(), xml.size())) << xml;
  return localizer;
}

// Gives fixed names, so expected shortcut texts don't depend on a keyboard layout: 34 becomes
// "Page Down" and 65 becomes "Key65".
std::string fakeKeyName(std::uint32_t key) {
  if (key == 34) return "Page Down";
  return "Key" + std::to_string(key);
}

TEST(Localizer, ReadsMenuLabelsAndDialogs) {
  // The literal needs its own delimiter because texts such as "Close (menu)" contain a parenthesis
  // followed by a quote, which would end a plain raw string. The XML declaration directly follows
  // the opening, as nothing may come before it.
  const Localizer texts = fromText(R"xml(<?xml version="1.0" encoding="UTF-8"?>
<!-- the root's name does not matter -->
<Anything id="xx">
  <Menu>
    <Item id="IDM_SETTINGS" text="Settings..."/>
    <Item id="ID_CLOSE" text="Close (menu)"/>
    <Item id="NO_TEXT"/>
    <Item text="no id"/>
    <Other id="OTHER" text="ignored"/>
    <Item id="TWICE" text="first"/>
    <Item id="TWICE" text="second"/>
  </Menu>
  <Menu><Item id="SECOND_MENU" text="not read"/></Menu>
  <Labels>
    <Item id="ID_CLOSE" text="Close (label)"/>
    <Item id="SPACES" text="  a&#9;b  &amp; &lt;c&gt; &#x41;&#8212; "/>
  </Labels>
  <Dialogs>
    <Dialog id="d" title="T">
      <Text id="v">Version {0}</Text>
      <Text id="commented"><!-- note -->after the comment</Text>
      <Text id="element"><b>bold</b>tail</Text>
      <Text id="empty"></Text>
      <Text>no id</Text>
    </Dialog>
    <Dialog title="no id"><Text id="x">lost</Text></Dialog>
    <Dialog id="untitled"><Text id="w">  padded  </Text></Dialog>
  </Dialogs>
</Anything>)xml");
  struct Case {
    const char* id;
    const char* text;
  };
  // A later entry replaces an earlier one, both within a section ("TWICE") and from Menu to Labels
  // ("ID_CLOSE"). Only Item elements of the first Menu count. Spaces are kept and character
  // references decoded: &#9; is a tab and &#8212; an em dash. A dialog text may follow a comment
  // but not an element, so "d.commented" has text and "d.element" has none. A dialog without an id
  // loses its texts, here looked up as both ".x" and "x". Keys are case-sensitive.
  const Case cases[] = {
      {"IDM_SETTINGS", "Settings..."},
      {"ID_CLOSE", "Close (label)"},
      {"NO_TEXT", ""},
      {"OTHER", ""},
      {"TWICE", "second"},
      {"SECOND_MENU", ""},
      {"SPACES", "  a\tb  & <c> A\xE2\x80\x94 "},
      {"d.title", "T"},
      {"d.v", "Version {0}"},
      {"d.commented", "after the comment"},
      {"d.element", ""},
      {"d.empty", ""},
      {".x", ""},
      {"x", ""},
      {"untitled.title", ""},
      {"untitled.w", "  padded  "},
      {"idm_settings", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(texts.text(c.id), c.text) << c.id;
  // Plugin texts and host command texts are looked up apart, so a menu id yields nothing as a
  // command.
  EXPECT_EQ(texts.commandText("IDM_SETTINGS"), "");
}

TEST(Localizer, LineEndsInAttributesBecomeLineFeeds) {
  // The first item holds real line breaks inside the attribute, the second holds them as character
  // references. The parser turns a real CR LF into one line feed but leaves references alone,
  // which is why the second result keeps its carriage return.
  const Localizer texts = fromText(
      "<L>\r\n<Labels>\r\n<Item id=\"A\" text=\"one\r\ntwo\r\n\r\n\tthree\"/>\r\n"
      "<Item id=\"B\" text=\"x&#10;y&#13;&#10;z\"/>\r\n</Labels>\r\n</L>\r\n");
  EXPECT_EQ(texts.text("A"), "one\ntwo\n\n\tthree");
  EXPECT_EQ(texts.text("B"), "x\ny\r\nz") << "written line ends are kept as written";
}

TEST(Localizer, ReadsHostCommandNamesThroughTheWholeChain) {
  // Names are read from Native-Langue, Menu, Main, Commands in that nesting; the item under
  // Entries has the same id and must not be picked up.
  const Localizer host = fromText(R"(<NotepadPlus><Native-Langue name="Deutsch"><Menu><Main>
    <Entries><Item id="44095" name="not a command"/></Entries>
    <Commands>
      <Item id="44095" name="&amp;Nächster Tab"/>
      <Item id="44096" name="old"/><Item id="44096" name="Vorheriger Tab"/>
      <Item id="44097"/>
    </Commands></Main></Menu></Native-Langue></NotepadPlus>)");
  // The entity is decoded and the ampersand stays in the text; this lookup doesn't strip it.
  EXPECT_EQ(host.commandText("44095"), "&Nächster Tab");
  EXPECT_EQ(host.commandText("44096"), "Vorheriger Tab");
  EXPECT_EQ(host.commandText("44097"), "");
  // The reverse of the separation checked for menu texts: a command id gives nothing as a plugin
  // text.
  EXPECT_EQ(host.text("44095"), "");

  // Commands sits directly under Menu here, without Main between them, so nothing is read although
  // the item itself is complete.
  const Localizer broken = fromText(
      R"(<N><Native-Langue><Menu><Commands><Item id="1" name="skipped a level"/></Commands></Menu></Native-Langue></N>)");
  EXPECT_EQ(broken.commandText("1"), "");
}

TEST(Localizer, BuildsShortcutTexts) {
  struct Case {
    const char* shortcuts;
    const char* id;
    const char* text;
  };
  // Modifiers come out as Ctrl, Alt, Shift, and only the exact value "yes" turns one on. A missing
  // Key counts as 0. Reading the number allows leading space and a plus sign and stops at the
  // first other character, so " +34 and more" is 34. The value must fit a signed 32-bit integer
  // and is then passed on unsigned: -1 becomes 4294967295, while 2147483648 drops its element. Two
  // shortcuts with one id are joined without a separator. A shortcut without an id is not stored
  // under the empty id.
  const Case cases[] = {
      {R"(<Shortcut id="44095" Ctrl="yes" Alt="no" Shift="yes" Key="34"/>)", "44095", "Ctrl+Shift+Page Down"},
      {R"(<Shortcut id="1" Ctrl="yes" Alt="yes" Shift="yes" Key="65"/>)", "1", "Ctrl+Alt+Shift+Key65"},
      {R"(<Shortcut id="1" Ctrl="Yes" Alt="1" Shift="YES" Key="65"/>)", "1", "Key65"},
      {R"(<Shortcut id="1" Ctrl="yes"/>)", "1", "Ctrl+Key0"},
      {R"(<Shortcut id="1" Key=" +34 and more"/>)", "1", "Page Down"},
      {R"(<Shortcut id="1" Key="-1"/>)", "1", "Key4294967295"},
      {R"(<Shortcut id="1" Key="2147483647"/>)", "1", "Key2147483647"},
      {R"(<Shortcut id="1" Key="65"/><Shortcut id="1" Ctrl="yes" Key="34"/>)", "1", "Key65Ctrl+Page Down"},
      {R"(<Shortcut Ctrl="yes" Key="65"/>)", "", ""},
      // A key we cannot read drops only its own element.
      {R"(<Shortcut id="1" Key="abc"/><Shortcut id="1" Key="66"/>)", "1", "Key66"},
      {R"(<Shortcut id="1" Ctrl="yes" Key=""/><Shortcut id="2" Key="66"/>)", "1", ""},
      {R"(<Shortcut id="1" Key="2147483648"/><Shortcut id="1" Key="67"/>)", "1", "Key67"},
      {R"(<Shortcut id="1" Key="-2147483649"/><Shortcut id="1" Key="67"/>)", "1", "Key67"},
      {R"(<Shortcut id="1" Key="99999999999999999999"/><Shortcut id="1" Key="67"/>)", "1", "Key67"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shortcuts);
    // A fresh localizer for each row, since shortcuts with the same id would otherwise pile up
    // from row to row.
    const Localizer shortcuts = fromText(
        std::string("<NotepadPlus><InternalCommands>") + c.shortcuts + "</InternalCommands></NotepadPlus>",
        fakeKeyName);
    EXPECT_EQ(shortcuts.commandText(c.id), c.text);
  }
  // With no key namer given, the key part falls back to "Unknown" and the modifiers are still
  // written.
  const Localizer withoutNames =
      fromText(R"(<N><InternalCommands><Shortcut id="5" Alt="yes" Key="34"/></InternalCommands></N>)");
  EXPECT_EQ(withoutNames.commandText("5"), "Alt+Unknown");
}

TEST(Localizer, FailedFileLeavesItEmptyAndSaysSoTwice) {
  MemoryFiles files;
  // The item is complete but the root element is never closed. The whole document is refused, so
  // "A" must not be found either.
  files.put("C:\\p\\broken.xml", "<Language><Menu><Item id=\"A\" text=\"a\"/></Menu>");
  for (const std::string path : {"C:\\p\\broken.xml", "C:\\p\\missing.xml"}) {
    SCOPED_TRACE(path);
    // Created inside the loop, so each pass sees just the lines of its own load.
    DebugLines log;
    ::testing::internal::CaptureStderr();
    const Localizer texts = Localizer::fromFile(path);
    const std::string errorStream = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(texts.text("A"), "");
    // Comparing the whole vector also proves that one line was written, not several. The debugger
    // line has a prefix and brackets; the one on the error stream below has neither.
    EXPECT_EQ(log.lines, std::vector<std::string>{"***** COFFER LOG ***** : Failed to load language file: [" + path + "]\n"});
    EXPECT_EQ(errorStream, "Failed to load language file: " + path + "\n");
  }
}

TEST(Localizer, FailedResourceLeavesItEmptyAndSaysSoTwice) {
  const std::string good = "<L><Menu><Item id=\"A\" text=\"a\"/></Menu></L>";
  const std::string bad = "<L><Menu>";
  struct Case {
    const char* name;
    const char* data;
    std::size_t size;
  };
  // The size decides what is read, not the end of the buffer. "empty" points at good XML with a
  // length of 0, and "cut short" leaves out the last three characters, so the closing tag is
  // reduced to its "<" although the rest still lies in memory behind it.
  const Case cases[] = {
      {"not found", nullptr, 0},
      {"empty", good.data(), 0},
      {"malformed", bad.data(), bad.size()},
      {"cut short", good.data(), good.size() - 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DebugLines log;
    ::testing::internal::CaptureStderr();
    // The id takes no part in reading here; the bytes come from the row, and the id shows up in
    // the two messages as 302.
    const Localizer texts = Localizer::fromResource(IDR_LANGUAGE_TURKISH, c.data, c.size);
    const std::string errorStream = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(texts.text("A"), "");
    EXPECT_EQ(log.lines, std::vector<std::string>{"***** COFFER LOG ***** : Failed to load language resource: [302]\n"});
    EXPECT_EQ(errorStream, "Failed to load language resource: 302\n");
  }
  DebugLines log;
  // The counterpart to the failures: the same good text at full length loads and logs nothing.
  EXPECT_EQ(Localizer::fromResource(IDR_LANGUAGE_ENGLISH, good.data(), good.size()).text("A"), "a");
  EXPECT_TRUE(log.lines.empty());
}

TEST(Localizer, AddFileAddsAndReplacesWithoutClearing) {
  MemoryFiles files;
  files.put("a.xml", R"(<L><Menu><Item id="A" text="a1"/><Item id="B" text="b1"/></Menu>
    <InternalCommands><Shortcut id="7" Key="65"/></InternalCommands></L>)");
  files.put("b.xml", R"(<L><Menu><Item id="B" text="b2"/></Menu>
    <InternalCommands><Shortcut id="7" Ctrl="yes" Key="66"/></InternalCommands></L>)");
  // The key namer given here is kept for later additions: addFile takes none, yet the second
  // file's key still comes out as "Key66".
  Localizer texts = Localizer::fromFile("a.xml", fakeKeyName);
  EXPECT_TRUE(texts.addFile("b.xml"));
  EXPECT_EQ(texts.text("A"), "a1");
  EXPECT_EQ(texts.text("B"), "b2");
  // Texts and shortcuts are merged differently. "B" was replaced by the second file, while the
  // shortcut was appended to the first one, giving "Key65" followed by "Ctrl+Key66".
  EXPECT_EQ(texts.commandText("7"), "Key65Ctrl+Key66");
  ::testing::internal::CaptureStderr();
  DebugLines log;
  // The error stream is captured around this call to keep the expected message out of the test
  // output.
  EXPECT_FALSE(texts.addFile("missing.xml"));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(texts.text("A"), "a1") << "a failed addition keeps what was there";
}

TEST(LanguagePaths, ParentPathFollowsWindowsRules) {
  struct Case {
    const char* path;
    const char* parent;
  };
  // A trailing separator counts as a level of its own, so removing it is the whole step. Repeated
  // separators go together, and forward slashes work like backslashes. A drive root, a bare drive
  // and a bare server name are their own parents, which means repeated calls stop there. The
  // parent of a share keeps its last backslash, and a lone name has an empty parent.
  const Case cases[] = {
      {"C:\\A\\B\\plugins\\config", "C:\\A\\B\\plugins"},
      {"C:\\A\\B\\plugins\\config\\", "C:\\A\\B\\plugins\\config"},
      {"C:\\A\\B\\\\config", "C:\\A\\B"},
      {"C:/A/B", "C:/A"},
      {"C:\\A", "C:\\"},
      {"C:\\", "C:\\"},
      {"C:", "C:"},
      {"\\\\server\\share\\x", "\\\\server\\share"},
      {"\\\\server\\share", "\\\\server\\"},
      {"\\\\server", "\\\\server"},
      {"\\A", "\\"},
      {"relative\\x", "relative"},
      {"x", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(parentPath(c.path), c.parent) << c.path;
}

TEST(LanguagePaths, UserShortcutsLieTwoFoldersAboveTheConfigFolder) {
  // Two steps up: from the config folder to plugins, then to C:\A\B, where the file name is added.
  EXPECT_EQ(userShortcutsPath("C:\\A\\B\\plugins\\config"), "C:\\A\\B\\shortcuts.xml");
  // The trailing backslash uses up the first step, so the result lies one folder lower than in the
  // line above.
  EXPECT_EQ(userShortcutsPath("C:\\A\\B\\plugins\\config\\"), "C:\\A\\B\\plugins\\shortcuts.xml");
  // The first step already reaches the drive root and the second stays there. The root ends in a
  // backslash, and no second one is added.
  EXPECT_EQ(userShortcutsPath("C:\\config"), "C:\\shortcuts.xml");
}

// A host that answers from fields and records which questions it was asked.
class FakeHost final : public LanguageHost {
 public:
  std::string pluginHomeFolder() override { return ask("home", home); }
  std::string nativeLanguageFileName() override { return ask("name", nativeName); }
  std::string programFolder() override { return ask("program", program); }
  std::string pluginConfigFolder() override { return ask("config", config); }
  // Answers with a real localizer whose title contains the resource id, so a test can tell from
  // the title alone which built-in language was taken. The request is noted next to the folder
  // questions.
  Localizer builtInLanguage(int resourceId) override {
    asked.push_back("resource " + std::to_string(resourceId));
    const std::string xml = "<L><Menu><Item id=\"IDM_PLUGIN_TITLE\" text=\"built-in " +
                            std::to_string(resourceId) + "\"/></Menu></L>";
    return Localizer::fromResource(resourceId, xml.data(), xml.size());
  }

  std::string nativeName;
  std::string program = "C:\\npp";
  std::string home = "C:\\npp\\plugins";
  std::string config = "C:\\Users\\u\\npp\\plugins\\Config";
  // Holds the questions in the order they came, so tests can check which were asked and also which
  // were not.
  std::vector<std::string> asked;

 private:
  // Notes the question first and then hands back a copy of the field, which stays as the test set
  // it.
  std::string ask(const char* what, std::string answer) {
    asked.push_back(what);
    return answer;
  }
};

TEST(LoadLanguages, ChoosesFilesByTheHostLanguageName) {
  const std::string localization = "C:\\npp\\plugins\\Quorvel\\localization\\";
  struct Case {
    const char* nativeName;
    const char* pluginFile;  // a plugin file present under this name, or null
    std::vector<std::string> asked;
    std::string hostPath;
    std::string pluginPath;
    const char* title;
  };
  // An empty name counts as english.xml. Case is ignored when choosing the built-in language, but
  // the paths keep the spelling given, as in "Turkish.XML". An absolute name is used as it is: the
  // program folder isn't asked for, and the plugin path takes just the file name. If the plugin
  // file exists, no built-in resource is requested, not even for Turkish.
  const Case cases[] = {
      {"", nullptr, {"home", "name", "program", "config", "resource 301"},
       "C:\\npp\\localization\\english.xml", localization + "english.xml", "built-in 301"},
      {"Turkish.XML", nullptr, {"home", "name", "program", "config", "resource 302"},
       "C:\\npp\\localization\\Turkish.XML", localization + "Turkish.XML", "built-in 302"},
      {"german.xml", nullptr, {"home", "name", "program", "config", "resource 301"},
       "C:\\npp\\localization\\german.xml", localization + "german.xml", "built-in 301"},
      {"D:\\lang\\german.xml", nullptr, {"home", "name", "config", "resource 301"},
       "D:\\lang\\german.xml", localization + "german.xml", "built-in 301"},
      {"D:/lang/turkish.xml", nullptr, {"home", "name", "config", "resource 302"},
       "D:/lang/turkish.xml", localization + "turkish.xml", "built-in 302"},
      {"german.xml", "german.xml", {"home", "name", "program", "config"},
       "C:\\npp\\localization\\german.xml", localization + "german.xml", "Deutsch"},
      {"turkish.xml", "turkish.xml", {"home", "name", "program", "config"},
       "C:\\npp\\localization\\turkish.xml", localization + "turkish.xml", "Deutsch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nativeName);
    MemoryFiles files;
    if (c.pluginFile != nullptr) {
      files.put(localization + c.pluginFile, R"(<L><Menu><Item id="IDM_PLUGIN_TITLE" text="Deutsch"/></Menu></L>)");
    }
    // The host's own file is present in each row, so its command name must arrive whichever source
    // the plugin texts come from.
    files.put(c.hostPath, R"(<N><Native-Langue><Menu><Main><Commands><Item id="44095" name="Next"/></Commands></Main></Menu></Native-Langue></N>)");
    FakeHost host;
    host.nativeName = c.nativeName;
    Languages languages;
    // Starts capturing just before the reload, so its first line can be checked by position below.
    DebugLines log;
    reloadLanguages(host, fakeKeyName, languages);

    EXPECT_EQ(host.asked, c.asked);
    EXPECT_EQ(languages.plugin.text("IDM_PLUGIN_TITLE"), c.title);
    EXPECT_EQ(languages.host.commandText("44095"), "Next");
    // The plugin path appears only when the file exists, so its presence has to be tested without
    // reading it. The absent shortcuts file must not appear either. The host file is read first.
    const std::vector<std::string> expectedReads = c.pluginFile != nullptr
                                                       ? std::vector<std::string>{c.hostPath, c.pluginPath}
                                                       : std::vector<std::string>{c.hostPath};
    EXPECT_EQ(files.reads, expectedReads);
    ASSERT_FALSE(log.lines.empty());
    // The log shows the name after the default has been applied, so an empty answer appears as
    // "english.xml".
    const std::string shownName = *c.nativeName != '\0' ? c.nativeName : "english.xml";
    EXPECT_EQ(log.lines[0], "***** COFFER LOG ***** : Native Lang file name: [" + shownName + "]\n");
  }
}

TEST(LoadLanguages, BrokenPluginFileLeavesEveryTextEmpty) {
  MemoryFiles files;
  const std::string pluginPath = "C:\\npp\\plugins\\Quorvel\\localization\\english.xml";
  files.put(pluginPath, "<L><Menu><Item id=\"IDM_PLUGIN_TITLE\" text=\"x\"/>");
  FakeHost host;
  Languages languages;
  // Texts from an earlier load are put in first, so that the reload has something to replace.
  const std::string previous = "<L><Menu><Item id=\"A\" text=\"old\"/></Menu></L>";
  languages.plugin = Localizer::fromResource(301, previous.data(), previous.size());
  ASSERT_EQ(languages.plugin.text("A"), "old");
  DebugLines log;
  ::testing::internal::CaptureStderr();
  reloadLanguages(host, fakeKeyName, languages);
  const std::string errorStream = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(languages.plugin.text("IDM_PLUGIN_TITLE"), "");
  EXPECT_EQ(languages.plugin.text("A"), "") << "the previous texts are replaced, not kept";
  // A plugin file that exists but can't be parsed doesn't lead to the built-in language; the texts
  // stay empty.
  EXPECT_EQ(std::count(host.asked.begin(), host.asked.end(), "resource 301"), 0);
  // Searches the lines instead of comparing them all, because the reload logs other lines as well.
  EXPECT_NE(std::find(log.lines.begin(), log.lines.end(),
                      "***** COFFER LOG ***** : Failed to load language file: [" + pluginPath + "]\n"),
            log.lines.end());
  EXPECT_NE(errorStream.find("Failed to load language file: " + pluginPath + "\n"), std::string::npos);
}

TEST(LoadLanguages, ReadsUserShortcutsWhenTheFileExists) {
  // Two folders above the configuration folder the fake host names by default.
  const std::string shortcutsPath = "C:\\Users\\u\\npp\\shortcuts.xml";
  const std::string loadedLine = "***** COFFER LOG ***** : Loaded user shortcuts from [" + shortcutsPath + "]\n";
  const std::string failedLine = "***** COFFER LOG ***** : Failed to load language file: [" + shortcutsPath + "]\n";
  struct Case {
    const char* name;
    const char* file;  // null: no file
    const char* text;
    std::vector<std::string> lines;
  };
  // An expected empty text also shows that the shortcut set before the reload is gone. When the
  // file is missing, no line may mention its path.
  const Case cases[] = {
      {"present", R"(<N><InternalCommands><Shortcut id="44095" Ctrl="yes" Key="34"/></InternalCommands></N>)",
       "Ctrl+Page Down", {loadedLine}},
      {"malformed", "<N><InternalCommands>", "", {failedLine, loadedLine}},
      {"missing", nullptr, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFiles files;
    if (c.file != nullptr) files.put(shortcutsPath, c.file);
    FakeHost host;
    // An absolute name, so the host file is found there and the fake's program folder plays no
    // part. It has no commands and is there to be read without an error.
    host.nativeName = "D:\\host.xml";
    files.put("D:\\host.xml", "<N/>");
    Languages languages;
    // An old shortcut under the same id. If the reload added to it instead of replacing it, its
    // text would still show in front of the new one.
    languages.shortcuts = fromText(R"(<N><InternalCommands><Shortcut id="44095" Key="1"/></InternalCommands></N>)");
    DebugLines log;
    ::testing::internal::CaptureStderr();
    reloadLanguages(host, fakeKeyName, languages);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(languages.shortcuts.commandText("44095"), c.text);
    std::vector<std::string> shortcutLines;
    // Keeps just the lines that name the shortcuts file, since the reload also logs the language
    // name.
    for (const std::string& line : log.lines) {
      if (line.find(shortcutsPath) != std::string::npos) shortcutLines.push_back(line);
    }
    EXPECT_EQ(shortcutLines, c.lines);
  }
}

// A host that names no folder (an empty answer) must not send the reload looking for the host's
// or the plugin's language file or the user's shortcuts relative to the editor's working folder
// or the current drive's root.
TEST(LoadLanguages, FolderTheHostDoesNotNameIsLeftOut) {
  struct Case {
    const char* name;
    const char* program;
    const char* home;
    const char* config;
    std::vector<std::string> reads;
    const char* title;
    const char* commandName;  // the host's name of command 44095
  };
  const std::string hostPath = "C:\\npp\\localization\\german.xml";
  const std::string pluginPath = "C:\\npp\\plugins\\Quorvel\\localization\\german.xml";
  const std::string shortcutsPath = "C:\\Users\\u\\npp\\shortcuts.xml";
  // Each empty folder removes its own file from the reads and leaves the others alone. Without a
  // program folder the host's command name is empty; without a plugin home the built-in language
  // 301 is used. The reads are listed in the order host, shortcuts, plugin.
  const Case cases[] = {
      {"all named", "C:\\npp", "C:\\npp\\plugins", "C:\\Users\\u\\npp\\plugins\\Config",
       {hostPath, shortcutsPath, pluginPath}, "Deutsch", "Weiter"},
      {"no plugin home", "C:\\npp", "", "C:\\Users\\u\\npp\\plugins\\Config",
       {hostPath, shortcutsPath}, "built-in 301", "Weiter"},
      {"no configuration folder", "C:\\npp", "C:\\npp\\plugins", "", {hostPath, pluginPath},
       "Deutsch", "Weiter"},
      {"no program folder", "", "C:\\npp\\plugins", "C:\\Users\\u\\npp\\plugins\\Config",
       {shortcutsPath, pluginPath}, "Deutsch", ""},
      {"no program folder, no plugin home", "", "", "C:\\Users\\u\\npp\\plugins\\Config",
       {shortcutsPath}, "built-in 301", ""},
      {"none", "", "", "", {}, "built-in 301", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFiles files;
    files.put(hostPath, R"(<N><Native-Langue><Menu><Main><Commands><Item id="44095" name="Weiter"/></Commands></Main></Menu></Native-Langue></N>)");
    files.put(pluginPath, R"(<L><Menu><Item id="IDM_PLUGIN_TITLE" text="Deutsch"/></Menu></L>)");
    files.put(shortcutsPath, "<N/>");
    // Files a relative path would find in the working folder or below the current drive's root.
    files.put("shortcuts.xml", "<N/>");
    // This is the path that comes out when the plugin's subfolder is added to an empty home
    // folder.
    files.put("\\Quorvel\\localization\\german.xml", "<L/>");
    // Gives the command a different name, so that reading this file would show in the text as well
    // as in the list of reads.
    files.put("\\localization\\german.xml", R"(<N><Native-Langue><Menu><Main><Commands><Item id="44095" name="Planted"/></Commands></Main></Menu></Native-Langue></N>)");
    FakeHost host;
    host.nativeName = "german.xml";
    host.program = c.program;
    host.home = c.home;
    host.config = c.config;
    Languages languages;
    DebugLines log;
    ::testing::internal::CaptureStderr();
    reloadLanguages(host, fakeKeyName, languages);
    const std::string errorStream = ::testing::internal::GetCapturedStderr();
    // Exact equality is what proves the decoys were left alone: a read of any of them would add an
    // entry.
    EXPECT_EQ(files.reads, c.reads);
    EXPECT_EQ(languages.plugin.text("IDM_PLUGIN_TITLE"), c.title);
    EXPECT_EQ(languages.host.commandText("44095"), c.commandName);
    // A file that was never looked for is no failure to report.
    EXPECT_EQ(errorStream.find("Failed to load"), std::string::npos) << errorStream;
  }
}

TEST(LanguagePaths, TurkishIsChosenAfterAsciiLowerCasing) {
  struct Case {
    const char* name;
    int resource;
  };
  // After lower-casing, the whole name must match: a trailing space is enough to get English, as
  // is any other name or an empty one.
  const Case cases[] = {
      {"turkish.xml", IDR_LANGUAGE_TURKISH}, {"TURKISH.XML", IDR_LANGUAGE_TURKISH},
      {"Turkish.Xml", IDR_LANGUAGE_TURKISH}, {"turkish.xml ", IDR_LANGUAGE_ENGLISH},
      {"turkce.xml", IDR_LANGUAGE_ENGLISH},  {"english.xml", IDR_LANGUAGE_ENGLISH},
      {"", IDR_LANGUAGE_ENGLISH},
  };
  for (const Case& c : cases) EXPECT_EQ(builtInLanguageResource(c.name), c.resource) << c.name;
}

}  // namespace
}  // namespace quorvel
