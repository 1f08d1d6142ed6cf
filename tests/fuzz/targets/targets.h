// One function per outside input the plugin reads. Each takes the fuzzer's bytes, runs the code
// that reads them and throws InvariantBroken when a property of the result does not hold. The
// fuzzers call them, and the native tests replay the committed corpus and regression cases
// through them.
#pragma once

#include <string_view>

namespace quorvel::fuzz {

void storageFile(std::string_view input);
void sessionFile(std::string_view input);
void configurationFile(std::string_view input);
void languageDocument(std::string_view input);
void reportEncodings(std::string_view input);
void integrityRepair(std::string_view input);
void sessionMerge(std::string_view input);
void openDocumentsMerge(std::string_view input);
void placesFile(std::string_view input);
void treeEdits(std::string_view input);
void reopenWithPlaces(std::string_view input);
void nameOrder(std::string_view input);
void workspaceFile(std::string_view input);
void folderReopening(std::string_view input);
void fileDrop(std::string_view input);
void nameMatch(std::string_view input);

struct Target {
  const char* name;  // the folder name of its corpus and regression cases
  void (*run)(std::string_view input);
};

inline constexpr Target allTargets[] = {
    {"storage", storageFile},          {"session", sessionFile},
    {"config", configurationFile},     {"language", languageDocument},
    {"report", reportEncodings},       {"integrity", integrityRepair},
    {"merge", sessionMerge},           {"open_merge", openDocumentsMerge},
    {"places", placesFile},            {"tree_edits", treeEdits},
    {"reopen", reopenWithPlaces},      {"name_order", nameOrder},
    {"workspace", workspaceFile},      {"folder_reopen", folderReopening},
    {"file_drop", fileDrop},
    {"name_match", nameMatch},
};

}  // namespace quorvel::fuzz
