// The places of closed documents: at most a thousand, the least recently closed going first, a
// close of a path already remembered making it the most recent; the file's text read back as it
// was written; a file that is not what the plugin writes kept aside and never trusted in part.
#include "sync/places.h"
#include "sync/places_file.h"

#include "memory_files.h"
#include "settings/config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

// The default folder list holds one name because a place with an empty list is refused when the
// text is parsed.
RememberedPlace placeOf(const std::string& path, std::vector<std::string> folders = {"Work"},
                        std::optional<std::string> after = std::nullopt) {
  return RememberedPlace{path, std::move(folders), std::move(after)};
}

std::string pathNumber(int i) { return "C:\\docs\\" + std::to_string(i) + ".txt"; }

std::vector<std::string> pathsOf(const PlacesBook& book) {
  std::vector<std::string> paths;
  for (const RememberedPlace& place : book.places()) paths.push_back(place.path);
  return paths;
}

TEST(PlacesBook, KeepsTheThousandMostRecentlyClosedAndARecloseMakesAPathRecentAgain) {
  PlacesBook book;
  // Fills the book exactly to its limit: 999 ends up in front and 0 at the back, next in line to
  // be dropped.
  for (int i = 0; i < 1000; ++i) book.remember(placeOf(pathNumber(i)));
  EXPECT_EQ(book.size(), 1000u);
  ASSERT_NE(book.find(pathNumber(0)), nullptr);

  // 0 is closed again (from another folder): it is now the most recent, with its new place.
  book.remember(placeOf(pathNumber(0), {"Other"}, "x"));
  EXPECT_EQ(book.size(), 1000u);
  EXPECT_EQ(book.places().front(), placeOf(pathNumber(0), {"Other"}, "x"));

  // Two more closes push out the two least recent: 1 and 2, not 0.
  book.remember(placeOf(pathNumber(1000)));
  book.remember(placeOf(pathNumber(1001)));
  EXPECT_EQ(book.size(), 1000u);
  // Closing 0 again left 1 at the back, so 1000 pushes out 1 and 1001 pushes out 2. Had the repeat
  // kept its old position, 0 would have gone first.
  EXPECT_EQ(book.find(pathNumber(1)), nullptr);
  EXPECT_EQ(book.find(pathNumber(2)), nullptr);
  EXPECT_NE(book.find(pathNumber(3)), nullptr);
  ASSERT_NE(book.find(pathNumber(0)), nullptr);
  EXPECT_EQ(book.find(pathNumber(0))->folders, std::vector<std::string>{"Other"});
  const std::vector<std::string> order = pathsOf(book);
  EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
            (std::vector<std::string>{pathNumber(1001), pathNumber(1000), pathNumber(0), pathNumber(999)}));
  EXPECT_EQ(order.back(), pathNumber(3));
}

// take removes a place and hands it over, while forget removes it and tells only whether it was
// there; for both, a miss leaves the book as it was.
TEST(PlacesBook, TakeAndForgetRemoveOnlyTheirPathAndComparePathsByteForByte) {
  PlacesBook book;
  book.remember(placeOf("C:\\a.txt", {"A"}));
  book.remember(placeOf("C:\\b.txt", {"B"}));
  EXPECT_EQ(book.find("c:\\a.txt"), nullptr) << "the tree's lookups are case-sensitive too";
  EXPECT_FALSE(book.take("C:\\A.txt"));
  EXPECT_FALSE(book.forget("C:\\c.txt"));

  const std::optional<RememberedPlace> taken = book.take("C:\\a.txt");
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->folders, std::vector<std::string>{"A"});
  EXPECT_FALSE(book.take("C:\\a.txt")) << "a place is used once";
  EXPECT_TRUE(book.forget("C:\\b.txt"));
  EXPECT_TRUE(book.empty());

  // A copy has an index of its own: changing it leaves the original alone.
  book.remember(placeOf("C:\\c.txt"));
  PlacesBook copy = book;
  copy.remember(placeOf("C:\\d.txt"));
  // If both books shared one index, this removal could also make c.txt unfindable in the original.
  EXPECT_TRUE(copy.forget("C:\\c.txt"));
  EXPECT_NE(book.find("C:\\c.txt"), nullptr);
  EXPECT_EQ(book.size(), 1u);
}

TEST(PlacesText, ReadsBackWhatItWroteInTheSameOrder) {
  PlacesBook book;
  book.remember(placeOf("C:\\first.txt", {"Work"}));
  // Backslashes, quotes and letters beyond ASCII must survive the JSON escaping, and an empty
  // folder name is allowed, unlike an empty path.
  book.remember(placeOf("\\\\server\\share\\\"quoted\".txt", {"Ça", "日本", ""}, "Ünï \"x\""));
  // An empty after has to come back as an empty string and not as a missing one.
  book.remember(placeOf("D:\\deep.txt", {"A", "B", "C"}, ""));
  const std::string text = placesText(book);
  const std::optional<PlacesBook> read = parsePlacesText(text);
  ASSERT_TRUE(read);
  // The text lists the most recent place first. Passing the entries to remember in file order
  // would reverse them, since each call puts its place in front.
  EXPECT_EQ(read->places(), book.places());
  EXPECT_EQ(placesText(*read), text);
}

TEST(PlacesText, IsWrittenLikeTheStorageFile) {
  PlacesBook book;
  book.remember(placeOf("C:\\a.txt", {"Work", "Sub"}, "b.txt"));
  book.remember(placeOf("C:\\c.txt", {"Work"}));
  // Pins the bytes: CRLF line ends, four spaces per level, member names in alphabetical order, no
  // line end after the last brace, and after left out when there is none. c.txt comes first
  // because it was remembered last.
  EXPECT_EQ(placesText(book),
            "{\r\n"
            "    \"places\": [\r\n"
            "        {\r\n"
            "            \"folders\": [\r\n"
            "                \"Work\"\r\n"
            "            ],\r\n"
            "            \"path\": \"C:\\\\c.txt\"\r\n"
            "        },\r\n"
            "        {\r\n"
            "            \"after\": \"b.txt\",\r\n"
            "            \"folders\": [\r\n"
            "                \"Work\",\r\n"
            "                \"Sub\"\r\n"
            "            ],\r\n"
            "            \"path\": \"C:\\\\a.txt\"\r\n"
            "        }\r\n"
            "    ]\r\n"
            "}");
}

TEST(PlacesText, AnythingOfTheWrongTypeMakesTheWholeFileUnusable) {
  const std::string good = R"({"path": "C:\\a.txt", "folders": ["A"]})";
  // The cases go from the outside in: broken syntax, a wrong root, a wrong list, then wrong
  // members of one entry. Leaving out after is fine, but giving it as null is not.
  const char* const damaged[] = {
      "not json",
      R"({"places": [)",
      "[]",
      "\"places\"",
      R"({"places": {}})",
      R"({"places": null})",
      R"({"places": [1]})",
      R"({"places": [{"folders": ["A"]}]})",
      R"({"places": [{"path": "", "folders": ["A"]}]})",
      R"({"places": [{"path": 7, "folders": ["A"]}]})",
      R"({"places": [{"path": "C:\\a.txt"}]})",
      R"({"places": [{"path": "C:\\a.txt", "folders": []}]})",
      R"({"places": [{"path": "C:\\a.txt", "folders": "A"}]})",
      R"({"places": [{"path": "C:\\a.txt", "folders": ["A", 2]}]})",
      R"({"places": [{"path": "C:\\a.txt", "folders": ["A"], "after": 3}]})",
      R"({"places": [{"path": "C:\\a.txt", "folders": ["A"], "after": null}]})",
  };
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parsePlacesText(text));
    // Good places in front do not save the rest.
    std::string mixed = text;
    // Texts without an opened list have nothing to insert into and are skipped. The others get a
    // good entry and a comma in front of what was there, so the original fault remains.
    const std::size_t list = mixed.find("\"places\": [");
    if (list != std::string::npos) {
      mixed.insert(list + std::string("\"places\": [").size(), good + ",");
      EXPECT_FALSE(parsePlacesText(mixed)) << mixed;
    }
  }
  // Nested far deeper than anything the plugin writes: refused, without running out of stack.
  EXPECT_FALSE(parsePlacesText(R"({"places": [)" + std::string(200000, '[')));
  // These brackets balance, so the text is well-formed JSON and a syntax error cannot be what
  // refuses it.
  EXPECT_FALSE(parsePlacesText(std::string(100000, '[') + std::string(100000, ']')));

  struct Usable {
    const char* text;
    std::size_t places;
  };
  // An empty text counts as an empty book, not as damage, and unknown members are ignored at both
  // levels.
  const Usable usable[] = {
      {"", 0},
      {"{}", 0},
      {R"({"places": []})", 0},
      {R"({"places": [{"path": "C:\\a.txt", "folders": ["A"], "extra": [1]}], "other": 1})", 1},
  };
  for (const Usable& c : usable) {
    SCOPED_TRACE(c.text);
    const std::optional<PlacesBook> book = parsePlacesText(c.text);
    ASSERT_TRUE(book);
    EXPECT_EQ(book->size(), c.places);
  }
}

TEST(PlacesText, AFileOfMoreThanAThousandKeepsTheMostRecentAndTheFirstOfADoubledPath) {
  std::string text = R"({"places": [)";
  text += R"({"path": "C:\\docs\\5.txt", "folders": ["Newest"]},)";
  // Adds 0 to 1004, so the file has 1006 entries but 1005 different paths, with 5 in it twice.
  for (int i = 0; i < 1005; ++i) {
    // The backslashes are doubled once for C++ and once for JSON, so the parsed path equals
    // pathNumber(i).
    text += R"({"path": ")" + std::string("C:\\\\docs\\\\") + std::to_string(i) +
            R"(.txt", "folders": ["F"]},)";
  }
  text.back() = ']';
  text += '}';
  const std::optional<PlacesBook> book = parsePlacesText(text);
  ASSERT_TRUE(book);
  EXPECT_EQ(book->size(), 1000u);
  ASSERT_NE(book->find(pathNumber(5)), nullptr);
  EXPECT_EQ(book->find(pathNumber(5))->folders, std::vector<std::string>{"Newest"});
  EXPECT_EQ(book->places().front().path, pathNumber(5));
  // 5 counts once, so the thousand are 5, 0 to 4 and 6 to 999.
  EXPECT_NE(book->find(pathNumber(999)), nullptr);
  EXPECT_EQ(book->find(pathNumber(1000)), nullptr) << "the least recent ones are left out";
  EXPECT_EQ(book->places().back().path, pathNumber(999));
}

// The book and the settings are shared by the whole process, so they are reset before and after
// each test. The files and log members show what loadPlaces and savePlaces did, though neither is
// handed to them.
class PlacesFile : public ::testing::Test {
 protected:
  void SetUp() override {
    resetConfiguration();
    resetPlaces();
  }
  void TearDown() override {
    resetPlaces();
    resetConfiguration();
  }
  const std::string path = "C:\\config\\Quorvel\\Coffers-places.json";
  // Built from path, so it must be declared after it: members are initialised in order of
  // declaration.
  const std::string aside = path + ".bad";
  fakes::MemoryFiles files;
  fakes::DebugLines log;
};

TEST_F(PlacesFile, ABookSavedIsTheBookLoadedNextTime) {
  loadPlaces(path);
  EXPECT_TRUE(placesBook().empty()) << "no file yet";
  EXPECT_TRUE(rememberingPlaces());
  placesBook().remember(placeOf("C:\\a.txt", {"A", "B"}, "c.txt"));
  placesBook().remember(placeOf("C:\\d.txt"));
  savePlaces();
  EXPECT_EQ(files.replaced, std::vector<std::string>{path}) << "written through the atomic replace";
  // A copy, because the shared book is reset and loaded anew before the comparison.
  const PlacesBook saved = placesBook();

  resetPlaces();
  EXPECT_FALSE(rememberingPlaces()) << "no file set: nothing is remembered";
  loadPlaces(path);
  EXPECT_EQ(placesBook().places(), saved.places());
  EXPECT_FALSE(files.files.count(aside));
}

TEST_F(PlacesFile, ADamagedFileIsKeptAsideAndIgnored) {
  const char* const damaged[] = {"{\"places\": [", "{\"places\": [{\"path\": 1}]}", "[]"};
  for (const char* bytes : damaged) {
    SCOPED_TRACE(bytes);
    files.files.clear();
    files.put(path, bytes);
    loadPlaces(path);
    EXPECT_TRUE(placesBook().empty());
    EXPECT_EQ(files.textOf(aside), bytes);
    EXPECT_FALSE(files.files.count(path)) << "moved, not copied: it is not read again";
    placesBook().remember(placeOf("C:\\a.txt"));
    savePlaces();
    EXPECT_EQ(placesBook().size(), 1u);
    ASSERT_TRUE(parsePlacesText(files.textOf(path)));
    EXPECT_EQ(parsePlacesText(files.textOf(path))->size(), 1u);
    EXPECT_EQ(files.textOf(aside), bytes) << "the damaged file stays aside";
  }
}

TEST_F(PlacesFile, ADamagedFileThatCannotBeMovedIsNotOverwritten) {
  files.put(path, "garbage");
  files.failMoves = true;
  loadPlaces(path);
  EXPECT_TRUE(placesBook().empty());
  placesBook().remember(placeOf("C:\\a.txt"));
  // savePlaces tries the move again before it writes; while that fails it writes nothing, and the
  // place stays in memory.
  savePlaces();
  EXPECT_EQ(files.textOf(path), "garbage");
  EXPECT_TRUE(files.replaced.empty());

  // Once the move succeeds, the file is kept aside and the book written.
  files.failMoves = false;
  savePlaces();
  EXPECT_EQ(files.textOf(aside), "garbage");
  ASSERT_TRUE(parsePlacesText(files.textOf(path)));
  EXPECT_EQ(parsePlacesText(files.textOf(path))->size(), 1u);
}

TEST_F(PlacesFile, AnUnreadableFileIsKeptAsideAndAFailedWriteKeepsTheBook) {
  // The content itself would be usable, so it is the failed read alone that sends the file aside.
  files.put(path, "{}");
  files.unreadable.insert(path);
  loadPlaces(path);
  EXPECT_TRUE(placesBook().empty());
  EXPECT_TRUE(files.files.count(aside));

  files.failWrites = true;
  placesBook().remember(placeOf("C:\\a.txt"));
  savePlaces();
  // A failed write is reported in the log and loses nothing in memory.
  EXPECT_EQ(placesBook().size(), 1u);
  ASSERT_FALSE(log.lines.empty());
  EXPECT_NE(log.lines.back().find("Failed to save the places of closed documents"), std::string::npos);
}

TEST_F(PlacesFile, TheSettingTurnsRememberingOff) {
  loadPlaces(path);
  // Switching the setting takes effect without loading again; a file must be set as well for
  // places to be remembered.
  rememberFoldersSetting().set(false);
  EXPECT_FALSE(rememberingPlaces());
  rememberFoldersSetting().set(true);
  EXPECT_TRUE(rememberingPlaces());
}

}  // namespace
}  // namespace quorvel
