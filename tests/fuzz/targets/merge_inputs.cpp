/*
 * Cuts one fuzz input into a stored tree, session entries and open documents for the merge
 * targets. mergeInputsFrom parses the tree, judges it through the shared vData.rootCoffer, and
 * reads the session part while a SessionFiles stands in as the file system. It leaves
 * vData.rootCoffer empty, so a caller has to put the tree there itself before merging.
 */
#include "merge_inputs.h"

#include "fuzz_support.h"

#include "model/integrity.h"
#include "storage/storage_format.h"
#include "sync/session.h"

#include <map>
#include <set>

namespace quorvel::fuzz {

// The object is registered as the file system for as long as it lives. The destructor sets null
// and does not restore an earlier one, so lifetimes must not overlap.
SessionFiles::SessionFiles(std::string_view session) : session_(session) { setFileSystem(this); }
SessionFiles::~SessionFiles() { setFileSystem(nullptr); }

std::optional<std::string> SessionFiles::readFile(const std::string& path) {
  if (path != sessionFilePath(sessionConfigDir)) return std::nullopt;
  return session_;
}
bool SessionFiles::replaceFile(const std::string&, std::string_view, std::string& error) {
  error = "read only";
  return false;
}
bool SessionFiles::writeNewFile(const std::string&, std::string_view, std::string& error) {
  error = "read only";
  return false;
}
bool SessionFiles::moveReplacing(const std::string&, const std::string&, std::string& error) {
  error = "read only";
  return false;
}
bool SessionFiles::removeFile(const std::string&, std::string& error) {
  error = "read only";
  return false;
}
bool SessionFiles::copyFile(const std::string&, const std::string&, std::string& error) {
  error = "read only";
  return false;
}
PathState SessionFiles::pathState(const std::string& path) {
  const auto endsWith = [&path](std::string_view tail) {
    // The size test comes first, since the subtraction would wrap around for a path shorter than
    // the tail.
    return path.size() >= tail.size() &&
           path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
  };
  if (endsWith(".gone")) return PathState::missing;
  if (endsWith(".denied")) return PathState::unknown;
  return PathState::present;
}
bool SessionFiles::createDirectories(const std::string&, std::string& error) {
  error = "read only";
  return false;
}

std::vector<OpenDocument> openDocumentsFrom(std::string_view text) {
  std::vector<OpenDocument> main;
  std::vector<OpenDocument> second;
  std::set<std::string> cloned;
  // Ids start at 1 because the merge target treats a bufferId of 0 as unbound.
  std::uintptr_t nextId = 1;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A line needs its view and mark characters; a shorter one is skipped without using up an id.
    if (line.size() < 2) continue;
    OpenDocument document;
    document.view = line[0] == '1' ? 1 : 0;
    document.isActive = line[1] == '*';
    document.path = std::string(line.substr(2));
    document.bufferId = nextId++;
    // The lines "0*a", "1 a", "1 a" get the ids 1, 1 and 3: the first second-view line takes over
    // the main document's id, and the next one finds its path already in the set. Only main-view
    // lines further up are searched.
    if (document.view == 1 && cloned.insert(document.path).second) {
      for (const OpenDocument& original : main) {
        if (original.path == document.path) {
          document.bufferId = original.bufferId;
          break;
        }
      }
    }
    (document.view == 0 ? main : second).push_back(std::move(document));
  }
  main.insert(main.end(), second.begin(), second.end());
  return main;
}

MergeInputs mergeInputsFrom(std::string_view input) {
  const std::vector<std::string_view> parts = splitParts(input, 3);
  MergeInputs inputs;
  ParsedStorage stored = parseStorageText(parts[0]);
  inputs.tree = std::move(stored.tree);
  inputs.tree.order = -1;
  vData.rootCoffer = inputs.tree;
  // The check takes no argument and looks at vData.rootCoffer, hence the copy above; true means
  // that the tree needs a repair.
  inputs.treeSound = !checkRootCofferJSON();
  vData.rootCoffer = Coffer{};
  {
    SessionFiles files(parts[1]);
    inputs.sessionFiles = readSessionFiles(sessionConfigDir);
  }
  inputs.documents = openDocumentsFrom(parts[2]);
  return inputs;
}

}  // namespace quorvel::fuzz
