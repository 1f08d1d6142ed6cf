// The storage file's own writer and reader against the JSON library they stand in for: the same
// bytes written, and for any text the same verdict, tree and count of wrong-typed members as
// json::parse followed by treeFromDocument. Random inputs from fixed seeds.
#include "storage/storage.h"
#include "library_storage_reader.h"
#include "storage/storage_format.h"

#include "model_support.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace quorvel::test {
namespace {

using nlohmann::json;

// The replace handler makes the library write U+FFFD for invalid UTF-8 where it would otherwise
// throw. Line breaks inside names are already escaped in the dump, so the loop puts a carriage
// return only before the line breaks of the layout.
std::string libraryText(const Coffer& tree) {
  const std::string text = treeToDocument(tree).dump(4, ' ', false, json::error_handler_t::replace);
  std::string bytes;
  for (const char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}

// Everything random in a test draws from one instance passed by reference, so adding or removing a
// draw changes all inputs after it. The distribution's results are left to the standard library in
// use, so a seed repeats its inputs only with the same one.
class Random {
 public:
  explicit Random(unsigned seed) : rng_(seed) {}
  // The bound is exclusive and must be at least 1; below(4) gives 0 to 3.
  int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(rng_); }
  bool chance(int percent) { return below(100) < percent; }
  template <typename T, std::size_t N>
  const T& pick(const T (&items)[N]) {
    return items[below(static_cast<int>(N))];
  }

 private:
  std::mt19937 rng_;
};

// Texts as a user's file system and editor may hand them over, valid UTF-8 or not.
std::string randomName(Random& random, bool allowInvalid) {
  static const char* const pieces[] = {
      "a", "file.txt", " ", "C:\\", "\"", "\\", "/", "\t", "\n", "\r", "\b", "\f", "\x01", "\x1f",
      "\x7f", "\xC3\xA7", "\xE6\x96\x87", "\xF0\x9F\x98\x80", "\xEF\xBF\xBD", "\xF4\x8F\xBF\xBF"};
  static const char* const broken[] = {"\xC3", "\xE6\x96", "\xED\xA0\x80", "\xC0\xAF", "\xF5\x80",
                                       "\x80", "\xFF", "\xF0\x8F\xBF\xBF"};
  std::string name;
  for (int n = random.below(6); n > 0; --n) {
    if (allowInvalid && random.chance(5)) {
      name += random.pick(broken);
    } else if (random.chance(3)) {
      // The zero byte is appended as a character, because as a C string among the pieces it would
      // add nothing.
      name += '\0';
    } else {
      name += random.pick(pieces);
    }
  }
  return name;
}

// The root has depth 0 and folders are added only below depth 3, so a tree has at most four
// levels, with up to three files and two subfolders in each folder.
Coffer randomTree(Random& random, int depth, bool allowInvalid) {
  Coffer folder;
  folder.order = random.below(2000) - 1000;
  folder.name = randomName(random, allowInvalid);
  folder.path = randomName(random, allowInvalid);
  folder.isExpanded = random.chance(50);
  for (int n = random.below(4); n > 0; --n) {
    VFile& file = folder.fileList.emplace_back();
    // About one file in twenty gets the largest or smallest 32-bit order.
    file.order = random.chance(5) ? (random.chance(50) ? 2147483647 : -2147483647 - 1)
                                  : random.below(100);
    file.name = randomName(random, allowInvalid);
    file.path = randomName(random, allowInvalid);
    file.backupFilePath = randomName(random, allowInvalid);
    file.view = random.below(2);
    file.session = random.below(3) - 1;
    file.isActive = random.chance(50);
    file.isEdited = random.chance(50);
    file.isReadOnly = random.chance(50);
  }
  if (depth < 3) {
    for (int n = random.below(3); n > 0; --n) folder.folderList.push_back(randomTree(random, depth + 1, allowInvalid));
  }
  return folder;
}

// Every third tree may hold invalid UTF-8, so the replacement of broken bytes is compared as well
// as the plain layout.
TEST(StorageFormat, WriterGivesTheLibrarysBytes) {
  Random random(4242);
  for (int round = 0; round < 3000; ++round) {
    const Coffer tree = randomTree(random, 0, round % 3 == 0);
    ASSERT_EQ(storageText(tree), libraryText(tree)) << "round " << round;
  }
}

// JSON texts written by hand: members of every type, keys given twice, unknown members, numbers
// at and past every range, escapes, and spacing of every kind.
class TextGenerator {
 public:
  // Keeps a reference to the caller's Random, which must outlive the generator.
  explicit TextGenerator(Random& random) : random_(random) {}

  std::string document() {
    std::string text;
    if (random_.chance(5)) text += "\xEF\xBB\xBF";
    space(text);
    if (random_.chance(5)) {
      anyValue(text, 0);
    } else {
      object(text, true, 0);
    }
    space(text);
    return text;
  }

 private:
  void space(std::string& text) {
    // The empty string is listed twice to make no spacing the likeliest choice.
    static const char* const spaces[] = {"", "", " ", "\n", "\r\n", "\t", "  \r\n    "};
    text += random_.pick(spaces);
  }

  void number(std::string& text) {
    // Numbers are kept as text so that their exact spelling reaches both readers. The list steps
    // over the 32-bit and 64-bit limits by one; 1e400 is too large for a double, and the library
    // rejects the whole document for it.
    static const char* const numbers[] = {
        "0", "1", "7", "-1", "-0", "42", "2147483647", "2147483648", "-2147483648",
        "-2147483649", "9223372036854775807", "9223372036854775808", "-9223372036854775808",
        "-9223372036854775809", "18446744073709551615", "18446744073709551616",
        "123456789012345678901234567890", "1.5", "-2.7", "0.0", "1e2", "1E+2", "2.5e-3",
        "-0.5", "2147483647.9", "-2147483648.9", "1e-400", "1e400"};
    text += random_.pick(numbers);
  }

  void string(std::string& text) {
    static const char* const pieces[] = {
        "a", "b.txt", "C:\\\\x", "\\\"", "\\/", "\\b\\f\\n\\r\\t", "\\u00e9", "\\u20AC",
        "\\ud83d\\ude00", "\xC3\xA7", "\xE6\x96\x87", "\xF0\x9F\x98\x80", " ", "\\u0000"};
    // A single broken piece makes the whole document invalid, so they are drawn only 2 times in
    // 100.
    static const char* const broken[] = {"\\ud800", "\\udc00", "\\x", "\\u12", "\x01", "\xC3",
                                         "\xED\xA0\x80"};
    text += '"';
    for (int n = random_.below(4); n > 0; --n) {
      text += random_.chance(2) ? random_.pick(broken) : random_.pick(pieces);
    }
    text += '"';
  }

  void anyValue(std::string& text, int depth) {
    // Beyond depth 3 only the first five cases can be drawn, which are scalars and empty
    // containers, so nesting through this function ends there.
    switch (random_.below(depth > 3 ? 5 : 7)) {
      case 0: text += "null"; break;
      case 1: text += random_.chance(50) ? "true" : "false"; break;
      case 2: number(text); break;
      case 3: string(text); break;
      case 4: text += random_.chance(50) ? "[]" : "{}"; break;
      case 5: {
        text += '[';
        for (int n = 1 + random_.below(3); n > 0; --n) {
          space(text);
          anyValue(text, depth + 1);
          space(text);
          // n counts down to 1, so every element but the last is followed by a comma.
          if (n > 1) text += ',';
        }
        text += ']';
        break;
      }
      default:
        object(text, random_.chance(50), depth + 1);
        break;
    }
  }

  // A member value: mostly of the type the field wants.
  void member(std::string& text, const std::string& key, int depth) {
    text += '"' + key + '"';
    space(text);
    text += ':';
    space(text);
    // A quarter of the members get a value of any type, which feeds the count of wrong-typed
    // members.
    if (random_.chance(25)) {
      anyValue(text, depth + 1);
    } else if (key == "fileList" || key == "folderList") {
      text += '[';
      // Beyond depth 2 a list has at most one element. That thins out the nesting but sets no
      // fixed limit to it.
      for (int n = random_.below(depth > 2 ? 2 : 4); n > 0; --n) {
        space(text);
        if (random_.chance(10)) {
          anyValue(text, depth + 1);
        } else {
          object(text, key == "folderList", depth + 1);
        }
        space(text);
        if (n > 1) text += ',';
      }
      // Searching backwards from position 0 can match only at the start, so this tests for the
      // prefix "is".
      text += ']';
    } else if (key.rfind("is", 0) == 0) {  // the flags
      text += random_.chance(50) ? "true" : "false";
    } else if (key == "order" || key == "view" || key == "session") {
      number(text);
    } else {
      string(text);
    }
  }

  void object(std::string& text, bool folder, int depth) {
    // Keys are drawn independently, so the same one can appear twice in an object. "extra" and
    // "Order" are unknown members, the latter because case counts; both get a string unless any
    // type was chosen.
    static const char* const folderKeys[] = {"fileList", "folderList", "isExpanded", "name",
                                             "order", "path", "extra", "Order"};
    static const char* const fileKeys[] = {"backupFilePath", "isActive", "isEdited", "isReadOnly",
                                           "name", "order", "path", "session", "view", "color"};
    text += '{';
    const int count = random_.below(folder ? 8 : 11);
    for (int n = count; n > 0; --n) {
      space(text);
      const std::string key = folder ? random_.pick(folderKeys) : random_.pick(fileKeys);
      member(text, key, depth);
      space(text);
      if (n > 1) text += ',';
    }
    text += '}';
  }

  Random& random_;
};

void mutate(Random& random, std::string& text) {
  static const char significant[] = {'{', '}', '[', ']', ',', ':', '"', '\\', '-', '.', 'e',
                                     '0', '9', 't', 'n', ' ', '\0', '\x80', '\xEF'};
  // The emptiness check belongs in the loop: an erase can remove the last character, and the next
  // draw of a position would then have an empty range.
  for (int n = 1 + random.below(3); n > 0 && !text.empty(); --n) {
    const auto at = static_cast<std::size_t>(random.below(static_cast<int>(text.size())));
    switch (random.below(3)) {
      case 0: text.erase(at, 1); break;
      case 1: text.insert(at, 1, random.pick(significant)); break;
      default: text[at] = random.pick(significant); break;
    }
  }
}

// With exceptions turned off the library returns a discarded value for invalid text, which gives
// the verdict to compare. The trees are compared through storageText, so a difference in any
// member it writes shows up. Text that both reject has no tree, and the comparison ends there.
void expectSameAsLibrary(const std::string& text) {
  const json document = json::parse(text, nullptr, false);
  const ParsedStorage parsed = parseStorageText(text);
  ASSERT_EQ(parsed.valid, !document.is_discarded()) << text;
  if (!parsed.valid) return;
  int wrongTyped = 0;
  const Coffer tree = libraryTreeFromDocument(document, &wrongTyped);
  ASSERT_EQ(parsed.wrongTypedMembers, wrongTyped) << text;
  ASSERT_EQ(storageText(parsed.tree), storageText(tree)) << text;
}

TEST(StorageFormat, ReaderAgreesWithTheLibraryOnAnyText) {
  Random random(9001);
  TextGenerator generate(random);
  int valid = 0;
  for (int round = 0; round < 6000; ++round) {
    // One round in four starts from the writer's own output, the others from the generator. Every
    // third text is then mutated, so both sources also appear damaged.
    std::string text = round % 4 == 0 ? storageText(randomTree(random, 0, false)) : generate.document();
    if (round % 3 == 0) mutate(random, text);
    expectSameAsLibrary(text);
    if (parseStorageText(text).valid) ++valid;
    // A failed ASSERT leaves only the helper, so the test has to stop itself; otherwise one fault
    // could be reported thousands of times.
    if (HasFatalFailure()) return;
  }
  // Rejected texts compare only the verdict. This minimum ensures that enough rounds also compare
  // trees and counts.
  EXPECT_GT(valid, 2000) << "the inputs should mostly be JSON";
}

TEST(StorageFormat, EdgesOfTheGrammar) {
  // No expected result is listed, since the library supplies it. The two texts with a zero byte
  // give their length, 11 and 3, because a plain C string would end at that byte.
  const std::string cases[] = {
      "", " ", "{}", "[]", "null", "\"text\"", "{} x", std::string("{}\0trailing", 11),
      std::string("\0{}", 3), "\xEF\xBB\xBF{}", "\xEF\xBB{}", "{\"order\": 1,}", "{,}",
      "{\"order\" 1}", "{\"order\": 01}", "{\"order\": 1.}", "{\"order\": .5}", "{\"order\": +1}",
      "{\"order\": 1e}", "{\"order\": -}", "{\"order\": 1e400}", "{\"order\": 1e-400}",
      "{\"name\": \"a\x01\"}", "{\"name\": \"\\ud800\\u0041\"}", "{\"name\": \"\\uDBFF\\uDFFF\"}",
      "{/* comment */}", "{\"order\": 3, \"order\": \"x\"}", "{\"order\": \"x\", \"order\": 3}",
      "{\"fileList\": [{\"order\": \"bad\"}], \"fileList\": [{\"order\": 2}]}",
      "{\"fileList\": [{}, 5, null]}", "{\"isExpanded\": tru}", "{\"extra\": [1, {\"a\": [}]}",
      "{\"extra\": [1, {\"a\": []}]}", "[1, 2", "{\"order\": 5}\r\n\t "};
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    expectSameAsLibrary(text);
  }
}

// The text has maxFolderDepth + 39 folders below the root. The tree keeps maxFolderDepth of them,
// and the 39 beyond count as one wrong-typed member together, not one each.
TEST(StorageFormat, DeepNestingNeitherCrashesNorGrowsTheTreeBeyondTheLimit) {
  std::string deepFolders;
  for (int i = 0; i < maxFolderDepth + 40; ++i) deepFolders += "{\"folderList\": [";
  for (int i = 0; i < maxFolderDepth + 40; ++i) deepFolders += "]}";
  const ParsedStorage parsed = parseStorageText(deepFolders);
  ASSERT_TRUE(parsed.valid);
  EXPECT_EQ(parsed.wrongTypedMembers, 1);
  int depth = 0;
  // Follows the first subfolder down to the folder without any, counting the steps from the root.
  for (const Coffer* folder = &parsed.tree; !folder->folderList.empty();
       folder = &folder->folderList[0]) {
    ++depth;
  }
  EXPECT_EQ(depth, maxFolderDepth);
  expectSameAsLibrary(deepFolders);

  // The nested arrays belong to an unknown member, so they are skipped whatever their depth.
  // Reading order as 3 afterwards shows that the skip ended exactly at the matching bracket.
  std::string deepValue = "{\"extra\": ";
  deepValue += std::string(200000, '[');
  deepValue += std::string(200000, ']');
  deepValue += ", \"order\": 3}";
  const ParsedStorage skipped = parseStorageText(deepValue);
  EXPECT_TRUE(skipped.valid);
  EXPECT_EQ(skipped.tree.order, 3);
}

}  // namespace
}  // namespace quorvel::test
