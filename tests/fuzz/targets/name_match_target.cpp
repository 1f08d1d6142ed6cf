// The find box's matching on any bytes: the text is the input up to its first zero byte, the
// names the parts after it. A name holds itself and every part of itself; changing the letter
// case of ASCII letters (other than i and I, which Turkish pairs differently) changes no answer;
// folding gives no more code points than the name has bytes and folds nothing twice; and the
// steps through a tree of these names land only on matches, the same ones the highlighted rows
// show.
#include "fuzz_support.h"
#include "targets.h"

#include "panel/name_match.h"
#include "panel/tree_find.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::fuzz {
namespace {

constexpr std::size_t maxNames = 10;

std::vector<std::string> partsOf(std::string_view input) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (parts.size() <= maxNames && start <= input.size()) {
    const std::size_t end = std::min(input.find('\0', start), input.size());
    parts.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// ASCII letters swapped to the other case, leaving i and I alone.
std::string otherCase(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (c == 'i' || c == 'I') continue;
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 32);
    } else if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c + 32);
    }
  }
  return out;
}

// Well-formed UTF-8, checked on its own: the shortest form, no surrogates, nothing past U+10FFFF.
bool wellFormed(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > text.size()) return false;
    std::uint32_t value = length == 1 ? b : b & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      value = (value << 6) | (next & 0x3F);
    }
    const std::uint32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < shortest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

void checkMatching(const std::string& text, const std::string& name, CaseRules rules) {
  const NameMatcher matcher(text, rules);
  const bool answer = matcher.matches(name);
  if (text.empty()) require(!answer, "an empty text matches");
  // A byte that is no UTF-8 in the text may be part of a letter in the name, which it does not
  // match; well-formed text found among the name's bytes is found.
  if (!text.empty() && wellFormed(text) && name.find(text) != std::string::npos) {
    require(answer, "a name does not hold a part of itself");
  }
  require(NameMatcher(otherCase(text), rules).matches(name) == answer, "the text's letter case changes the answer");
  require(matcher.matches(otherCase(name)) == answer, "the name's letter case changes the answer");
  const std::u32string folded = foldedName(name, rules);
  require(folded.size() <= name.size(), "more folded code points than bytes");
  for (char32_t c : folded) {
    if (c <= 0x10FFFF) require(foldCase(c, rules) == c, "a folded code point folds again");
  }
}

// The names as documents of the root and of one folder, numbered top to bottom.
void checkSteps(const std::string& text, const std::vector<std::string>& names) {
  Coffer root;
  root.order = -1;
  Coffer folder;
  folder.name = "F";
  std::int32_t order = 0;
  folder.order = order++;
  for (std::size_t i = 0; i < names.size(); ++i) {
    VFile file;
    file.name = names[i];
    if (i % 2 == 0) {
      file.order = order++;
      folder.fileList.push_back(std::move(file));
    }
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i % 2 == 1) {
      VFile file;
      file.name = names[i];
      file.order = order++;
      root.fileList.push_back(std::move(file));
    }
  }
  root.folderList.push_back(std::move(folder));
  const NameMatcher matcher(text, CaseRules::standard);
  const std::vector<std::int32_t> found = matchingOrders(root, matcher);
  require(std::is_sorted(found.begin(), found.end()), "the highlighted rows are not in tree order");
  VBase* at = stepToMatch(root, matcher, 0, FindStep::first);
  require((at == nullptr) == found.empty(), "the first step and the highlighted rows disagree");
  if (at == nullptr) return;
  require(at->order == found.front(), "the first step is not the topmost match");
  // Going down visits every match once in order and comes back to the first.
  for (std::size_t i = 1; i <= found.size(); ++i) {
    at = stepToMatch(root, matcher, at->key, FindStep::next);
    require(at != nullptr && at->order == found[i % found.size()], "a step down missed a match");
  }
  at = stepToMatch(root, matcher, at->key, FindStep::previous);
  require(at != nullptr && at->order == found.back(), "a step up from the first is not the last");
}

}  // namespace

void nameMatch(std::string_view input) {
  const std::vector<std::string> parts = partsOf(input);
  const std::string& text = parts.front();
  const std::vector<std::string> names(parts.begin() + 1, parts.end());
  for (const std::string& name : names) {
    for (CaseRules rules : {CaseRules::standard, CaseRules::turkish}) {
      checkMatching(text, name, rules);
      if (!name.empty()) require(NameMatcher(name, rules).matches(name), "a name does not hold itself");
    }
  }
  checkSteps(text, names);
}

}  // namespace quorvel::fuzz
