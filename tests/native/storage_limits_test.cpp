// The storage file at its limits: 32-bit numbers at both ends, converted directly and read from
// a file, and the deepest tree the reader takes, which must come back unchanged and without a
// wrong-typed member once written.
#include "storage/storage.h"
#include "storage/storage_format.h"

#include <gtest/gtest.h>

#include "library_storage_reader.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {
namespace {

// 2147483648 does not fit in a 32-bit int, and a minus sign applies only once the number itself is
// formed, so the lowest value is reached one step down from -2147483647.
constexpr std::int32_t lowest = -2147483647 - 1;

TEST(StorageLimits, ThirtyTwoBitConversionsKeepTheRangeAndCutFractionsTowardZero) {
  struct Signed {
    std::int64_t value;
    std::optional<std::int32_t> expected;
  };
  // Each end is tried with the last value that fits and the first that does not. The 64-bit
  // extremes tell a range check from dropped upper bits: plain narrowing would turn the lowest
  // into 0 and the highest into -1.
  for (const Signed& c : std::vector<Signed>{{0, 0},
                                             {-1, -1},
                                             {2147483647, 2147483647},
                                             {2147483648, std::nullopt},
                                             {-2147483648LL, lowest},
                                             {-2147483649LL, std::nullopt},
                                             {std::numeric_limits<std::int64_t>::min(), std::nullopt},
                                             {std::numeric_limits<std::int64_t>::max(), std::nullopt}}) {
    EXPECT_EQ(storedInt32FromSigned(c.value), c.expected) << c.value;
  }
  struct Unsigned {
    std::uint64_t value;
    std::optional<std::int32_t> expected;
  };
  // Cut to 32 bits, both 4294967295 and 18446744073709551615 would read as -1, so a result of
  // nullopt proves the range is checked first.
  for (const Unsigned& c : std::vector<Unsigned>{{0, 0},
                                                 {2147483647, 2147483647},
                                                 {2147483648u, std::nullopt},
                                                 {4294967295u, std::nullopt},
                                                 {18446744073709551615u, std::nullopt}}) {
    EXPECT_EQ(storedInt32FromUnsigned(c.value), c.expected) << c.value;
  }
  struct Float {
    double value;
    std::optional<std::int32_t> expected;
  };
  // The fraction goes before the range counts: 2147483647.9 becomes 2147483647 and fits, while
  // 2147483648.0 does not. Converting an out-of-range double to an int is undefined in C++, which
  // is why 1e300 is tried as well.
  for (const Float& c : std::vector<Float>{{0.0, 0},
                                           {-0.0, 0},
                                           {1.9, 1},
                                           {-1.9, -1},
                                           {2147483647.9, 2147483647},
                                           {2147483648.0, std::nullopt},
                                           {-2147483648.9, lowest},
                                           {-2147483649.0, std::nullopt},
                                           {1e300, std::nullopt},
                                           {-1e300, std::nullopt}}) {
    EXPECT_EQ(storedInt32FromFloat(c.value), c.expected) << c.value;
  }
}

TEST(StorageLimits, ReadsTheLowestOrderFromAFile) {
  // The first spelling is a plain integer, the others carry a fraction or an exponent, so the same
  // order is reached by different number forms. -2147483648.5 loses its half and lands on the
  // lowest value.
  for (const char* number : {"-2147483648", "-2147483648.0", "-2147483648.5", "-2.147483648e9"}) {
    const std::string text = std::string(R"({"fileList": [{"order": )") + number + "}]}";
    const ParsedStorage parsed = parseStorageText(text);
    ASSERT_TRUE(parsed.valid) << number;
    EXPECT_EQ(parsed.wrongTypedMembers, 0) << number;
    ASSERT_EQ(parsed.tree.fileList.size(), 1u);
    EXPECT_EQ(parsed.tree.fileList[0].order, lowest) << number;
    EXPECT_EQ(test::libraryTreeFromDocument(nlohmann::json::parse(text)).fileList[0].order, lowest) << number;
  }
  // One below the range, the order counts as one wrong-typed member and reads as 0, but the
  // document holding it stays in the list.
  const ParsedStorage below = parseStorageText(R"({"fileList": [{"order": -2147483649}]})");
  EXPECT_EQ(below.wrongTypedMembers, 1);
  EXPECT_EQ(below.tree.fileList[0].order, 0);
}

// A chain of folders depth levels below the root, each holding one document.
Coffer chain(int depth) {
  Coffer root;
  root.order = -1;
  Coffer* folder = &root;
  // One counter runs through folders and documents alike: F0 gets 0, f0 gets 1, F1 gets 2, f1 gets
  // 3.
  std::int32_t order = 0;
  for (int level = 0; level < depth; ++level) {
    Coffer& sub = folder->folderList.emplace_back();
    sub.order = order++;
    sub.name = "F" + std::to_string(level);
    VFile& file = sub.fileList.emplace_back();
    file.order = order++;
    file.name = "f" + std::to_string(level);
    file.path = "C:\\" + file.name;
    // The pointer into the parent's list stays valid because each list receives a single element
    // and never grows again.
    folder = &sub;
  }
  return root;
}

int depthOf(const Coffer& root) {
  int depth = 0;
  // Following the first folder is enough for a chain. The root is not counted, so a root without
  // folders gives 0.
  for (const Coffer* folder = &root; !folder->folderList.empty(); folder = &folder->folderList[0]) {
    ++depth;
  }
  return depth;
}

TEST(StorageLimits, TheDeepestTreeTheReaderTakesComesBackUnchangedOnceWritten) {
  const Coffer deepest = chain(maxFolderDepth);
  const std::string written = storageText(deepest);
  // The same tree is read from the writer's own text and from the library's compact dump. Their
  // layouts differ, so the tree read back is compared with written, not with text.
  for (const std::string& text : {written, treeToDocument(deepest).dump()}) {
    const ParsedStorage parsed = parseStorageText(text);
    ASSERT_TRUE(parsed.valid);
    EXPECT_EQ(parsed.wrongTypedMembers, 0) << "the deepest folders' empty folder lists";
    EXPECT_EQ(depthOf(parsed.tree), maxFolderDepth);
    EXPECT_EQ(storageText(parsed.tree), written);
    // Starting at -1 makes the check for 0 fail if the reader never sets the count.
    int libraryWrong = -1;
    const Coffer library = test::libraryTreeFromDocument(nlohmann::json::parse(text), &libraryWrong);
    EXPECT_EQ(libraryWrong, 0);
    EXPECT_EQ(depthOf(library), maxFolderDepth);
  }

  // One level more is where the limit bites: that folder is left out, counted once, and what
  // is written then is read cleanly.
  const ParsedStorage deeper = parseStorageText(storageText(chain(maxFolderDepth + 1)));
  EXPECT_EQ(deeper.wrongTypedMembers, 1);
  EXPECT_EQ(depthOf(deeper.tree), maxFolderDepth);
  EXPECT_EQ(parseStorageText(storageText(deeper.tree)).wrongTypedMembers, 0);
  int libraryWrong = -1;
  test::libraryTreeFromDocument(nlohmann::json::parse(storageText(chain(maxFolderDepth + 1))), &libraryWrong);
  EXPECT_EQ(libraryWrong, 1);
}

}  // namespace
}  // namespace quorvel
