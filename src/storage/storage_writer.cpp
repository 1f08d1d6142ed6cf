/*
 * Builds the whole text in one string by walking the tree depth first, with the member names in a
 * fixed, sorted order and the depth passed down for the indentation. Strings are checked while
 * they are copied: the first malformed UTF-8 sequence makes text return false, which file and
 * folder pass up until writeStorageText drops the partial output. The reader uses
 * utf8SequenceLength as well, so both sides accept the same sequences.
 */
#include "storage/storage_format.h"

#include <charconv>

namespace quorvel {

// Needs at to lie before end, as the lead byte is read unchecked. Stray continuation bytes, C0, C1
// and anything from F5 up match no range and give 0.
std::size_t utf8SequenceLength(const char* at, const char* end) {
  const auto byte = [&](std::ptrdiff_t k) { return static_cast<unsigned char>(at[k]); };
  const auto continuation = [&](std::ptrdiff_t k, unsigned char low, unsigned char high) {
    // The distance is tested before the byte is read, so a sequence cut off by end gives 0.
    return end - at > k && byte(k) >= low && byte(k) <= high;
  };
  const unsigned char lead = byte(0);
  if (lead >= 0xC2 && lead <= 0xDF) return continuation(1, 0x80, 0xBF) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    // The limits on the second byte do the excluding: from A0 after E0 against overlong forms, up
    // to 9F after ED against surrogates, so ED A0 80 gives 0.
    const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
    return continuation(1, low, high) && continuation(2, 0x80, 0xBF) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    // In the same way, 90 after F0 keeps out values below U+10000, and 8F after F4 those past
    // U+10FFFF.
    const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
    return continuation(1, low, high) && continuation(2, 0x80, 0xBF) &&
                   continuation(3, 0x80, 0xBF)
               ? 4
               : 0;
  }
  return 0;
}

namespace {

class Writer {
 public:
  // depth counts indentation steps, not folder levels: list elements sit two steps below their
  // folder, so the root's files open at 8 spaces and their members at 12. The caller has already
  // indented the opening brace.
  bool folder(const Coffer& node, int depth) {
    out_ += "{\r\n";
    key(depth + 1, "fileList");
    if (node.fileList.empty()) {
      out_ += "[]";
    } else {
      out_ += "[\r\n";
      for (std::size_t i = 0; i < node.fileList.size(); ++i) {
        if (i > 0) out_ += ",\r\n";
        indent(depth + 2);
        if (!file(node.fileList[i], depth + 2)) return false;
      }
      out_ += "\r\n";
      indent(depth + 1);
      out_ += ']';
    }
    out_ += ",\r\n";
    key(depth + 1, "folderList");
    if (node.folderList.empty()) {
      out_ += "[]";
    } else {
      out_ += "[\r\n";
      for (std::size_t i = 0; i < node.folderList.size(); ++i) {
        if (i > 0) out_ += ",\r\n";
        indent(depth + 2);
        if (!folder(node.folderList[i], depth + 2)) return false;
      }
      out_ += "\r\n";
      indent(depth + 1);
      out_ += ']';
    }
    out_ += ",\r\n";
    key(depth + 1, "isExpanded");
    flag(node.isExpanded, true);
    key(depth + 1, "name");
    if (!text(node.name, true)) return false;
    key(depth + 1, "order");
    number(node.order, true);
    key(depth + 1, "path");
    if (!text(node.path, false)) return false;
    close(depth);
    return true;
  }

  // Moves the text out, so the writer is finished after this call.
  std::string take() { return std::move(out_); }

 private:
  bool file(const VFile& node, int depth) {
    out_ += "{\r\n";
    key(depth + 1, "backupFilePath");
    if (!text(node.backupFilePath, true)) return false;
    key(depth + 1, "isActive");
    flag(node.isActive, true);
    key(depth + 1, "isEdited");
    flag(node.isEdited, true);
    key(depth + 1, "isReadOnly");
    flag(node.isReadOnly, true);
    key(depth + 1, "name");
    if (!text(node.name, true)) return false;
    key(depth + 1, "order");
    number(node.order, true);
    key(depth + 1, "path");
    if (!text(node.path, true)) return false;
    key(depth + 1, "session");
    number(node.session, true);
    key(depth + 1, "view");
    number(node.view, false);
    close(depth);
    return true;
  }

  void indent(int depth) { out_.append(static_cast<std::size_t>(depth) * 4, ' '); }

  void key(int depth, const char* name) {
    indent(depth);
    out_ += '"';
    out_ += name;
    out_ += "\": ";
  }

  void close(int depth) {
    out_ += "\r\n";
    indent(depth);
    out_ += '}';
  }

  void separator(bool more) {
    if (more) out_ += ",\r\n";
  }

  void flag(bool value, bool more) {
    out_ += value ? "true" : "false";
    separator(more);
  }

  void number(std::int32_t value, bool more) {
    // The longest value, -2147483648, takes 11 characters. to_chars writes no terminating NUL,
    // hence the append up to result.ptr.
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out_.append(digits, result.ptr);
    separator(more);
  }

  // The library's escaping without ASCII-only output: quote, backslash and the control
  // characters; everything else as it stands.
  bool text(const std::string& value, bool more) {
    static const char hex[] = "0123456789abcdef";
    out_ += '"';
    // Start of the bytes not copied yet. For a"b the quote at 1 flushes a, adds the escaped quote
    // and sets this to 2; the append after the loop brings b.
    std::size_t plainFrom = 0;
    for (std::size_t i = 0; i < value.size();) {
      const auto c = static_cast<unsigned char>(value[i]);
      if (c >= 0x80) {
        const std::size_t length =
            utf8SequenceLength(value.data() + i, value.data() + value.size());
        if (length == 0) return false;
        i += length;
        continue;
      }
      if (c >= 0x20 && c != '"' && c != '\\') {
        ++i;
        continue;
      }
      out_.append(value, plainFrom, i - plainFrom);
      switch (c) {
        case '"': out_ += "\\\""; break;
        case '\\': out_ += "\\\\"; break;
        case '\b': out_ += "\\b"; break;
        case '\f': out_ += "\\f"; break;
        case '\n': out_ += "\\n"; break;
        case '\r': out_ += "\\r"; break;
        case '\t': out_ += "\\t"; break;
        default:
          out_ += "\\u00";
          out_ += hex[c >> 4];
          out_ += hex[c & 0x0F];
          break;
      }
      plainFrom = ++i;
    }
    out_.append(value, plainFrom, std::string::npos);
    out_ += '"';
    separator(more);
    return true;
  }

  std::string out_;
};

}  // namespace

std::optional<std::string> writeStorageText(const Coffer& folder) {
  Writer writer;
  if (!writer.folder(folder, 0)) return std::nullopt;
  return writer.take();
}

}  // namespace quorvel
