// Reading the editor's own session file ("session.xml"), which lists the documents that were
// open in its two views at the end of the last run. The file is read, never written, with a
// small substring scanner rather than an XML parser: it looks for fixed tag and attribute texts
// and nothing more. All texts are UTF-8.
#pragma once

#include "model/tree.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace quorvel {

struct SessionFileRecord {
  std::string filename;
  std::string backupFilePath;
  bool userReadOnly = false;
};

struct SessionView {
  std::int32_t activeIndex = 0;
  std::vector<SessionFileRecord> files;  // records with an empty filename are left out
};

struct SessionData {
  std::int32_t activeView = 0;
  SessionView mainView;
  SessionView subView;
};

// The session file that belongs to the editor's plugin configuration folder: two levels above
// it when it holds "\plugins\Config", else inside it.
std::string sessionFilePath(const std::string& configDir);

// The value of the first name="..." found in text[from, end), entity-decoded; empty when there
// is none or its closing quote is missing. end defaults to the end of the text.
std::string getAttribute(std::string_view text, std::string_view name, std::size_t from,
                         std::size_t end = std::string_view::npos);

// Numeric character references and the five named XML entities; anything else is copied.
std::string decodeEntities(std::string_view text);

// Base-10 signed 32-bit number after optional white space and sign, up to the first non-digit;
// fallback for empty, non-numeric and out-of-range texts.
std::int32_t sessionInteger(std::string_view text, std::int32_t fallback);
// True for exactly "yes", "true" and "1".
bool sessionBoolean(std::string_view text);

// Scans the whole file content; an empty result for content that is no session file.
SessionData parseSession(std::string_view content);

// The full paths of saved documents the editor has open now, as it reports them (UTF-8).
using OpenPaths = std::unordered_set<std::string>;

// The session's documents as tree entries, main view first. order and isActive count every
// record of a view, also those dropped because their saved file no longer exists. A record
// whose filename is one of openPaths is kept without asking the file system.
std::vector<VFile> sessionEntries(const SessionData& session, const OpenPaths& openPaths = {});

// Reads the session file of configDir through fileSystem(); empty when it cannot be read.
std::vector<VFile> readSessionFiles(const std::string& configDir, const OpenPaths& openPaths = {});

}  // namespace quorvel
