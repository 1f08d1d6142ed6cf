// The first-show merge with the session file, then the binding to the open documents: a sound
// stored tree stays sound without a repair, every entry that stays is one the session still
// holds, and a bound entry is bound to a document of its own path (or name) and view.
#include "fuzz_support.h"
#include "merge_inputs.h"
#include "targets.h"

#include "model/integrity.h"
#include "sync/merge.h"
#include "sync/names.h"

#include <set>

namespace quorvel::fuzz {
namespace {

std::vector<VFile*> fileEntries(Coffer& root) {
  std::vector<VFile*> files;
  std::vector<Coffer*> pending{&root};
  while (!pending.empty()) {
    Coffer* folder = pending.back();
    pending.pop_back();
    for (VFile& file : folder->fileList) files.push_back(&file);
    for (Coffer& sub : folder->folderList) pending.push_back(&sub);
  }
  return files;
}

}  // namespace

void sessionMerge(std::string_view input) {
  QuietLog quiet;
  MergeInputs inputs = mergeInputsFrom(input);
  vData.rootCoffer = inputs.tree;
  std::vector<VFile> sessionFiles = inputs.sessionFiles;
  reconcileWithSession(sessionFiles);

  // An entry stays only when the session holds a document of its path, or of its backup path,
  // in its view.
  std::set<std::pair<std::string, std::int32_t>> paths;
  std::set<std::pair<std::string, std::int32_t>> backups;
  for (const VFile& document : inputs.sessionFiles) {
    paths.insert({document.path, document.view});
    backups.insert({document.backupFilePath, document.view});
  }
  for (VFile* entry : fileEntries(vData.rootCoffer)) {
    require(paths.count({entry->path, entry->view}) != 0 ||
                backups.count({entry->backupFilePath, entry->view}) != 0,
            "an entry the session does not hold stayed: " + entry->path);
  }
  if (inputs.treeSound) requireOrdersDense(vData.rootCoffer, "merge of a sound tree");

  bindOpenDocuments(inputs.documents);
  for (VFile* entry : fileEntries(vData.rootCoffer)) {
    if (entry->bufferId == 0) continue;
    bool matched = false;
    for (const OpenDocument& document : inputs.documents) {
      if (document.bufferId != entry->bufferId || document.view != entry->view) continue;
      const bool untitled = document.path.find('\\') == std::string::npos;
      matched = matched || (untitled ? entry->name == document.path : entry->path == document.path);
    }
    require(matched, "an entry bound to another document: " + entry->path);
  }

  if (checkRootCofferJSON()) fixRootCofferJSON();
  require(!checkRootCofferJSON(), "the check fails after the repair of the merged tree");
  requireOrdersDense(vData.rootCoffer, "repaired merged tree");
  vData.rootCoffer = Coffer{};
}

}  // namespace quorvel::fuzz
