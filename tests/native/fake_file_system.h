// A file system for tests: files are given by content, existence by state; every path not
// listed is missing, and nothing can be written.
#pragma once

#include "host/platform.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {

// Tests fill the public maps directly. The two maps are independent: a path put only in contents
// can be read yet is reported missing, so a test that needs both answers must set both. Paths
// match by exact text, including case and separators.
class FakeFileSystem final : public FileSystem {
 public:
  std::map<std::string, std::string> contents;
  std::map<std::string, PathState> states;
  std::vector<std::string> askedStates;  // every pathState question, in order

  // A listed file with empty text gives an empty string, whereas an unlisted path gives nullopt.
  std::optional<std::string> readFile(const std::string& path) override {
    const auto found = contents.find(path);
    if (found == contents.end()) return std::nullopt;
    return found->second;
  }
  // Like the other changing calls, it fails with an error text and leaves contents and states as
  // they were.
  bool replaceFile(const std::string&, std::string_view, std::string& error) override {
    error = "read-only test double";
    return false;
  }
  bool writeNewFile(const std::string&, std::string_view, std::string& error) override {
    error = "read-only test double";
    return false;
  }
  bool moveReplacing(const std::string&, const std::string&, std::string& error) override {
    error = "read-only test double";
    return false;
  }
  bool removeFile(const std::string&, std::string& error) override {
    error = "read-only test double";
    return false;
  }
  bool copyFile(const std::string&, const std::string&, std::string& error) override {
    error = "read-only test double";
    return false;
  }
  PathState pathState(const std::string& path) override {
    // Recorded before the lookup, so questions about missing paths and repeated questions are kept
    // too.
    askedStates.push_back(path);
    const auto found = states.find(path);
    return found == states.end() ? PathState::missing : found->second;
  }
  // No time is known even for a listed file.
  std::optional<std::int64_t> lastWriteTime(const std::string&) override { return std::nullopt; }
  bool createDirectories(const std::string&, std::string& error) override {
    error = "read-only test double";
    return false;
  }
};

}  // namespace quorvel
