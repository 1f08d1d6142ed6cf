/*
 * Turns two trees and two orders into a text report and into links that carry such text.
 * setReportState fills four globals that reportText reads later, so it has to run first; until
 * then the trees are default-constructed and the orders are -1. Each tree is copied, sorted,
 * stripped of its names, written as JSON, compressed by the caller's ReportCompressor and encoded
 * in base64. treeDisplayText takes the same route only as far as the JSON. The link builders
 * percent-encode the finished text they are given.
 */
#include "diagnostics/report.h"

#include "diagnostics/report_settings.h"
#include "host/text_codec.h"
#include "storage/storage.h"

#include <nlohmann/json.hpp>

#include <string>

namespace quorvel {

Coffer reportBeforeTree;
Coffer reportAfterTree;
std::int32_t reportOldOrder = -1;
std::int32_t reportNewOrder = -1;

namespace {

// Leaves a code fence open, which issueBody closes after the report text.
constexpr std::u16string_view issueBodyPrefix =
    u"### Description\r\nThe tree structure appears corrupted.\r\n\r\n### Compressed Data\r\n```\r\n";
static_assert(issueBodyPrefix.size() == 84);

constexpr char hexDigits[] = "0123456789ABCDEF";

std::string placeholder(std::int32_t order) { return "xxx " + std::to_string(order); }

// Works on a copy, so the caller's tree and the report globals keep their real names. The sort
// runs first and still sees those names; in the other order it would find only placeholders.
Coffer anonymisedSortedCopy(const Coffer& tree) {
  Coffer copy = tree;
  sortTree(copy);
  anonymizeTree(copy);
  return copy;
}

// Compressed output may hold any byte value, which a text report could not carry, hence the
// base64. An exception from the compressor passes through to the caller of reportText.
std::string rootText(const Coffer& tree, ReportCompressor& compressor) {
  const std::string json = treeToDocument(anonymisedSortedCopy(tree)).dump();
  return base64Encode(compressor.compress(json));
}

bool isUnreserved(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
         c == u'-' || c == u'.' || c == u'_' || c == u'~';
}

void appendEscapedByte(std::u16string& out, unsigned byte) {
  out += u'%';
  out += static_cast<char16_t>(hexDigits[(byte >> 4) & 0xF]);
  out += static_cast<char16_t>(hexDigits[byte & 0xF]);
}

// Writes c as UTF-8, one escape per byte; each byte after the first holds six bits under the
// marker 0x80. U+20AC takes the three-byte branch and gives %E2%82%AC.
void appendEscapedCodePoint(std::u16string& out, char32_t c) {
  if (c < 0x80) {
    appendEscapedByte(out, c);
  } else if (c < 0x800) {
    appendEscapedByte(out, 0xC0 | (c >> 6));
    appendEscapedByte(out, 0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    appendEscapedByte(out, 0xE0 | (c >> 12));
    appendEscapedByte(out, 0x80 | ((c >> 6) & 0x3F));
    appendEscapedByte(out, 0x80 | (c & 0x3F));
  } else {
    appendEscapedByte(out, 0xF0 | (c >> 18));
    appendEscapedByte(out, 0x80 | ((c >> 12) & 0x3F));
    appendEscapedByte(out, 0x80 | ((c >> 6) & 0x3F));
    appendEscapedByte(out, 0x80 | (c & 0x3F));
  }
}

}  // namespace

void setReportState(const Coffer& before, const Coffer& after, std::int32_t oldOrder,
                    std::int32_t newOrder) {
  reportBeforeTree = before;
  reportAfterTree = after;
  reportOldOrder = oldOrder;
  reportNewOrder = newOrder;
}

void anonymizeTree(Coffer& tree) {
  tree.name = placeholder(tree.order);
  // The path could give the name away again, so it is overwritten too. The order stays, and a node
  // of order 3 remains recognisable as "xxx 3".
  tree.path = tree.name;
  for (VFile& file : tree.fileList) {
    file.name = placeholder(file.order);
    file.path = file.name;
    file.backupFilePath = file.name;
  }
  for (Coffer& folder : tree.folderList) anonymizeTree(folder);
}

std::string treeDisplayText(const Coffer& tree) {
  // A multi-line edit box breaks lines at CR LF only; with bare LF the tree is one long line.
  return withCrLf(treeToDocument(anonymisedSortedCopy(tree)).dump(0));
}

std::string reportText(const std::string& versionText, ReportCompressor& compressor) {
  const std::string oldRoot = rootText(reportBeforeTree, compressor);
  const std::string newRoot = rootText(reportAfterTree, compressor);
  constexpr const char* lineEnd = "\r\n\r\n";
  std::string text;
  text += "Version: " + versionText + lineEnd;
  text += "Old Order: " + std::to_string(reportOldOrder) + lineEnd;
  text += "New Order: " + std::to_string(reportNewOrder) + lineEnd;
  text += "Old Root: " + oldRoot + lineEnd;
  text += "New Root: " + newRoot + lineEnd;
  return text;
}

std::u16string issueBody(std::u16string_view reportTextWide) {
  std::u16string body(issueBodyPrefix);
  body += reportTextWide;
  body += u"\r\n```";
  return body;
}

std::string base64Encode(std::string_view bytes) {
  static constexpr char alphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // The cast through unsigned char keeps a byte of 0x80 or more from turning negative and
    // spilling into its neighbours' bits.
    const std::uint32_t group = (std::uint32_t{static_cast<unsigned char>(bytes[i])} << 16) |
                                (std::uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8) |
                                std::uint32_t{static_cast<unsigned char>(bytes[i + 2])};
    out += alphabet[(group >> 18) & 0x3F];
    out += alphabet[(group >> 12) & 0x3F];
    out += alphabet[(group >> 6) & 0x3F];
    out += alphabet[group & 0x3F];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // One byte left fills two characters, two bytes fill three, and '=' pads to four. The single
    // byte 0x4D becomes 0x4D0000, whose top sextets 19 and 16 give "TQ==".
    std::uint32_t group = std::uint32_t{static_cast<unsigned char>(bytes[i])} << 16;
    if (rest == 2) group |= std::uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8;
    out += alphabet[(group >> 18) & 0x3F];
    out += alphabet[(group >> 12) & 0x3F];
    out += rest == 2 ? alphabet[(group >> 6) & 0x3F] : '=';
    out += '=';
  }
  return out;
}

std::u16string percentEncode(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size() * 3);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (isUnreserved(c)) {
      out += c;
    } else if (c == u' ') {
      out += u"%20";
    } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
               text[i + 1] <= 0xDFFF) {
      // The ++i below consumes the low half, so the pair is escaped once. D83D DE00 gives 0x3D and
      // 0x200, hence 0x10000 + 0xF400 + 0x200 = 0x1F600.
      const char32_t high = c - 0xD800u;
      const char32_t low = text[++i] - 0xDC00u;
      appendEscapedCodePoint(out, 0x10000 + (high << 10) + low);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      appendEscapedCodePoint(out, 0xFFFD);  // an unpaired surrogate is no character
    } else {
      appendEscapedCodePoint(out, c);
    }
  }
  return out;
}

std::u16string newIssueLink(std::u16string_view issueBodyText) {
  std::u16string link(reportRepositoryAddress);
  link += u"/issues/new?title=";
  link += percentEncode(reportTitle);
  link += u"&body=";
  // Unescaped, an '&' or '#' would end the body early, and a '+' from the base64 could be read as
  // a space; it goes out as %2B.
  link += percentEncode(issueBodyText);
  return link;
}

std::u16string emailLink(std::u16string_view reportTextWide) {
  std::u16string link = u"mailto:";
  link += reportEmailAddress;
  link += u"?subject=";
  link += percentEncode(reportTitle);
  link += u"&body=";
  // The report's CR LF pairs travel as %0D%0A.
  link += percentEncode(reportTextWide);
  return link;
}

}  // namespace quorvel
