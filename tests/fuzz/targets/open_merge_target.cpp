// The merge with the documents the editor has open: afterwards the entries are exactly the open
// documents, one per document and view, each with the document's path and active mark, and a
// sound stored tree is still numbered 0..N-1 without a repair.
#include "fuzz_support.h"
#include "merge_inputs.h"
#include "targets.h"

#include "model/integrity.h"
#include "sync/merge.h"

#include <map>

namespace quorvel::fuzz {

void openDocumentsMerge(std::string_view input) {
  QuietLog quiet;
  MergeInputs inputs = mergeInputsFrom(input);
  vData.rootCoffer = inputs.tree;
  reconcileWithOpenDocuments(inputs.documents, inputs.sessionFiles);

  std::map<std::pair<std::uintptr_t, std::int32_t>, const OpenDocument*> open;
  for (const OpenDocument& document : inputs.documents) {
    open[{document.bufferId, document.view}] = &document;
  }
  std::map<std::pair<std::uintptr_t, std::int32_t>, int> entries;
  std::vector<Coffer*> pending{&vData.rootCoffer};
  while (!pending.empty()) {
    Coffer* folder = pending.back();
    pending.pop_back();
    for (const VFile& entry : folder->fileList) {
      const auto document = open.find({entry.bufferId, entry.view});
      require(document != open.end(), "an entry of no open document: " + entry.path);
      require(entry.path == document->second->path, "an entry with another path than its document");
      require(entry.isActive == document->second->isActive, "an entry's active mark");
      ++entries[{entry.bufferId, entry.view}];
    }
    for (Coffer& sub : folder->folderList) pending.push_back(&sub);
  }
  for (const auto& [key, document] : open) {
    require(entries[key] == 1, "an open document with " + std::to_string(entries[key]) +
                                   " entries: " + document->path);
  }
  if (inputs.treeSound) requireOrdersDense(vData.rootCoffer, "open merge of a sound tree");

  if (checkRootCofferJSON()) fixRootCofferJSON();
  require(!checkRootCofferJSON(), "the check fails after the repair of the merged tree");
  requireOrdersDense(vData.rootCoffer, "repaired merged tree");
  vData.rootCoffer = Coffer{};
}

}  // namespace quorvel::fuzz
