#include "sync/session.h"

#include "fake_file_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

// The cut is made at the first "\plugins\Config" and drops everything after it:
// "D:\portable\plugins\Config\x\plugins\Config" keeps only "D:\portable". Without a match the
// whole folder is kept. The separator is added in both cases, so an empty folder gives
// "\session.xml".
TEST(SessionPath, CutsAtPluginsConfigOrAppendsToTheFolder) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C:\\Users\\u\\AppData\\Roaming\\Editor\\plugins\\Config",
       "C:\\Users\\u\\AppData\\Roaming\\Editor\\session.xml"},
      {"D:\\portable\\plugins\\Config\\x\\plugins\\Config", "D:\\portable\\session.xml"},
      {"\\plugins\\Config", "\\session.xml"},
      {"D:\\settings", "D:\\settings\\session.xml"},
      {"D:\\npp\\plugins\\config", "D:\\npp\\plugins\\config\\session.xml"},  // case counts
      {"", "\\session.xml"},
  };
  for (const auto& [folder, expected] : cases) {
    EXPECT_EQ(sessionFilePath(folder), expected) << folder;
  }
}

// A reference that cannot be decoded stays in the text as it was, except for a number above
// U+10FFFF, which disappears. 1114112 is 0x110000, one past the last code point, so "a&#1114112;b"
// becomes "ab". In "&foo &amp; bar" the first ampersand claims everything up to the next
// semicolon, "&foo &amp;", as one unknown name, so the inner reference is not decoded either.
TEST(SessionEntities, DecodesReferencesAndCopiesTheRestThrough) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Tom &amp; Jerry", "Tom & Jerry"},
      {"caf&#233;", "caf\xC3\xA9"},
      {"caf&#xE9;|&#Xe9;", "caf\xC3\xA9|\xC3\xA9"},
      {"&lt;&gt;&quot;&apos;", "<>\"'"},
      {"&#65;&#x10FFFF;", "A\xF4\x8F\xBF\xBF"},
      {"&#x1F600;", "\xF0\x9F\x98\x80"},
      {"a&#1114112;b", "ab"},                       // above U+10FFFF writes nothing
      {"&#xD800;", "\xEF\xBF\xBD"},                 // a lone surrogate is no character
      {"&#;", "&#;"},                               // no digit
      {"&#x;", "&#x;"},
      {"&#65 x;", "&#65 x;"},                       // no semicolon right after the digits
      {"&#65", "&#65"},
      {"&unknown;", "&unknown;"},
      {"&AMP;", "&AMP;"},                           // names are case-sensitive
      {"&foo &amp; bar", "&foo &amp; bar"},         // copied through the next semicolon
      {"a & b", "a & b"},                           // no semicolon follows
      {"&amp", "&amp"},
      {"", ""},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(decodeEntities(text), expected) << text;
  }
}

// The search begins at from, and the value found must end before end. In <a x="1"/><b x="2"/> the
// first x is at index 3, so a search from 4 finds only the second one. The first value's closing
// quote is at index 7, so an end of 8 still includes it.
TEST(SessionAttribute, FindsTheFirstQuotedValueAfterThePosition) {
  struct Case {
    std::string text;
    std::string name;
    std::size_t from;
    std::size_t end;
    std::string expected;
  };
  // As end, npos sets no limit short of the end of the text.
  const std::size_t all = std::string_view::npos;
  const std::vector<Case> cases = {
      {"<a x=\"1\" y=\"2\"/>", "y", 0, all, "2"},
      {"<a x=\"1\"/><b x=\"2\"/>", "x", 4, all, "2"},       // the first after from wins
      {"<a x=\"1\"/><b x=\"2\"/>", "x", 0, 8, "1"},
      {"<a/><b x=\"2\"/>", "x", 0, 4, ""},                  // not beyond end
      {"<a x=\"&lt;1&gt;\"/>", "x", 0, all, "<1>"},
      {"<a x=\"open", "x", 0, all, ""},                     // no closing quote
      {"<a x=\"", "x", 0, all, ""},                         // quote is the last character
      {"<a x = \"1\"/>", "x", 0, all, ""},                  // no white space around "="
      {"<a x='1'/>", "x", 0, all, ""},                      // no single quotes
      {"<a wax=\"3\"/>", "x", 0, all, "3"},                 // a plain substring match
      {"<a x=\"\"/>", "x", 0, all, ""},
      {"<a x=\"1\"/>", "x", 100, all, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(getAttribute(c.text, c.name, c.from, c.end), c.expected) << c.text << " " << c.name;
  }
}

// Leading white space and one sign are accepted, then digits up to the first other character:
// "42abc" is 42, and " 0x10" is 0 because reading stops at the x. Without a digit directly after
// the sign, or outside the 32-bit range, the fallback is returned.
TEST(SessionValues, ConvertIntegersAndBooleans) {
  // The smallest value is written as a subtraction because 2147483648 itself does not fit a 32-bit
  // int.
  const std::vector<std::pair<std::string, std::int32_t>> integers = {
      {"12", 12}, {"  -7", -7}, {"\t+3", 3}, {"42abc", 42}, {" 0x10", 0},
      {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
      {"", 99}, {"abc", 99}, {"-", 99}, {"- 1", 99}, {"2147483648", 99},
      {"-2147483649", 99}, {"99999999999999999999", 99},
  };
  for (const auto& [text, expected] : integers) {
    // 99 is the expected value of no readable text in the table, so a 99 can only be the fallback.
    EXPECT_EQ(sessionInteger(text, 99), expected) << text;
  }
  // Booleans are compared as whole strings, with case and without trimming: " yes" is false
  // although integers skip leading white space.
  for (const char* yes : {"yes", "true", "1"}) EXPECT_TRUE(sessionBoolean(yes)) << yes;
  for (const char* no : {"Yes", "TRUE", "0", "no", "", " yes", "1 "}) {
    EXPECT_FALSE(sessionBoolean(no)) << no;
  }
}

// The rows below fill this by position. Three flags stand side by side in the order active,
// edited, read-only, so swapping them here would still compile and change what each row means.
struct Expected {
  std::int32_t order;
  std::string name;
  std::string path;
  std::int32_t view;
  bool isActive;
  bool isEdited;
  bool isReadOnly;
  std::string backupFilePath;
};

// The size check must be an ASSERT, since the loop indexes both vectors by the expected size. It
// returns from this helper only, so a caller that loops over cases goes on to the next one.
void expectEntries(const std::vector<VFile>& actual, const std::vector<Expected>& expected,
                   const std::string& label) {
  ASSERT_EQ(actual.size(), expected.size()) << label;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const VFile& a = actual[i];
    const Expected& e = expected[i];
    const std::string where = label + ", entry " + std::to_string(i);
    EXPECT_EQ(a.order, e.order) << where;
    EXPECT_EQ(a.name, e.name) << where;
    EXPECT_EQ(a.path, e.path) << where;
    EXPECT_EQ(a.view, e.view) << where;
    EXPECT_EQ(a.isActive, e.isActive) << where;
    EXPECT_EQ(a.isEdited, e.isEdited) << where;
    EXPECT_EQ(a.isReadOnly, e.isReadOnly) << where;
    EXPECT_EQ(a.backupFilePath, e.backupFilePath) << where;
    // These two are the same for every entry and therefore have no column in Expected.
    EXPECT_EQ(a.session, 0) << where;
    EXPECT_EQ(a.bufferId, 0u) << where;
  }
}

class SessionFileTest : public ::testing::Test {
 protected:
  static constexpr const char* configDir = "C:\\npp\\plugins\\Config";
  // This has to be the path that sessionFilePath derives from configDir, by cutting at
  // "\plugins\Config"; otherwise the reader would find no file and each result would be empty.
  static constexpr const char* sessionPath = "C:\\npp\\session.xml";

  void SetUp() override { setFileSystem(&files_); }
  // The installed pointer refers to a member of the fixture, so it has to be withdrawn before the
  // fixture is destroyed.
  void TearDown() override { setFileSystem(nullptr); }

  // Each call replaces the previous session text but leaves the registered path states alone, so
  // one test can register its files once and read many texts.
  std::vector<VFile> read(const std::string& xml) {
    files_.contents[sessionPath] = xml;
    return readSessionFiles(configDir);
  }
  // Despite the name, the state can also be missing or unknown. A path that was never registered
  // counts as not existing.
  void exists(const std::string& path, PathState state = PathState::present) {
    files_.states[path] = state;
  }

  FakeFileSystem files_;
};

TEST_F(SessionFileTest, ReadsTheDocumentsOfBothViews) {
  // Existence is tested on the decoded path, so the files are registered with "&" and "é" and not
  // with the references the XML holds.
  exists("C:\\d\\Tom & Jerry.txt");
  exists("C:\\d\\caf\xC3\xA9.txt");
  exists("C:\\d\\b.txt");
  exists("\\\\server\\share\\c.txt");
  // As the editor writes it: a declaration, marks and folds inside File elements, and the
  // file browser after the views.
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
      "<NotepadPlus>\n"
      "    <Session activeView=\"0\">\n"
      "        <mainView activeIndex=\"1\">\n"
      "            <File firstVisibleLine=\"0\" lang=\"None (Normal Text)\" "
      "filename=\"C:\\d\\Tom &amp; Jerry.txt\" userReadOnly=\"no\" backupFilePath=\"\">\n"
      "                <Mark line=\"3\" />\n"
      "            </File>\n"
      "            <File lang=\"None\" filename=\"C:\\d\\caf&#233;.txt\" userReadOnly=\"yes\" />\n"
      "            <File filename=\"new 1\" backupFilePath=\"C:\\bk\\new 1@2024-01-01_101010\" />\n"
      "        </mainView>\n"
      "        <subView activeIndex=\"0\">\n"
      "            <File filename=\"C:\\d\\b.txt\" />\n"
      "            <File filename=\"\\\\server\\share\\c.txt\" userReadOnly=\"true\" />\n"
      "        </subView>\n"
      "    </Session>\n"
      "    <FileBrowser latestSelectedItem=\"\" />\n"
      "</NotepadPlus>\n";
  // The order runs on across the views: three records in the first view make the second one start
  // at 3. Only the record at index 1 of the first view is active, since activeView is 0 and the
  // second view's own activeIndex is then ignored. "new 1" is no registered file; its backup path
  // keeps it in the list and marks it as edited.
  expectEntries(read(xml),
                {{0, "Tom & Jerry.txt", "C:\\d\\Tom & Jerry.txt", 0, false, false, false, ""},
                 {1, "caf\xC3\xA9.txt", "C:\\d\\caf\xC3\xA9.txt", 0, true, false, true, ""},
                 {2, "new 1", "new 1", 0, false, true, false, "C:\\bk\\new 1@2024-01-01_101010"},
                 {3, "b.txt", "C:\\d\\b.txt", 1, false, false, false, ""},
                 {4, "c.txt", "\\\\server\\share\\c.txt", 1, false, false, true, ""}},
                "both views");
}

// The active index counts within its own view, while order counts over both views.
TEST_F(SessionFileTest, NumbersAndActivatesByRecordPosition) {
  struct Case {
    const char* label;
    std::string xml;
    std::vector<Expected> expected;
  };
  // In the second case "C:\gone" takes number 0 and is then dropped, the empty filename takes
  // none, and a and b get 1 and 2, so activeIndex 2 means b. The second view's missing file takes
  // 3, which leaves 4 for c. A view that cannot be read uses up no numbers: without the main
  // view's end tag, b starts at 0. An activeIndex beyond the last record, such as 5, activates
  // nothing, and a missing one reads as 0.
  const std::vector<Case> cases = {
      {"activeView 1 activates only the second view's record",
       "<Session activeView=\"1\"><mainView activeIndex=\"0\">"
       "<File filename=\"C:\\a\"/><File filename=\"C:\\b\"/></mainView>"
       "<subView activeIndex=\"1\"><File filename=\"C:\\c\"/><File filename=\"C:\\e\"/></subView></Session>",
       {{0, "a", "C:\\a", 0, false, false, false, ""},
        {1, "b", "C:\\b", 0, false, false, false, ""},
        {2, "c", "C:\\c", 1, false, false, false, ""},
        {3, "e", "C:\\e", 1, true, false, false, ""}}},
      {"records whose file is gone still count; empty filenames do not",
       "<Session activeView=\"0\"><mainView activeIndex=\"2\">"
       "<File filename=\"C:\\gone\"/><File filename=\"\"/><File filename=\"C:\\a\"/>"
       "<File filename=\"C:\\b\"/></mainView>"
       "<subView activeIndex=\"0\"><File filename=\"C:\\gone\"/><File filename=\"C:\\c\"/></subView></Session>",
       {{1, "a", "C:\\a", 0, false, false, false, ""},
        {2, "b", "C:\\b", 0, true, false, false, ""},
        {4, "c", "C:\\c", 1, false, false, false, ""}}},
      {"a self-closing second view has no documents",
       "<Session activeView=\"0\"><mainView activeIndex=\"0\">"
       "<File filename=\"C:\\a\"/><File filename=\"C:\\b\"/></mainView><subView activeIndex=\"0\" /></Session>",
       {{0, "a", "C:\\a", 0, true, false, false, ""}, {1, "b", "C:\\b", 0, false, false, false, ""}}},
      {"a main view without end tag has no documents; the second view still reads",
       "<Session activeView=\"1\"><mainView activeIndex=\"0\"><File filename=\"C:\\a\"/>"
       "<subView activeIndex=\"0\"><File filename=\"C:\\b\"/></subView></Session>",
       {{0, "b", "C:\\b", 1, true, false, false, ""}}},
      {"unreadable numbers read as 0",
       "<Session activeView=\"main\"><mainView activeIndex=\"x\"><File filename=\"C:\\a\"/></mainView></Session>",
       {{0, "a", "C:\\a", 0, true, false, false, ""}}},
      {"a backup keeps a document whose file does not exist",
       "<Session activeView=\"0\"><mainView activeIndex=\"5\">"
       "<File filename=\"C:\\gone\\x.txt\" backupFilePath=\"C:\\bk\\x.txt@1\"/>"
       "<File filename=\"new 2\" backupFilePath=\"C:\\bk\\new 2@1\"/></mainView></Session>",
       {{0, "x.txt", "C:\\gone\\x.txt", 0, false, true, false, "C:\\bk\\x.txt@1"},
        {1, "new 2", "new 2", 0, false, true, false, "C:\\bk\\new 2@1"}}},
      {"attributes are never borrowed from a later element",
       "<Session><mainView><File filename=\"C:\\a\" /><File filename=\"C:\\b\" "
       "backupFilePath=\"C:\\bk\\b@1\" userReadOnly=\"yes\" /></mainView></Session>",
       {{0, "a", "C:\\a", 0, true, false, false, ""},
        {1, "b", "C:\\b", 0, false, true, true, "C:\\bk\\b@1"}}},
  };
  // "C:\gone" and the "new" names are left unregistered on purpose: the cases need them to be
  // absent.
  exists("C:\\a");
  exists("C:\\b");
  exists("C:\\c");
  exists("C:\\e");
  for (const Case& c : cases) expectEntries(read(c.xml), c.expected, c.label);
}

// Damage costs only the documents it touches: what was read before the fault is kept, and the
// other view is still scanned.
TEST_F(SessionFileTest, SurvivesMalformedAndForeignFiles) {
  exists("C:\\a");
  exists("C:\\b");
  struct Case {
    const char* label;
    std::string xml;
    std::vector<Expected> expected;
  };
  // In the second case the read-only flag and the backup belong to b. a must come back with
  // neither, and b is not returned because the scan ended at the broken record. The truncated file
  // yields nothing although its first record is complete, because the view has no end tag.
  const std::vector<Case> cases = {
      {"a File without \"/>\" ends the view's scan",
       "<Session><mainView activeIndex=\"0\"><File filename=\"C:\\a\"></mainView>"
       "<subView><File filename=\"C:\\b\"></subView></Session>",
       {{0, "a", "C:\\a", 0, true, false, false, ""}, {1, "b", "C:\\b", 1, false, false, false, ""}}},
      {"an unterminated File takes nothing from the element after it",
       "<Session><mainView><File filename=\"C:\\a\" <File filename=\"C:\\b\" userReadOnly=\"yes\" "
       "backupFilePath=\"C:\\bk\"/></mainView></Session>",
       {{0, "a", "C:\\a", 0, true, false, false, ""}}},
      {"a value without closing quote reads as empty",
       "<Session><mainView><File filename=\"C:\\a/></mainView></Session>", {}},
      {"a truncated file",
       "<Session activeView=\"0\"><mainView activeIndex=\"0\"><File filename=\"C:\\a\"/><Fi", {}},
      {"not a session file", "<NotepadPlus><FileBrowser/></NotepadPlus>", {}},
      {"seven bytes", "<Sessio", {}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) expectEntries(read(c.xml), c.expected, c.label);

  // A session file that does not exist differs from the empty one above, but both give an empty
  // list.
  files_.contents.clear();
  EXPECT_TRUE(readSessionFiles(configDir).empty()) << "no session file";
}

// The editor has the document open, so it keeps its entry even when its file has gone from the
// disk, and the disk is not asked about it; a closed document is looked for and dropped when
// its file is gone.
TEST_F(SessionFileTest, ADocumentTheEditorHasOpenIsKeptWithoutAskingTheDisk) {
  exists("C:\\d\\closed here.txt");
  exists("C:\\d\\open here.txt");
  const OpenPaths open = {"C:\\d\\open gone.txt", "C:\\d\\open here.txt", "C:\\d\\not in the session.txt"};
  files_.contents[sessionPath] =
      "<Session activeView=\"0\"><mainView activeIndex=\"0\">"
      "<File filename=\"C:\\d\\open gone.txt\" userReadOnly=\"yes\"/>"
      "<File filename=\"C:\\d\\closed gone.txt\"/><File filename=\"C:\\d\\closed here.txt\"/></mainView>"
      "<subView activeIndex=\"0\"><File filename=\"C:\\d\\open here.txt\"/></subView></Session>";
  expectEntries(readSessionFiles(configDir, open),
                {{0, "open gone.txt", "C:\\d\\open gone.txt", 0, true, false, true, ""},
                 {2, "closed here.txt", "C:\\d\\closed here.txt", 0, false, false, false, ""},
                 {3, "open here.txt", "C:\\d\\open here.txt", 1, false, false, false, ""}},
                "open documents");
  EXPECT_EQ(files_.askedStates,
            (std::vector<std::string>{"C:\\d\\closed gone.txt", "C:\\d\\closed here.txt"}));

  // Without open documents (the panel restored before the editor has opened any) every saved
  // document is looked for.
  files_.askedStates.clear();
  expectEntries(readSessionFiles(configDir),
                {{2, "closed here.txt", "C:\\d\\closed here.txt", 0, false, false, false, ""},
                 {3, "open here.txt", "C:\\d\\open here.txt", 1, false, false, false, ""}},
                "nothing open");
  EXPECT_EQ(files_.askedStates, (std::vector<std::string>{"C:\\d\\open gone.txt", "C:\\d\\closed gone.txt",
                                                      "C:\\d\\closed here.txt", "C:\\d\\open here.txt"}));
}

// Only a definite "missing" removes a record. The unknown path stays, and the dropped one before
// it still counts, so the kept document has order 1 and matches activeIndex 1.
TEST_F(SessionFileTest, KeepsADocumentWhoseExistenceCannotBeTested) {
  exists("\\\\offline\\share\\a.txt", PathState::unknown);
  exists("C:\\gone.txt", PathState::missing);
  expectEntries(read("<Session><mainView activeIndex=\"1\"><File filename=\"C:\\gone.txt\"/>"
                     "<File filename=\"\\\\offline\\share\\a.txt\"/></mainView></Session>"),
                {{1, "a.txt", "\\\\offline\\share\\a.txt", 0, true, false, false, ""}}, "unknown");
}

}  // namespace
}  // namespace quorvel
