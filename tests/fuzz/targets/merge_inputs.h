// The inputs of the two merges: the stored tree, the editor's session file (read through the
// file-system seam) and the documents the editor has open, all from one fuzz input.
#pragma once

#include "host/platform.h"
#include "model/tree.h"
#include "sync/merge.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::fuzz {

inline constexpr const char* sessionConfigDir = "C:\\Users\\u\\AppData\\Roaming\\Editor\\plugins\\Config";

// Holds the session file; a document whose path ends in ".gone" is missing, one ending in
// ".denied" cannot be tested, every other one exists.
class SessionFiles final : public FileSystem {
 public:
  explicit SessionFiles(std::string_view session);
  ~SessionFiles() override;
  SessionFiles(const SessionFiles&) = delete;
  SessionFiles& operator=(const SessionFiles&) = delete;

  std::optional<std::string> readFile(const std::string& path) override;
  bool replaceFile(const std::string&, std::string_view, std::string& error) override;
  bool writeNewFile(const std::string&, std::string_view, std::string& error) override;
  bool moveReplacing(const std::string&, const std::string&, std::string& error) override;
  bool removeFile(const std::string&, std::string& error) override;
  bool copyFile(const std::string&, const std::string&, std::string& error) override;
  PathState pathState(const std::string& path) override;
  std::optional<std::int64_t> lastWriteTime(const std::string&) override { return std::nullopt; }
  bool createDirectories(const std::string&, std::string& error) override;

 private:
  std::string session_;
};

// One document a line: its view ('0' or '1'), '*' when it is the active one, then its path. A
// second-view line of a path open in the main view is that document's clone (the first such line
// only); every other line is a document of its own. Main-view documents come first, as the
// editor lists them.
std::vector<OpenDocument> openDocumentsFrom(std::string_view text);

struct MergeInputs {
  Coffer tree;
  bool treeSound = false;  // the stored tree passes the integrity check
  std::vector<VFile> sessionFiles;
  std::vector<OpenDocument> documents;
};

// Parts: the storage file, then the session file, then the open documents.
MergeInputs mergeInputsFrom(std::string_view input);

}  // namespace quorvel::fuzz
