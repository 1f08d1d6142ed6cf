/*
 * One cursor moves forward over the text while recursive methods fill the folder and file structs
 * in place. parseStorageText starts Reader::read, which gives the root object to folder; folder
 * reads its lists through list, which calls file or folder for each object in them. Two kinds of
 * trouble are kept apart: a syntax error returns false through every caller and ends the parse,
 * while a value of the wrong type leaves a default in its field, is counted, and reading goes on.
 * Values the tree has no use for go through skipValue, so they must still be valid JSON.
 */
#include "storage/storage_format.h"

#include "host/text_codec.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

// A strict JSON reader (the grammar the library accepts: no comments, a byte order mark allowed
// in front, a NUL byte taken as the end of the text) that builds the tree while it reads. A key
// given twice counts with its last value, as in the library's document.

namespace quorvel {

namespace {

enum class FolderKey { fileList, folderList, isExpanded, name, order, path, other };
enum class FileKey { backupFilePath, isActive, isEdited, isReadOnly, name, order, path, session,
                     view, other };

// The match is exact and case-sensitive. A key that gives other is skipped by the caller without
// counting as wrong-typed.
FolderKey folderKey(const std::string& key) {
  if (key == "fileList") return FolderKey::fileList;
  if (key == "folderList") return FolderKey::folderList;
  if (key == "isExpanded") return FolderKey::isExpanded;
  if (key == "name") return FolderKey::name;
  if (key == "order") return FolderKey::order;
  if (key == "path") return FolderKey::path;
  return FolderKey::other;
}

FileKey fileKey(const std::string& key) {
  if (key == "backupFilePath") return FileKey::backupFilePath;
  if (key == "isActive") return FileKey::isActive;
  if (key == "isEdited") return FileKey::isEdited;
  if (key == "isReadOnly") return FileKey::isReadOnly;
  if (key == "name") return FileKey::name;
  if (key == "order") return FileKey::order;
  if (key == "path") return FileKey::path;
  if (key == "session") return FileKey::session;
  if (key == "view") return FileKey::view;
  return FileKey::other;
}

// Which members of one object ended up of the wrong type: the last occurrence of a key decides.
class WrongMembers {
 public:
  // Clearing the bit matters as much as setting it: for "order": "x" followed by "order": 3 the
  // second call takes the mark back and nothing is counted. member is a bit number, so it must
  // stay below the width of unsigned and be unique within one kind of object.
  void set(int member, bool wrong) {
    const unsigned bit = 1u << member;
    mask_ = wrong ? (mask_ | bit) : (mask_ & ~bit);
  }
  int count() const {
    int n = 0;
    // m &= m - 1 drops the lowest set bit, so the loop runs once per wrong member: 100101 becomes
    // 100100, 100000, 0 and gives 3.
    for (unsigned m = mask_; m != 0; m &= m - 1) ++n;
    return n;
  }

 private:
  unsigned mask_ = 0;
};

class Reader {
 public:
  // Keeps pointers into the text without copying it, so the text must outlive the reader.
  explicit Reader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  bool read(Coffer& root, int& wrongTyped) {
    // A first byte EF can only belong to a byte order mark here, because no JSON value starts with
    // it; an incomplete mark therefore fails the text.
    if (end_ - p_ >= 1 && static_cast<unsigned char>(*p_) == 0xEF) {
      if (end_ - p_ < 3 || static_cast<unsigned char>(p_[1]) != 0xBB ||
          static_cast<unsigned char>(p_[2]) != 0xBF) {
        return false;
      }
      p_ += 3;
    }
    skipSpace();
    if (peek() == '{') {
      if (!folder(root, 0, wrongTyped)) return false;
    } else {
      // Valid JSON with another kind of root, such as [] or 5, is still a valid text: the tree
      // stays empty and one wrong type is counted. An empty text fails in skipValue, as it holds
      // no value.
      if (!skipValue()) return false;
      ++wrongTyped;
    }
    skipSpace();
    return p_ == end_ || *p_ == '\0';
  }

 private:
  // Gives NUL at the end of the text, which matches no character the grammar asks for, so callers
  // can test the next character without a bounds check of their own.
  char peek() const { return p_ < end_ ? *p_ : '\0'; }

  void skipSpace() {
    while (p_ < end_) {
      // The stored layout indents with runs of spaces: pass them eight at a time.
      while (end_ - p_ >= 8 && std::memcmp(p_, "        ", 8) == 0) p_ += 8;
      // The runs may end exactly at the end of the text.
      if (p_ == end_) return;
      const char c = *p_;
      if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
      ++p_;
    }
  }

  bool take(char c) {
    if (peek() != c) return false;
    ++p_;
    return true;
  }

  // On a mismatch the cursor stays part way through the word. That does no harm, because a false
  // here ends the whole parse.
  bool literal(const char* word) {
    for (const char* w = word; *w != '\0'; ++w, ++p_) {
      if (p_ >= end_ || *p_ != *w) return false;
    }
    return true;
  }

  // Members of an object, each handed to onMember after its key and colon; the callback reads
  // the value.
  template <typename OnMember>
  bool members(OnMember&& onMember) {
    ++p_;  // the opening brace
    skipSpace();
    if (take('}')) return true;
    while (true) {
      // After a comma the loop comes back to this test, so a trailing comma as in {"a":1,} fails
      // for want of a quote.
      if (peek() != '"' || !string(key_)) return false;
      skipSpace();
      if (!take(':')) return false;
      skipSpace();
      // key_ is shared by every nesting level and is overwritten as soon as the value is an object
      // with members. The callback must therefore decide what the key means before it reads the
      // value, and not look at it afterwards.
      if (!onMember(key_)) return false;
      skipSpace();
      if (take(',')) {
        skipSpace();
        continue;
      }
      return take('}');
    }
  }

  template <typename OnElement>
  bool elements(OnElement&& onElement) {
    ++p_;  // the opening bracket
    skipSpace();
    if (take(']')) return true;
    while (true) {
      if (!onElement()) return false;
      skipSpace();
      if (take(',')) {
        skipSpace();
        continue;
      }
      return take(']');
    }
  }

  bool folder(Coffer& node, int depth, int& wrongTyped) {
    WrongMembers wrong;
    // The counts from inside each list are held apart until the object ends, so that a repeated
    // "fileList" or "folderList" can throw away what its earlier occurrence added.
    int filesWrong = 0;
    int foldersWrong = 0;
    const bool ok = members([&](const std::string& key) {
      switch (folderKey(key)) {
        case FolderKey::fileList:
          return list(node.fileList, filesWrong, wrong, 0, [&](VFile& file, int& inside) {
            return this->file(file, inside);
          });
        case FolderKey::folderList:
          // The root has depth 0, so a folder at depth 512 is still read, but a folder list in it
          // that is not empty is passed over by skipValue, which does not recurse, and counts as
          // one wrong member.
          if (depth >= maxFolderDepth) {
            // The deepest folders may hold no folders, which the writer writes as an empty
            // list; only folders below the limit count as wrong-typed.
            if (emptyList()) {
              // An earlier occurrence of the key may have been read differently, so the list, its
              // inner count and its mark are all set anew.
              node.folderList.clear();
              foldersWrong = 0;
              wrong.set(1, false);
              return true;
            }
            node.folderList.clear();
            foldersWrong = 0;
            wrong.set(1, true);
            return skipValue();
          }
          return list(node.folderList, foldersWrong, wrong, 1, [&](Coffer& sub, int& inside) {
            return folder(sub, depth + 1, inside);
          });
        case FolderKey::isExpanded: return flag(node.isExpanded, wrong, 2);
        case FolderKey::name: return text(node.name, wrong, 3);
        case FolderKey::order: return number(node.order, wrong, 4);
        case FolderKey::path: return text(node.path, wrong, 5);
        case FolderKey::other: return skipValue();
      }
      return false;
    });
    wrongTyped += wrong.count() + filesWrong + foldersWrong;
    return ok;
  }

  bool file(VFile& node, int& wrongTyped) {
    WrongMembers wrong;
    const bool ok = members([&](const std::string& key) {
      switch (fileKey(key)) {
        case FileKey::backupFilePath: return text(node.backupFilePath, wrong, 0);
        case FileKey::isActive: return flag(node.isActive, wrong, 1);
        case FileKey::isEdited: return flag(node.isEdited, wrong, 2);
        case FileKey::isReadOnly: return flag(node.isReadOnly, wrong, 3);
        case FileKey::name: return text(node.name, wrong, 4);
        case FileKey::order: return number(node.order, wrong, 5);
        case FileKey::path: return text(node.path, wrong, 6);
        case FileKey::session: return number(node.session, wrong, 7);
        case FileKey::view: return number(node.view, wrong, 8);
        case FileKey::other: return skipValue();
      }
      return false;
    });
    wrongTyped += wrong.count();
    return ok;
  }

  // A list member: a new array replaces what an earlier key of the same name gave.
  template <typename Node, typename ReadNode>
  bool list(std::vector<Node>& field, int& insideWrong, WrongMembers& wrong, int member,
            ReadNode&& readNode) {
    // Done before the type is known: when a repeated key brings something other than an array, the
    // earlier list must not survive.
    field.clear();
    insideWrong = 0;
    if (peek() != '[') {
      wrong.set(member, true);
      return skipValue();
    }
    wrong.set(member, false);
    return elements([&] {
      // The reference stays valid while the element is read, because nested reads grow only the
      // lists inside node, never field itself. An element that is no object keeps its default
      // entry and counts one: [7, {}] gives two entries and one wrong type.
      Node& node = field.emplace_back();
      if (peek() == '{') return readNode(node, insideWrong);
      ++insideWrong;
      return skipValue();
    });
  }

  bool text(std::string& field, WrongMembers& wrong, int member) {
    if (peek() == '"') {
      wrong.set(member, false);
      return string(field);
    }
    // The field is emptied so that a wrong-typed repeat does not leave the earlier string behind;
    // flag and number reset their fields for the same reason.
    field.clear();
    wrong.set(member, true);
    return skipValue();
  }

  bool flag(bool& field, WrongMembers& wrong, int member) {
    if (peek() == 't' || peek() == 'f') {
      // One letter decides the value, and literal then checks the rest of the word, so "tru" fails
      // the whole text instead of counting as a wrong type.
      field = peek() == 't';
      wrong.set(member, false);
      return literal(field ? "true" : "false");
    }
    field = false;
    wrong.set(member, true);
    return skipValue();
  }

  bool number(std::int32_t& field, WrongMembers& wrong, int member) {
    const char c = peek();
    if (c == '-' || (c >= '0' && c <= '9')) {
      std::optional<std::int32_t> value;
      if (!numberToken(&value)) return false;
      // A well-formed number outside the 32-bit range is a wrong type, not a syntax error:
      // 3000000000 stores 0 and is counted, while 2.9 stores 2 and is not.
      field = value.value_or(0);
      wrong.set(member, !value.has_value());
      return true;
    }
    field = 0;
    wrong.set(member, true);
    return skipValue();
  }

  // A number by the JSON grammar. Whole numbers are read as 64-bit integers, falling back to a
  // double when they do not fit; a double that is not finite fails the whole text.
  bool numberToken(std::optional<std::int32_t>* value) {
    const char* start = p_;
    const bool negative = take('-');
    // A leading zero stands alone. For 012 the token ends after the 0, and the caller then fails
    // on the 1, where it expects a comma or a closing bracket.
    if (take('0')) {
    } else if (peek() >= '1' && peek() <= '9') {
      while (peek() >= '0' && peek() <= '9') ++p_;
    } else {
      return false;
    }
    bool whole = true;
    if (take('.')) {
      whole = false;
      if (!(peek() >= '0' && peek() <= '9')) return false;
      while (peek() >= '0' && peek() <= '9') ++p_;
    }
    if (peek() == 'e' || peek() == 'E') {
      whole = false;
      ++p_;
      if (peek() == '+' || peek() == '-') ++p_;
      if (!(peek() >= '0' && peek() <= '9')) return false;
      while (peek() >= '0' && peek() <= '9') ++p_;
    }
    if (whole) {
      std::uint64_t magnitude = 0;
      bool fits = true;
      for (const char* d = start + (negative ? 1 : 0); d < p_; ++d) {
        const auto digit = static_cast<std::uint64_t>(*d - '0');
        // Tests before multiplying, so magnitude never wraps. At 1844674407370955161 a next digit
        // 5 still fits (18446744073709551615 is the 64-bit maximum), while a 6 lowers the quotient
        // by one and is refused.
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
          fits = false;
          break;
        }
        magnitude = magnitude * 10 + digit;
      }
      if (fits && !negative) {
        if (value != nullptr) *value = storedInt32FromUnsigned(magnitude);
        return true;
      }
      // The lowest signed value has a magnitude one above the highest, so it cannot be made by
      // negating a positive number and gets a case of its own below. Negative numbers beyond it go
      // on to the double.
      constexpr auto lowestMagnitude =
          static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1;
      if (fits && magnitude <= lowestMagnitude) {
        const std::int64_t signedValue =
            magnitude == lowestMagnitude ? std::numeric_limits<std::int64_t>::min()
                                         : -static_cast<std::int64_t>(magnitude);
        if (value != nullptr) *value = storedInt32FromSigned(signedValue);
        return true;
      }
    }
    std::string token(start, p_);
    // strtod expects the decimal point of the current C locale. Where that is a comma, 1.5 would
    // be read as 1, so the point in the copied token is exchanged first.
    const char point = *std::localeconv()->decimal_point;
    if (point != '.') {
      for (char& ch : token) {
        if (ch == '.') ch = point;
      }
    }
    const double parsed = std::strtod(token.c_str(), nullptr);
    // A number such as 1e400 overflows to infinity and fails the text, even in a member that is
    // only skipped.
    if (!std::isfinite(parsed)) return false;
    if (value != nullptr) *value = storedInt32FromFloat(parsed);
    return true;
  }

  int codeUnit() {
    if (end_ - p_ < 4) return -1;
    int unit = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = hexDigitValue(p_[i]);
      if (digit < 0) return -1;
      unit = unit * 16 + digit;
    }
    p_ += 4;
    return unit;
  }

  bool escape(std::string& out) {
    const char c = peek();
    ++p_;
    switch (c) {
      case '"': out += '"'; return true;
      case '\\': out += '\\'; return true;
      case '/': out += '/'; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': break;
      default: return false;
    }
    const int first = codeUnit();
    // A low surrogate may only follow a high one, so a lone one fails the text.
    if (first < 0 || (first >= 0xDC00 && first <= 0xDFFF)) return false;
    if (first < 0xD800 || first > 0xDBFF) {
      appendUtf8(out, static_cast<unsigned>(first));
      return true;
    }
    if (!take('\\') || !take('u')) return false;
    const int second = codeUnit();
    // The -1 of a failed codeUnit is below DC00 too, so this one test covers both cases. For D83D
    // and DE00 the sum below is 10000 + F400 + 200, which is U+1F600.
    if (second < 0xDC00 || second > 0xDFFF) return false;
    appendUtf8(out, 0x10000 + ((static_cast<unsigned>(first) - 0xD800) << 10) +
                        (static_cast<unsigned>(second) - 0xDC00));
    return true;
  }

  // The caller has seen the opening quote. Stretches of plain ASCII are appended in one piece;
  // only escapes and bytes from 80 up are handled singly.
  bool string(std::string& out) {
    out.clear();
    ++p_;  // the opening quote
    while (true) {
      const char* run = p_;
      while (p_ < end_) {
        const auto c = static_cast<unsigned char>(*p_);
        if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
        ++p_;
      }
      out.append(run, p_);
      if (p_ >= end_) return false;
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        return true;
      }
      if (c == '\\') {
        ++p_;
        if (!escape(out)) return false;
      } else if (c >= 0x80) {
        const std::size_t length = utf8SequenceLength(p_, end_);
        if (length == 0) return false;
        out.append(p_, length);
        p_ += length;
      } else {
        return false;  // a control character
      }
    }
  }

  // An empty array, taken; anything else is left unread.
  bool emptyList() {
    // The start is kept because the caller passes anything else to skipValue, which has to see the
    // value from its first character.
    const char* start = p_;
    if (take('[')) {
      skipSpace();
      if (take(']')) return true;
    }
    p_ = start;
    return false;
  }

  // Any JSON value, checked and passed over without recursion, so that no nesting depth in a
  // member the tree does not use can exhaust the stack.
  bool skipValue() {
    std::vector<char>& open = open_;
    // The value is complete once the stack is back at this height. Nesting lives in this vector,
    // one character per open bracket, instead of in calls.
    const std::size_t base = open.size();
    while (true) {
      skipSpace();
      const char c = peek();
      bool valueDone = true;
      if (c == '{' || c == '[') {
        ++p_;
        skipSpace();
        if (take(c == '{' ? '}' : ']')) {
          valueDone = true;
        } else {
          // Only containers with content are stacked; an empty one is already a finished value. In
          // an object the first key is read here, so the next round starts at its value.
          open.push_back(c);
          valueDone = false;
          if (c == '{' && !keyAndColon()) return false;
        }
      } else if (c == '"') {
        if (!string(scratch_)) return false;
      } else if (c == 't') {
        if (!literal("true")) return false;
      } else if (c == 'f') {
        if (!literal("false")) return false;
      } else if (c == 'n') {
        if (!literal("null")) return false;
      } else if (c == '-' || (c >= '0' && c <= '9')) {
        if (!numberToken(nullptr)) return false;
      } else {
        return false;
      }
      if (!valueDone) continue;
      // After a value: close what ends here, or move on to the next element or member.
      while (true) {
        // For [1,{"a":2}] the 1 leads to the comma and a new round, the 2 is followed by } and
        // then ], each taking one entry off, and the check then ends the skip.
        if (open.size() == base) return true;
        skipSpace();
        if (take(',')) {
          if (open.back() == '{') {
            skipSpace();
            if (!keyAndColon()) return false;
          }
          break;
        }
        if (take(open.back() == '{' ? '}' : ']')) {
          open.pop_back();
          continue;
        }
        return false;
      }
    }
  }

  bool keyAndColon() {
    if (peek() != '"' || !string(scratch_)) return false;
    skipSpace();
    return take(':');
  }

  const char* p_;
  const char* end_;
  std::string key_;
  // Takes keys and strings that are checked but not kept, apart from key_, which belongs to
  // members.
  std::string scratch_;
  std::vector<char> open_;
};

}  // namespace

ParsedStorage parseStorageText(std::string_view text) {
  ParsedStorage parsed;
  Reader reader(text);
  parsed.valid = reader.read(parsed.tree, parsed.wrongTypedMembers);
  // A failed read leaves a half-filled tree and a partial count; both are reset so that an invalid
  // text gives the same result wherever it broke off.
  if (!parsed.valid) {
    parsed.tree = Coffer{};
    parsed.wrongTypedMembers = 0;
  }
  return parsed;
}

}  // namespace quorvel
