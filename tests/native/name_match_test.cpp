#include "panel/name_match.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel {
namespace {

using Rules = CaseRules;

TEST(NameMatch, ANameHoldsTheTextInAnyLetterCase) {
  struct Case {
    const char* text;
    const char* name;
    Rules rules;
    bool matches;
  };
  const Case cases[] = {
      {"read", "README.md", Rules::standard, true},
      {"ME.M", "readme.md", Rules::standard, true},
      {"todo", "to do.txt", Rules::standard, false},
      {"txt", "notes.txt", Rules::standard, true},
      {"notes.txt.bak", "notes.txt", Rules::standard, false},  // longer than the name
      {"", "notes.txt", Rules::standard, false},               // no text finds nothing
      {"x", "", Rules::standard, false},
      // Latin-1, Latin Extended-A and B, and the letters of Latin Extended Additional.
      {"ÉTÉ", "été.txt", Rules::standard, true},
      {"ÆØÅ", "æøå", Rules::standard, true},
      {"ÿ", "Ÿ", Rules::standard, true},
      {"ŁÓDŹ", "łódź", Rules::standard, true},
      {"ŒUVRE", "œuvre", Rules::standard, true},
      {"ǅ", "ǆ", Rules::standard, true},
      {"Ə", "əla", Rules::standard, true},
      {"ẞ", "straße", Rules::standard, true},
      {"ỆT", "việt", Rules::standard, true},
      {"ſ", "S", Rules::standard, true},
      // German ß is one letter: simple folding does not make it "ss".
      {"ss", "straße", Rules::standard, false},
      // Greek, with its final sigma, and Cyrillic, Armenian, Georgian, fullwidth.
      {"ΟΔΟΣ", "οδος", Rules::standard, true},
      {"σ", "λόγος", Rules::standard, true},
      {"ΆΈΉ", "άέή", Rules::standard, true},
      {"МОСКВА", "москва.txt", Rules::standard, true},
      {"ЁЖ", "ёж", Rules::standard, true},
      {"ҐӀ", "ґӏ", Rules::standard, true},
      {"ԱՐ", "ար", Rules::standard, true},
      {"Ⴀ", "ⴀ", Rules::standard, true},
      {"ＡＢ", "ａｂ", Rules::standard, true},
      {"K", "\u212Aelvin", Rules::standard, true},  // the Kelvin sign is a K
      // Letters that only look alike stay apart.
      {"a", "а", Rules::standard, false},  // Latin and Cyrillic a
      {"e", "é", Rules::standard, false},  // no accent folding
      // Turkish i: dotted i/İ and dotless ı/I are two letters.
      {"istanbul", "İSTANBUL", Rules::turkish, true},
      {"İSTANBUL", "istanbul", Rules::turkish, true},
      {"ISPARTA", "ısparta", Rules::turkish, true},
      {"ısparta", "ISPARTA", Rules::turkish, true},
      {"ISPARTA", "isparta", Rules::turkish, false},
      {"istanbul", "ISTANBUL", Rules::turkish, false},
      {"kırmızı", "KIRMIZI.txt", Rules::turkish, true},
      // Elsewhere I is the capital of i, İ an i with a dot, and ı a letter of its own.
      {"ISPARTA", "isparta", Rules::standard, true},
      {"istanbul", "İstanbul", Rules::standard, true},
      {"İ", "I", Rules::standard, true},
      {"kirmizi", "kırmızı", Rules::standard, false},
      {"ı", "I", Rules::standard, false},
      // Beyond the first plane (Deseret has case) and text without case.
      {"\U00010400", "\U00010428", Rules::standard, true},
      {"日本", "日本語.txt", Rules::standard, true},
      {"😀", "a😀b", Rules::standard, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + c.name + (c.rules == Rules::turkish ? " (Turkish)" : ""));
    EXPECT_EQ(NameMatcher(c.text, c.rules).matches(c.name), c.matches);
  }
}

TEST(NameMatch, BytesThatAreNoUtf8MatchOnlyThemselves) {
  struct Case {
    std::string text;
    std::string name;
    bool matches;
  };
  const Case cases[] = {
      {"\xFF", "a\xFF" "b", true},
      {"\xFF", "a\xFE" "b", false},
      {"\xC3", "\xC3\xA9", false},             // a lead byte does not match the letter it starts
      {"\xC3", "ab\xC3", true},                // cut short at the end
      {"\xC0\xAF", "/", false},                // overlong, not a slash
      {"\xED\xA0\x80", "\xED\xA0\x80", true},  // an encoded surrogate, byte by byte
      {"\xF4\x90\x80\x80", "x\xF4\x90\x80\x80", true},  // past U+10FFFF
      {"\xC9", "\xC3\x89", false},             // not Latin-1 É
      {"é", "\xC3\xA9", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text) + " in " + testing::PrintToString(c.name));
    EXPECT_EQ(NameMatcher(c.text, Rules::standard).matches(c.name), c.matches);
  }
}

TEST(NameMatch, FoldingGivesOneFormPerLetterAndKeepsWhatHasNoCase) {
  // Every code point of the first plane and of Deseret: folding twice changes nothing, and
  // folded letters are never capitals of ASCII.
  for (char32_t c = 0; c < 0x10450; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    for (Rules rules : {Rules::standard, Rules::turkish}) {
      const char32_t once = foldCase(c, rules);
      ASSERT_EQ(foldCase(once, rules), once) << std::hex << static_cast<std::uint32_t>(c);
      ASSERT_FALSE(once >= 'A' && once <= 'Z') << std::hex << static_cast<std::uint32_t>(c);
    }
  }
  const std::u32string expected = {U'a', U'é', U'σ', U'σ', U'д', 0x110000 + 0xFF, U'7', U'-'};
  EXPECT_EQ(foldedName("AÉΣςД\xFF" "7-", Rules::standard), expected);
}

TEST(NameMatch, TurkishRulesForTheTurkishLanguageFile) {
  EXPECT_EQ(caseRulesForLanguageFile("turkish.xml"), Rules::turkish);
  EXPECT_EQ(caseRulesForLanguageFile("Turkish.XML"), Rules::turkish);
  for (const char* other : {"english.xml", "", "turkish", "turkish.xml.bak", "german.xml"}) {
    EXPECT_EQ(caseRulesForLanguageFile(other), Rules::standard) << other;
  }
}

}  // namespace
}  // namespace quorvel
