// The storage file: whatever the reader takes, the writer writes back in a form the reader takes
// again, unchanged and without a wrong-typed member, and the library-based reading agrees.
#include "fuzz_support.h"
#include "library_storage_reader.h"
#include "targets.h"

#include "storage/storage.h"
#include "storage/storage_format.h"

#include <nlohmann/json.hpp>

namespace quorvel::fuzz {

void storageFile(std::string_view input) {
  QuietLog quiet;
  const ParsedStorage first = parseStorageText(input);

  // The library's verdict on the same bytes, for a text that is not too deep for its walk.
  const nlohmann::json document = nlohmann::json::parse(input, nullptr, false);
  require(first.valid == !document.is_discarded(), "reader and library disagree on validity");
  if (!first.valid) return;
  int libraryWrong = 0;
  const Coffer libraryTree = test::libraryTreeFromDocument(document, &libraryWrong);
  require(libraryWrong == first.wrongTypedMembers, "wrong-typed counts differ from the library");
  const std::string libraryDifference = treeDifference(first.tree, libraryTree);
  require(libraryDifference.empty(), "tree differs from the library's at " + libraryDifference);

  const std::optional<std::string> exact = writeStorageText(first.tree);
  const std::string written = storageText(first.tree);
  if (exact) require(*exact == written, "the fast writer and storageText differ");

  const ParsedStorage second = parseStorageText(written);
  require(second.valid, "the written file is not read back");
  require(second.wrongTypedMembers == 0,
          "the written file has " + std::to_string(second.wrongTypedMembers) +
              " wrong-typed members");
  if (exact) {
    const std::string difference = treeDifference(first.tree, second.tree);
    require(difference.empty(), "the tree read back differs at " + difference);
  }
  require(storageText(second.tree) == written, "writing the tree read back gives other bytes");
}

}  // namespace quorvel::fuzz
