/*
 * Pins down the text of a tree corruption report from the encoders up: base64 and percent
 * encoding, the anonymised tree, the report lines and the links that carry them. The report reads
 * its two trees and orders from shared state, which the fixture fills before its tests and resets
 * afterwards. The compressor is passed in, so the classes here can fix its bytes or make it fail.
 */
#include "diagnostics/report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

// Each byte becomes one UTF-16 unit, which is right for ASCII alone; a UTF-8 sequence would come
// out as several wrong units.
std::u16string widenAscii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The name is what follows the last backslash. Without one, npos + 1 wraps to 0 and the whole path
// becomes the name.
VFile document(std::int32_t order, const std::string& path) {
  VFile file;
  file.order = order;
  file.path = path;
  file.name = path.substr(path.find_last_of('\\') + 1);
  return file;
}

// Returns fixed bytes per call and keeps what it was given.
class RecordingCompressor final : public ReportCompressor {
 public:
  std::vector<std::string> inputs;
  std::vector<std::string> outputs;
  std::string compress(const std::string& bytes) override {
    inputs.push_back(bytes);
    // The input was stored just before, so size() - 1 is the index of this call: the first call
    // gets outputs[0]. A call beyond the prepared outputs makes at() throw.
    return outputs.at(inputs.size() - 1);
  }
};

class FailingCompressor final : public ReportCompressor {
 public:
  // Keeps the pointer and not a copy, so the message must outlive the compressor.
  explicit FailingCompressor(const char* message) : message_(message) {}
  std::string compress(const std::string&) override { throw CompressionError(message_); }

 private:
  const char* message_;
};

TEST(ReportBase64, EncodesTheStandardVectors) {
  // The lengths run through both paddings and none. The last two cases reach the digits + and /:
  // 00 FF FE splits into 0, 15, 63, 62, which is AP/+. Their explicit lengths matter, as the zero
  // byte would otherwise end the string at once.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},
      {"foo", "Zm9v"},    {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\x00\xFF\xFE", 3), "AP/+"},
      {std::string("\xFB\xEF", 2), "++8="},
  };
  for (const auto& [bytes, expected] : cases) EXPECT_EQ(base64Encode(bytes), expected) << bytes;
}

TEST(ReportPercent, KeepsUnreservedAndEscapesEverythingElse) {
  // A lone surrogate has no UTF-8 form, so U+FFFD is expected in its place, with the bytes EF BF
  // BD.
  const std::vector<std::pair<std::u16string, std::u16string>> cases = {
      {u"a b", u"a%20b"},
      {u"A-Z_.~az09", u"A-Z_.~az09"},
      {u"\r\n", u"%0D%0A"},
      {u"#+=&?/:%\"'<>", u"%23%2B%3D%26%3F%2F%3A%25%22%27%3C%3E"},
      {u"\x01\x7F", u"%01%7F"},
      {u"\u00E9", u"%C3%A9"},                // outside ASCII: its UTF-8 bytes
      {u"\U0001F600", u"%F0%9F%98%80"},      // a surrogate pair is one character
      {std::u16string(1, char16_t(0xD800)), u"%EF%BF%BD"},
      {u"", u""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(percentEncode(text), expected);
}

TEST(ReportTree, DisplayTextIsAnonymisedSortedAndUnindented) {
  Coffer root;
  root.order = -1;
  root.name = "root";
  VFile second = document(3, "C:\\Users\\me\\diary.txt");
  second.view = 1;
  second.isActive = true;
  // The list starts out as order 3, then 2, while the expected text has 2 first, so the display
  // must sort.
  root.fileList = {second, document(2, "C:\\\xC3\xBCn\xC3\xAF.txt")};
  Coffer secret;
  secret.order = 0;
  secret.name = "Private";
  secret.path = "C:\\Private";
  secret.isExpanded = true;
  VFile inside = document(1, "C:\\Private\\secret.txt");
  inside.backupFilePath = "C:\\backup\\secret.txt@1";
  inside.isEdited = true;
  secret.fileList = {inside};
  // The lists copy what they are given, so inside and secret must be complete before they are put
  // in.
  root.folderList = {secret};

  // Name, path and backup path each become "xxx " and the node's order, even where the backup path
  // was empty; flags, order, session and view stay readable.
  const std::string expected = R"({
"fileList": [
{
"backupFilePath": "xxx 2",
"isActive": false,
"isEdited": false,
"isReadOnly": false,
"name": "xxx 2",
"order": 2,
"path": "xxx 2",
"session": 0,
"view": 0
},
{
"backupFilePath": "xxx 3",
"isActive": true,
"isEdited": false,
"isReadOnly": false,
"name": "xxx 3",
"order": 3,
"path": "xxx 3",
"session": 0,
"view": 1
}
],
"folderList": [
{
"fileList": [
{
"backupFilePath": "xxx 1",
"isActive": false,
"isEdited": true,
"isReadOnly": false,
"name": "xxx 1",
"order": 1,
"path": "xxx 1",
"session": 0,
"view": 0
}
],
"folderList": [],
"isExpanded": true,
"name": "xxx 0",
"order": 0,
"path": "xxx 0"
}
],
"isExpanded": false,
"name": "xxx -1",
"order": -1,
"path": "xxx -1"
})";
  std::string expectedCrLf;
  // The raw string has bare line feeds, but the display text ends its lines with CR LF.
  for (const char c : expected) {
    if (c == '\n') expectedCrLf += '\r';
    expectedCrLf += c;
  }
  EXPECT_EQ(treeDisplayText(root), expectedCrLf);
  // Index 0 still being the file of order 3 shows that neither the sorting nor the renaming
  // reached the caller's tree.
  EXPECT_EQ(root.fileList[0].name, "diary.txt") << "the tree shown is a copy";
}

class ReportTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Coffer before;
    before.order = -1;
    before.fileList = {document(0, "C:\\a")};
    Coffer after;
    after.order = -1;
    // The trees differ and so do the orders, so a report that swapped old and new would not match.
    setReportState(before, after, 4, 7);
  }
  void TearDown() override { setReportState(Coffer{}, Coffer{}, -1, -1); }

  // The report's JSON is compact, unlike the display text, but anonymised in the same way: C:\a at
  // order 0 appears as "xxx 0".
  static constexpr const char* beforeJson =
      R"({"fileList":[{"backupFilePath":"xxx 0","isActive":false,"isEdited":false,)"
      R"("isReadOnly":false,"name":"xxx 0","order":0,"path":"xxx 0","session":0,"view":0}],)"
      R"("folderList":[],"isExpanded":false,"name":"xxx -1","order":-1,"path":"xxx -1"})";
  static constexpr const char* afterJson =
      R"({"fileList":[],"folderList":[],"isExpanded":false,"name":"xxx -1","order":-1,"path":"xxx -1"})";
};

TEST_F(ReportTextTest, WritesTheFiveLinesWithCompressedTrees) {
  RecordingCompressor compressor;
  // Bytes that are no readable text show that the compressor's output is what gets encoded: 01 02
  // 03 gives AQID and FF gives /w==.
  compressor.outputs = {"\x01\x02\x03", "\xFF"};
  EXPECT_EQ(reportText("1.0.3.0", compressor),
            "Version: 1.0.3.0\r\n\r\nOld Order: 4\r\n\r\nNew Order: 7\r\n\r\n"
            "Old Root: AQID\r\n\r\nNew Root: /w==\r\n\r\n");
  // Stops here on a wrong count, since the next lines index both inputs. The old tree must be
  // compressed first.
  ASSERT_EQ(compressor.inputs.size(), 2u);
  EXPECT_EQ(compressor.inputs[0], beforeJson);
  EXPECT_EQ(compressor.inputs[1], afterJson);
  EXPECT_EQ(reportBeforeTree.fileList[0].path, "C:\\a") << "the report state is left as it was";
}

TEST_F(ReportTextTest, WithoutCompressionCarriesTheJsonItself) {
  // Keeps the fixture's trees and changes just the two orders.
  setReportState(reportBeforeTree, reportAfterTree, -1, -1);  // a report after loading
  UncompressedReport none;
  EXPECT_EQ(reportText("", none), "Version: \r\n\r\nOld Order: -1\r\n\r\nNew Order: -1\r\n\r\n"
                                  "Old Root: " + base64Encode(beforeJson) + "\r\n\r\n"
                                  "New Root: " + base64Encode(afterJson) + "\r\n\r\n");
}

TEST_F(ReportTextTest, CompressionFailuresReachTheCallerWithTheirMessage) {
  for (const char* message : {compressorCreationFailedMessage, compressionFailedMessage}) {
    FailingCompressor failing(message);
    try {
      reportText("1.0.3.0", failing);
      // Reached only when reportText returns without throwing; the loop then still tries the other
      // message.
      ADD_FAILURE() << "no error for " << message;
    } catch (const CompressionError& error) {
      EXPECT_STREQ(error.what(), message);
    }
  }
  // The loop compares the constants with themselves, so their wording is pinned here.
  EXPECT_STREQ(compressorCreationFailedMessage, "Failed to create compressor");
  EXPECT_STREQ(compressionFailedMessage, "Compression failed");
}

TEST(ReportLinks, IssueBodyAndTheTwoLinkForms) {
  const std::u16string body = issueBody(u"Version: 1\r\n\r\n");
  EXPECT_EQ(body, u"### Description\r\nThe tree structure appears corrupted.\r\n\r\n"
                  u"### Compressed Data\r\n```\r\nVersion: 1\r\n\r\n\r\n```");
  // The fixed text before the report takes 17 + 41 + 21 + 5 = 84 units, counting each CR LF as
  // two.
  EXPECT_EQ(body.find(u"Version"), 84u);

  EXPECT_EQ(newIssueLink(u"a b"),
            u"https://github.com/example/quorvel/issues/new?title=Tree%20Corruption%20Report&body=a%20b");
  EXPECT_EQ(emailLink(u"Version: \r\n"),
            u"mailto:reports@example.com?subject=Tree%20Corruption%20Report&body=Version%3A%20%0D%0A");
}

// Whatever the body holds, it cannot add a query member, a fragment or another address.
TEST(ReportLinks, BodiesCannotLeaveTheirQueryValue) {
  // Holds characters that separate or end parts of a link (&, #, ?, =, quotes, angle brackets,
  // line ends) and a ready-made escape.
  const std::u16string hostile =
      widenAscii("x&title=evil#frag?y=1 \"quoted\" <a> 'q'\r\n%41 \\\\host\\share javascript:1");
  const std::vector<std::pair<std::u16string, std::u16string>> links = {
      {newIssueLink(issueBody(hostile)),
       u"https://github.com/example/quorvel/issues/new?title=Tree%20Corruption%20Report&body="},
      {emailLink(hostile), u"mailto:reports@example.com?subject=Tree%20Corruption%20Report&body="},
  };
  for (const auto& [link, fixedPart] : links) {
    // The fixed part must match before it is cut off, so that what remains is the body value
    // alone.
    ASSERT_EQ(link.compare(0, fixedPart.size(), fixedPart), 0);
    const std::u16string value = link.substr(fixedPart.size());
    // A percent sign passes because it starts an escape; a bare &, # or space fails.
    for (char16_t c : value) {
      const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                           (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == u'_' ||
                           c == u'~' || c == u'%';
      EXPECT_TRUE(allowed) << "character " << static_cast<int>(c) << " left unescaped";
    }
  }
}

}  // namespace
}  // namespace quorvel
