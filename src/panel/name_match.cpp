/*
 * Decides whether a name contains the typed text by folding both to one form of each letter and
 * searching one run of code points for the other. NameMatcher folds the text once, when it is
 * made; matches then folds each name into a reused buffer, ASCII directly and the rest through
 * decodeAt and foldCase. Both sides must be folded by the same rules, which is why the matcher
 * keeps them. Although const, matches writes that buffer, so calls on one matcher must not
 * overlap.
 */
#include "panel/name_match.h"

#include <cstdint>

namespace quorvel {
namespace {

constexpr char32_t dottedCapitalI = 0x0130;
constexpr char32_t dotlessSmallI = 0x0131;
// One past the last code point, so an invalid byte gets a value no letter can have: 0xFF becomes
// 0x1100FF, which the fold tables leave alone.
constexpr char32_t invalidByteBase = 0x110000;

struct Range {
  char32_t first;
  char32_t last;
};

bool in(char32_t c, Range range) { return c >= range.first && c <= range.last; }

// Blocks where capital and small letters alternate, the capital on the even (or odd) one.
struct PairedRange {
  Range range;
  bool capitalIsEven;
};

constexpr PairedRange pairedRanges[] = {
    {{0x0100, 0x012F}, true},  {{0x0132, 0x0137}, true},  {{0x0139, 0x0148}, false},
    {{0x014A, 0x0177}, true},  {{0x0179, 0x017E}, false}, {{0x01CD, 0x01DC}, false},
    {{0x01DE, 0x01EF}, true},  {{0x01F8, 0x021F}, true},  {{0x0222, 0x0233}, true},
    {{0x03D8, 0x03EF}, true},  {{0x0460, 0x0481}, true},  {{0x048A, 0x04BF}, true},
    {{0x04C1, 0x04CE}, false}, {{0x04D0, 0x052F}, true},  {{0x1E00, 0x1E95}, true},
    {{0x1EA0, 0x1EFF}, true},
};

// Blocks of capitals whose small letters lie a fixed distance away.
struct ShiftedRange {
  Range range;
  char32_t shift;
};

constexpr ShiftedRange shiftedRanges[] = {
    {{0x00C0, 0x00D6}, 32},  {{0x00D8, 0x00DE}, 32},  {{0x0388, 0x038A}, 37},
    {{0x038E, 0x038F}, 63},  {{0x0391, 0x03A1}, 32},  {{0x03A3, 0x03AB}, 32},
    {{0x0400, 0x040F}, 80},  {{0x0410, 0x042F}, 32},  {{0x0531, 0x0556}, 48},
    {{0x10A0, 0x10C5}, 7264}, {{0x2160, 0x216F}, 16}, {{0x24B6, 0x24CF}, 26},
    {{0xFF21, 0xFF3A}, 32},  {{0x10400, 0x10427}, 40},
};

// Single letters with a small form of their own, or a second small form.
struct Single {
  char32_t from;
  char32_t to;
};

constexpr Single singles[] = {
    {0x00B5, 0x03BC}, {0x0178, 0x00FF}, {0x017F, 0x0073}, {0x018F, 0x0259}, {0x01C4, 0x01C6},
    {0x01C5, 0x01C6}, {0x01C7, 0x01C9}, {0x01C8, 0x01C9}, {0x01CA, 0x01CC}, {0x01CB, 0x01CC},
    {0x01F1, 0x01F3}, {0x01F2, 0x01F3}, {0x0386, 0x03AC}, {0x038C, 0x03CC}, {0x03C2, 0x03C3},
    {0x03D0, 0x03B2}, {0x03D1, 0x03B8}, {0x03D5, 0x03C6}, {0x03D6, 0x03C0}, {0x03F0, 0x03BA},
    {0x03F1, 0x03C1}, {0x03F5, 0x03B5}, {0x04C0, 0x04CF}, {0x1E9B, 0x1E61}, {0x1E9E, 0x00DF},
    {0x2126, 0x03C9}, {0x212A, 0x006B}, {0x212B, 0x00E5},
};

char32_t foldBeyondAscii(char32_t c) {
  for (const Single& single : singles) {
    if (single.from == c) return single.to;
  }
  for (const ShiftedRange& shifted : shiftedRanges) {
    if (in(c, shifted.range)) return c + shifted.shift;
  }
  for (const PairedRange& paired : pairedRanges) {
    // Only the capital of a pair moves: U+0139 lies in a block with odd capitals and becomes
    // U+013A, while U+013A fails the parity test and stays.
    if (in(c, paired.range) && ((c % 2 == 0) == paired.capitalIsEven)) return c + 1;
  }
  return c;
}

// The code point starting at text[at], and how many bytes it takes; a byte that starts no
// well-formed sequence (overlong, a surrogate, past U+10FFFF, cut short) is taken alone.
char32_t decodeAt(std::string_view text, std::size_t at, std::size_t& length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  length = 1;
  if (lead < 0x80) return lead;
  std::size_t count = 0;
  char32_t value = 0;
  char32_t lowest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    count = 1, value = lead & 0x1F, lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    count = 2, value = lead & 0x0F, lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    count = 3, value = lead & 0x07, lowest = 0x10000;
  } else {
    return invalidByteBase + lead;
  }
  // The last byte needed is at + count, so this keeps the loop inside the text: a three-byte lead
  // at 0 in a two-byte text fails, as 0 + 2 >= 2.
  if (at + count >= text.size()) return invalidByteBase + lead;
  for (std::size_t i = 1; i <= count; ++i) {
    const unsigned char next = byte(at + i);
    // length is still 1 here, so the byte that broke the sequence is read again as a start of its
    // own.
    if ((next & 0xC0) != 0x80) return invalidByteBase + lead;
    value = (value << 6) | (next & 0x3F);
  }
  // lowest catches overlong forms: E0 80 80 decodes to 0, below 0x800. F4 90 80 80 would give
  // 0x110000, the very value where the invalid bytes begin.
  if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return invalidByteBase + lead;
  }
  length = count + 1;
  return value;
}

void foldInto(std::string_view utf8, CaseRules rules, std::u32string& out) {
  out.clear();
  for (std::size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    if (lead < 0x80) {
      // Most names are ASCII: no table to look at.
      char32_t c = lead;
      if (c >= 'A' && c <= 'Z') c = (rules == CaseRules::turkish && c == 'I') ? dotlessSmallI : c + 32;
      out.push_back(c);
      ++at;
      continue;
    }
    std::size_t length = 1;
    out.push_back(foldCase(decodeAt(utf8, at, length), rules));
    at += length;
  }
}

}  // namespace

CaseRules caseRulesForLanguageFile(std::string_view fileName) {
  constexpr std::string_view turkish = "turkish.xml";
  if (fileName.size() != turkish.size()) return CaseRules::standard;
  for (std::size_t i = 0; i < turkish.size(); ++i) {
    char c = fileName[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != turkish[i]) return CaseRules::standard;
  }
  return CaseRules::turkish;
}

char32_t foldCase(char32_t c, CaseRules rules) {
  if (c == 'I') return rules == CaseRules::turkish ? dotlessSmallI : U'i';
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0x80) return c;
  // Its small letter is i in Turkish; elsewhere it reads as an i with a dot.
  if (c == dottedCapitalI) return U'i';
  return foldBeyondAscii(c);
}

std::u32string foldedName(std::string_view utf8, CaseRules rules) {
  std::u32string folded;
  foldInto(utf8, rules, folded);
  return folded;
}

// needle_ is declared before rules_ and so initialised first; folding with the parameter avoids
// reading the member before it is set.
NameMatcher::NameMatcher(std::string_view text, CaseRules rules)
    : needle_(foldedName(text, rules)), rules_(rules) {}

bool NameMatcher::matches(std::string_view name) const {
  // find places an empty needle at 0, so without this line an empty text would match every name.
  if (needle_.empty()) return false;
  foldInto(name, rules_, folded_);
  return folded_.find(needle_) != std::u32string::npos;
}

}  // namespace quorvel
