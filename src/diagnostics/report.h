// The corruption report: the trees before and after a faulty change, shown anonymised in the
// report dialog and sent, compressed and in base64, by e-mail or as a new issue. Nothing is sent
// by the plugin itself; the links built here are handed to the system by the Win32 layer.
#pragma once

#include "model/tree.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvel {

// The report in force; it keeps its values after the dialog closes, until the next report.
extern Coffer reportBeforeTree;
extern Coffer reportAfterTree;
extern std::int32_t reportOldOrder;  // -1 when the report does not come from a move
extern std::int32_t reportNewOrder;  // -1 when the report does not come from a move

// Copies both trees and the orders into the report state (the dialog is the caller's part).
void setReportState(const Coffer& before, const Coffer& after, std::int32_t oldOrder,
                    std::int32_t newOrder);

inline constexpr std::u16string_view reportTitle = u"Tree Corruption Report";

inline constexpr const char* compressorCreationFailedMessage = "Failed to create compressor";
inline constexpr const char* compressionFailedMessage = "Compression failed";

// A compression step that could not be done; what() is one of the two messages above.
class CompressionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Compresses a tree's JSON for the report. The Win32 layer provides the system's MSZIP
// compressor (and falls back to UncompressedReport when the library lacks it); tests inject
// their own. May throw CompressionError.
class ReportCompressor {
 public:
  virtual ~ReportCompressor() = default;
  virtual std::string compress(const std::string& bytes) = 0;
};

// The bytes as they are: a report without compression carries the JSON itself, unmarked.
class UncompressedReport final : public ReportCompressor {
 public:
  std::string compress(const std::string& bytes) override { return bytes; }
};

// Every name, path and backup path becomes "xxx " and the node's own order; the root included.
void anonymizeTree(Coffer& tree);

// The tree as the report dialog shows it: anonymised, sorted, the storage file's JSON form with
// every member and element on a line of its own, no indentation, CR LF line ends (what
// an edit box breaks lines at).
std::string treeDisplayText(const Coffer& tree);

// The report lines from the report state: version (UTF-8, empty when unknown), both orders and
// both trees (anonymised compact JSON, compressed, base64), each line followed by CR LF CR LF.
std::string reportText(const std::string& versionText, ReportCompressor& compressor);

// The markdown body of a new issue around the report text (already widened from UTF-8).
std::u16string issueBody(std::u16string_view reportTextWide);

std::string base64Encode(std::string_view bytes);

// Unreserved ASCII characters are kept, a space becomes "%20", every other character becomes
// percent-escaped bytes (a non-ASCII character as its UTF-8 bytes).
std::u16string percentEncode(std::u16string_view text);

// The only two links a report can open: the project's new-issue page and an e-mail to the
// report address, each with the title and a body, every value percent-encoded.
std::u16string newIssueLink(std::u16string_view issueBodyText);
std::u16string emailLink(std::u16string_view reportTextWide);

}  // namespace quorvel
