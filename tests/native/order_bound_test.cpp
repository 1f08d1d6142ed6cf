// Orders at the top of the 32-bit range, which only a damaged stored file holds: appending after
// them stays defined (the doubled order is then found and repaired), and the repair sends each
// tree item only its final number instead of every number on the way down.
#include "model_support.h"

#include "fake_file_system.h"
#include "model/integrity.h"
#include "storage/storage_format.h"
#include "sync/merge.h"
#include "sync/session.h"

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

constexpr std::int32_t top = 2147483647;
const std::string configDir = "C:\\Users\\u\\AppData\\Roaming\\Editor\\plugins\\Config";

// The reproducer: one stored document at the largest order.
void storeDocumentAtTheTop() {
  vData.rootCoffer = parseStorageText(R"({"fileList":[{"order":2147483647,"name":"x","path":"C:\\x"}]})").tree;
  vData.rootCoffer.order = -1;
}

std::vector<std::int32_t> ordersOf(Coffer& root) {
  std::vector<std::int32_t> orders;
  for (VBase* node : allNodesSorted(root)) orders.push_back(node->order);
  return orders;
}

class OrderBound : public ModelTest {};

TEST_F(OrderBound, OrderAfterHoldsAtTheBound) {
  EXPECT_EQ(orderAfter(-1), 0);
  EXPECT_EQ(orderAfter(41), 42);
  EXPECT_EQ(orderAfter(top - 1), top);
  EXPECT_EQ(orderAfter(top), top);

  setRoot("f2147483647");
  VFile added;
  added.name = "y";
  addFileAtEnd(vData.rootCoffer, added);
  EXPECT_EQ(root(), "f2147483647 f2147483647");
  fixRootCofferJSON();
  EXPECT_EQ(root(), "f0 f1");
}

TEST_F(OrderBound, SessionMergeAfterTheLargestOrderIsRepairedToADenseTree) {
  FakeFileSystem files;
  setFileSystem(&files);
  files.contents[sessionFilePath(configDir)] =
      R"(<NotepadPlus><Session activeView="0"><mainView activeIndex="0">)"
      R"(<File filename="C:\x"/><File filename="C:\y.txt"/></mainView></Session></NotepadPlus>)";
  files.states["C:\\x"] = PathState::present;
  files.states["C:\\y.txt"] = PathState::present;
  storeDocumentAtTheTop();
  std::vector<VFile> session = readSessionFiles(configDir);
  ASSERT_EQ(session.size(), 2u);
  reconcileWithSession(session);
  setFileSystem(nullptr);

  EXPECT_EQ(ordersOf(vData.rootCoffer), (std::vector<std::int32_t>{top, top}));
  EXPECT_TRUE(checkRootCofferJSON());
  fixRootCofferJSON();
  EXPECT_FALSE(checkRootCofferJSON());
  EXPECT_EQ(ordersOf(vData.rootCoffer), (std::vector<std::int32_t>{0, 1}));
  // The doubled order goes to the later entry, the appended one, which lands just below.
  EXPECT_EQ(vData.rootCoffer.fileList[0].path, "C:\\y.txt");
  EXPECT_EQ(vData.rootCoffer.fileList[1].path, "C:\\x");
}

TEST_F(OrderBound, OpenDocumentsMergeAfterTheLargestOrderAddsDocumentsAndClones) {
  storeDocumentAtTheTop();
  const std::vector<OpenDocument> documents = {
      {1, 0, "C:\\x", true}, {2, 0, "C:\\y.txt", false}, {1, 1, "C:\\x", false}};
  EXPECT_TRUE(reconcileWithOpenDocuments(documents, {}));
  EXPECT_EQ(allFiles(vData.rootCoffer).size(), 3u);
  fixRootCofferJSON();
  EXPECT_FALSE(checkRootCofferJSON());
  EXPECT_EQ(ordersOf(vData.rootCoffer), (std::vector<std::int32_t>{0, 1, 2}));
}

TEST_F(OrderBound, GapsClosingSendsEachItemItsFinalOrderOnly) {
  struct Case {
    const char* tree;
    const char* repaired;
    std::vector<SinkCall> calls;
  };
  const Case cases[] = {
      {"f2147483647@1", "f0@1", {{1, 0}}},
      {"f2147483000@1 F2147483600@2[f2147483646@3] f5@4", "f0@4 f1@1 F2@2[f3@3]",
       {{1, 1}, {4, 0}, {3, 3}, {2, 2}}},
      {"f0@1 f3@2 f9@3", "f0@1 f1@2 f2@3", {{2, 1}, {3, 2}}},
  };
  for (const Case& c : cases) {
    setRoot(c.tree);
    sink.calls.clear();
    fixRootCofferJSON();
    EXPECT_EQ(root(), c.repaired) << c.tree;
    EXPECT_EQ(sink.calls, c.calls) << c.tree;
  }
}

}  // namespace
}  // namespace quorvel::test
