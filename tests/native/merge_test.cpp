#include "sync/merge.h"

#include "fake_file_system.h"
#include "host/log.h"
#include "model/integrity.h"
#include "sync/session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

VFile entry(std::int32_t order, const std::string& path, std::int32_t view = 0,
            const std::string& backup = "") {
  VFile file;
  file.order = order;
  file.path = path;
  const std::size_t slash = path.find_last_of('\\');
  file.name = slash == std::string::npos ? path : path.substr(slash + 1);
  file.view = view;
  file.backupFilePath = backup;
  return file;
}

Coffer folder(std::int32_t order, const std::string& name, std::vector<VFile> files,
              std::vector<Coffer> folders = {}) {
  Coffer coffer;
  coffer.order = order;
  coffer.name = name;
  coffer.fileList = std::move(files);
  coffer.folderList = std::move(folders);
  return coffer;
}

// "name@order" for each node in order; a second-view file gets "/1", a folder its contents in
// braces.
std::string outline(Coffer& coffer) {
  std::string text;
  for (VBase* node : childrenSorted(coffer)) {
    if (!text.empty()) text += ' ';
    text += node->name + "@" + std::to_string(node->order);
    if (auto* sub = dynamic_cast<Coffer*>(node)) {
      text += "{" + outline(*sub) + "}";
    } else if (static_cast<VFile*>(node)->view == 1) {
      text += "/1";
    }
  }
  return text;
}

class MergeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setDebugOutputSink([this](const std::string& line) { log_ += line; });
    vData.rootCoffer = Coffer{};
    vData.rootCoffer.order = -1;  // as the panel sets it before the merge
  }
  void TearDown() override {
    setDebugOutputSink(nullptr);
    setFileSystem(nullptr);
    vData.rootCoffer = Coffer{};
  }

  void store(std::vector<VFile> files, std::vector<Coffer> folders = {}) {
    vData.rootCoffer.fileList = std::move(files);
    vData.rootCoffer.folderList = std::move(folders);
  }
  std::string merged(std::vector<VFile>& session) {
    reconcileWithSession(session);
    return outline(vData.rootCoffer);
  }
  bool treeIsBroken() {
    sortTree(vData.rootCoffer);
    return checkRootCofferJSON();
  }

  FakeFileSystem files_;
  std::string log_;
};

TEST_F(MergeTest, EmptySessionRemovesEveryFileAndKeepsTheFolders) {
  store({entry(0, "C:\\a.txt"), entry(5, "new 1")},
        {folder(1, "F", {entry(2, "C:\\b.txt")}, {folder(3, "G", {entry(4, "C:\\c.txt", 1)})}),
         folder(6, "H", {})});
  std::vector<VFile> session;
  EXPECT_EQ(merged(session), "F@0{G@1{}} H@2{}");
  EXPECT_FALSE(treeIsBroken()) << log_;
}

TEST_F(MergeTest, UntitledEntriesFollowTheSessionByNameOrGo) {
  store({entry(0, "new 1"), entry(1, "new 2"), entry(2, "new 1", 1), entry(3, "C:\\a.txt")});
  // Saved meanwhile under the same name, with unsaved changes in a backup: the untitled pass
  // takes the path over, so the document pass then finds the entry by path and takes its state.
  VFile saved = entry(0, "C:\\d\\new 1", 0, "C:\\bk\\new 1@7");
  saved.isActive = true;
  saved.isEdited = true;
  std::vector<VFile> session = {saved, entry(1, "C:\\a.txt")};

  EXPECT_EQ(merged(session), "new 1@0 a.txt@1");
  const VFile& kept = vData.rootCoffer.fileList[0];
  EXPECT_EQ(kept.path, "C:\\d\\new 1");
  EXPECT_EQ(kept.backupFilePath, "C:\\bk\\new 1@7");
  EXPECT_TRUE(kept.isActive);
  EXPECT_TRUE(kept.isEdited);
  EXPECT_FALSE(treeIsBroken()) << log_;
}

TEST_F(MergeTest, SessionDocumentsMatchByPathThenNameOrAreAppended) {
  store({entry(0, "C:\\a.txt"), entry(4, "C:\\y.txt", 0, "C:\\bk\\y@1")},
        {folder(1, "F", {entry(2, "C:\\old\\b.txt"), entry(3, "C:\\z.txt", 1)})});
  VFile a = entry(0, "C:\\a.txt");
  a.isEdited = true;
  a.isReadOnly = true;
  a.isActive = true;
  VFile renamed = entry(1, "C:\\new\\b.txt");
  renamed.isReadOnly = true;  // a match by name takes only name, backup path and isActive
  std::vector<VFile> session = {a, renamed, entry(2, "C:\\c.txt", 1)};

  // y.txt goes: its view holds no document with its path or its backup path. b.txt and z.txt
  // stay although no session document has their path: their views hold documents without a
  // backup path, and two empty backup paths count as equal.
  EXPECT_EQ(merged(session), "a.txt@0 F@1{b.txt@2 z.txt@3/1} c.txt@4/1");
  EXPECT_EQ(session[2].order, 5) << "the appended document took the next order at the time";

  const VFile* byPath = findFileByPathAndView(vData.rootCoffer, "C:\\a.txt", 0);
  ASSERT_NE(byPath, nullptr);
  EXPECT_TRUE(byPath->isEdited && byPath->isReadOnly && byPath->isActive);
  const VFile* byName = findFileByNameAndView(vData.rootCoffer, "b.txt", 0);
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byName->path, "C:\\old\\b.txt");
  EXPECT_FALSE(byName->isReadOnly);
  EXPECT_FALSE(treeIsBroken()) << log_;
}

TEST_F(MergeTest, AnEntryWithoutBackupGoesWhenEveryDocumentOfItsViewHasOne) {
  store({entry(0, "C:\\k.txt", 1), entry(1, "C:\\m.txt", 0)});
  std::vector<VFile> session = {entry(0, "new 3", 1, "C:\\bk\\new 3@1"), entry(1, "C:\\n.txt", 0)};
  EXPECT_EQ(merged(session), "m.txt@0 new 3@1/1 n.txt@2");
  EXPECT_FALSE(treeIsBroken()) << log_;
}

TEST_F(MergeTest, ThreeSavedDocumentsFillAnEmptyTreeInSessionOrder) {
  files_.contents["C:\\npp\\session.xml"] =
      "<Session activeView=\"0\"><mainView activeIndex=\"1\"><File filename=\"C:\\d\\one.txt\"/>"
      "<File filename=\"C:\\d\\two.txt\"/></mainView><subView activeIndex=\"0\">"
      "<File filename=\"C:\\d\\three.txt\"/></subView></Session>";
  for (const char* path : {"C:\\d\\one.txt", "C:\\d\\two.txt", "C:\\d\\three.txt"}) {
    files_.states[path] = PathState::present;
  }
  setFileSystem(&files_);
  std::vector<VFile> session = readSessionFiles("C:\\npp\\plugins\\Config");

  EXPECT_EQ(merged(session), "one.txt@0 two.txt@1 three.txt@2/1");
  EXPECT_TRUE(vData.rootCoffer.fileList[1].isActive);
  EXPECT_FALSE(treeIsBroken()) << log_;
  EXPECT_NE(log_.find("Finished checking rootCoffer JSON: [false]"), std::string::npos) << log_;
}

// Before the integrity check a stored tree may give a folder and a file one order; the merge
// must still take the file out (and end).
TEST_F(MergeTest, RemovesTheEntryItselfInADamagedTree) {
  store({}, {folder(0, "F", {entry(0, "C:\\x.txt"), entry(1, "C:\\y.txt")})});
  std::vector<VFile> session;
  EXPECT_EQ(merged(session), "F@0{}");
}

TEST(MergeBind, BindsUnboundEntriesByPathOrUntitledName) {
  vData.rootCoffer = Coffer{};
  vData.rootCoffer.order = -1;
  VFile bound = entry(4, "C:\\bound.txt");
  bound.bufferId = 7;
  vData.rootCoffer.fileList = {entry(0, "C:\\a.txt"), entry(1, "C:\\a.txt", 1), entry(2, "new 1"),
                               entry(3, "new 1", 1), bound};
  bindOpenDocuments({{100, 0, "C:\\a.txt"},
                     {101, 0, "C:\\A.TXT"},      // case counts: no entry
                     {102, 0, "new 1"},
                     {103, 0, "C:\\bound.txt"},  // already bound: keeps 7
                     {104, 0, "C:\\a.txt"},      // the first binding stays
                     {105, 1, "C:\\a.txt"},
                     {106, 1, "a.txt"}});        // no backslash: by name, finds the bound a.txt
  const std::vector<std::uintptr_t> expected = {100, 105, 102, 0, 7};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(vData.rootCoffer.fileList[i].bufferId, expected[i]) << "entry " << i;
  }
  vData.rootCoffer = Coffer{};
}

}  // namespace
}  // namespace quorvel
