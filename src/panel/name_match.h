// Whether an entry's name holds the text typed into the find box, ignoring letter case, on the
// UTF-8 names of the tree. Case is folded code point by code point (the simple folding: one code
// point stays one), for the scripts with letter case that names are written in: Latin, Greek,
// Cyrillic, Armenian, Georgian and the fullwidth forms.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// Turkish has two letters i: dotted i/İ and dotless ı/I. Elsewhere I is the capital of i, İ is
// taken for an i with a dot (it matches i and I) and ı stays a letter of its own.
enum class CaseRules { standard, turkish };

// The rules for the editor's language file: Turkish for "turkish.xml" in any letter case.
CaseRules caseRulesForLanguageFile(std::string_view fileName);

// One code point folded: the small letter of a capital, and the one form of letters with two
// small ones (final sigma, long s). Anything without case comes back as it is.
char32_t foldCase(char32_t codePoint, CaseRules rules);

// The name as folded code points. A byte that does not start a well-formed UTF-8 sequence
// becomes a value above the code point range of its own, so it matches only the same byte.
std::u32string foldedName(std::string_view utf8, CaseRules rules);

class NameMatcher {
 public:
  NameMatcher(std::string_view text, CaseRules rules);
  // No text: nothing matches.
  bool empty() const { return needle_.empty(); }
  bool matches(std::string_view name) const;

 private:
  std::u32string needle_;
  CaseRules rules_;
  mutable std::u32string folded_;  // reused by every call, so a search allocates once
};

}  // namespace quorvel
