// The report's encodings, each against a reference written out plainly here: base64 bit by bit,
// percent-encoding from the code points, and the report lines, whose trees must come back from
// their base64 as the anonymised tree.
#include "fuzz_support.h"
#include "targets.h"

#include "diagnostics/report.h"
#include "storage/storage.h"
#include "storage/storage_format.h"

#include <cstdint>
#include <string>

namespace quorvel::fuzz {
namespace {

// Writes the input as a string of '0' and '1' characters, fills it up to a multiple of six and
// maps each group to a letter. "M" is 01001101, filled up to 010011 010000, which are 19 and 16,
// so the result is "TQ==".
std::string referenceBase64(std::string_view bytes) {
  const std::string alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bits;
  for (const char c : bytes) {
    for (int bit = 7; bit >= 0; --bit) bits += ((static_cast<unsigned char>(c) >> bit) & 1) ? '1' : '0';
  }
  while (bits.size() % 6 != 0) bits += '0';
  std::string out;
  for (std::size_t i = 0; i < bits.size(); i += 6) {
    out += alphabet[std::stoi(bits.substr(i, 6), nullptr, 2)];
  }
  while (out.size() % 4 != 0) out += '=';
  return out;
}

std::string referenceBase64Decode(std::string_view text) {
  const std::string alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bits;
  for (const char c : text) {
    // Padding ends the text; whatever follows the first '=' is not looked at.
    if (c == '=') break;
    const std::size_t value = alphabet.find(c);
    require(value != std::string::npos, "a character outside the base64 alphabet");
    for (int bit = 5; bit >= 0; --bit) bits += ((value >> bit) & 1) ? '1' : '0';
  }
  std::string out;
  // Only whole bytes are taken. "TQ" gives 12 bits: the first eight are "M" and the last four are
  // the encoder's fill, which is dropped.
  for (std::size_t i = 0; i + 8 <= bits.size(); i += 8) {
    out += static_cast<char>(std::stoi(bits.substr(i, 8), nullptr, 2));
  }
  return out;
}

// Joins UTF-16 units into code points, splits each into its UTF-8 bytes and escapes those bytes,
// except for letters, digits and the four marks that stand for themselves.
std::u16string referencePercentEncode(std::u16string_view text) {
  std::u16string out;
  const auto escapeByte = [&out](unsigned byte) {
    const char* digits = "0123456789ABCDEF";
    out += u'%';
    out += static_cast<char16_t>(digits[byte / 16]);
    out += static_cast<char16_t>(digits[byte % 16]);
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // The pair D83D DE00 gives 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600. The low half is then
      // skipped, or the next round would take it for a lone surrogate.
      c = 0x10000 + (c - 0xD800) * 0x400 + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // A surrogate without its partner has no UTF-8 form, so the replacement character takes its
      // place and comes out as %EF%BF%BD.
      c = 0xFFFD;
    }
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (letter || digit || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char16_t>(c);
    } else if (c == ' ') {
      out += u"%20";
    } else if (c < 0x80) {
      escapeByte(c);
    } else if (c < 0x800) {
      // Division and remainder by 64 split off six bits at a time: U+00E9 is 233 = 3 * 64 + 41,
      // which gives C3 and A9.
      escapeByte(0xC0 + c / 64);
      escapeByte(0x80 + c % 64);
    } else if (c < 0x10000) {
      escapeByte(0xE0 + c / 4096);
      escapeByte(0x80 + c / 64 % 64);
      escapeByte(0x80 + c % 64);
    } else {
      // For U+1F600 the four quotients are 0, 31, 24 and 0, so the bytes are F0 9F 98 80.
      escapeByte(0xF0 + c / 262144);
      escapeByte(0x80 + c / 4096 % 64);
      escapeByte(0x80 + c / 64 % 64);
      escapeByte(0x80 + c % 64);
    }
  }
  return out;
}

// Every name and path is the placeholder of the node's own order.
void requireAnonymous(const Coffer& folder) {
  const std::string own = "xxx " + std::to_string(folder.order);
  require(folder.name == own && folder.path == own, "a folder keeps its name");
  for (const VFile& file : folder.fileList) {
    const std::string placeholder = "xxx " + std::to_string(file.order);
    // The backup path has to hold the placeholder in every file, whether or not the stored
    // document had a backup.
    require(file.name == placeholder && file.path == placeholder &&
                file.backupFilePath == placeholder,
            "a document keeps its name");
  }
  for (const Coffer& sub : folder.folderList) requireAnonymous(sub);
}

}  // namespace

// The same bytes serve as raw data, as UTF-16 text and as a storage file. The first two checks run
// for any input, the report checks only when the bytes parse as storage.
void reportEncodings(std::string_view input) {
  QuietLog quiet;
  const std::string encoded = base64Encode(input);
  require(encoded == referenceBase64(input), "base64 differs from the reference");
  require(referenceBase64Decode(encoded) == input, "base64 does not decode to its input");

  std::u16string wide;
  // Two bytes make one unit, low byte first, and an odd last byte is left out. Arbitrary bytes can
  // form lone surrogates, so that branch of the reference is reached too.
  for (std::size_t i = 0; i + 1 < input.size(); i += 2) {
    wide += static_cast<char16_t>(static_cast<unsigned char>(input[i]) |
                                  (static_cast<unsigned char>(input[i + 1]) << 8));
  }
  require(percentEncode(wide) == referencePercentEncode(wide),
          "percent-encoding differs from the reference");

  const ParsedStorage parsed = parseStorageText(input);
  if (!parsed.valid) return;
  // The trees' walks in the report are recursive; the reader's limit keeps them shallow enough.
  setReportState(parsed.tree, parsed.tree, -1, -1);
  UncompressedReport uncompressed;
  const std::string report = reportText("1.0.0.0", uncompressed);
  const std::string marker = "Old Root: ";
  const std::size_t start = report.find(marker);
  require(start != std::string::npos, "no old root line");
  // The search begins at the marker, so it finds the blank line that closes this entry and not an
  // earlier one.
  const std::size_t end = report.find("\r\n\r\n", start);
  require(end != std::string::npos, "the old root line has no end");
  // Only the text between marker and blank line is decoded; a stray character in it fails inside
  // the decoder.
  const std::string json = referenceBase64Decode(
      std::string_view(report).substr(start + marker.size(), end - start - marker.size()));
  const ParsedStorage reported = parseStorageText(json);
  require(reported.valid && reported.wrongTypedMembers == 0, "the reported tree does not read back");
  requireAnonymous(reported.tree);
  // Sizes are compared for the root's own lists only, while requireAnonymous above goes through
  // all levels.
  require(reported.tree.fileList.size() == parsed.tree.fileList.size() &&
              reported.tree.folderList.size() == parsed.tree.folderList.size(),
          "the reported tree lost nodes");
  const std::string display = treeDisplayText(parsed.tree);
  // The dialog's edit boxes break lines at CR LF only: every line end is one, and no CR stands
  // alone.
  for (std::size_t at = 0; at < display.size(); ++at) {
    // The tests on the position come first, so neither neighbour is read outside the text.
    if (display[at] == '\n') require(at > 0 && display[at - 1] == '\r', "a line end without CR");
    if (display[at] == '\r') require(at + 1 < display.size() && display[at + 1] == '\n', "a CR alone");
  }
  // Empty trees replace this input's trees in the report state, so the next input does not start
  // with them.
  setReportState(Coffer{}, Coffer{}, -1, -1);
}

}  // namespace quorvel::fuzz
