// The editor's session file, read through the file-system seam: any bytes give a list of entries
// that keeps the view order, numbers the records of both views in one sequence and marks at most
// one document active.
#include "fuzz_support.h"
#include "merge_inputs.h"
#include "targets.h"

#include "host/platform.h"
#include "sync/names.h"
#include "sync/session.h"

#include <map>

namespace quorvel::fuzz {

// Reads the same bytes twice, once as finished entries and once as raw records from parseSession,
// and uses each entry's order to find the record it came from.
void sessionFile(std::string_view input) {
  QuietLog quiet;
  // Has to exist before readSessionFiles is called, which gets the input through it.
  SessionFiles files(input);
  const std::vector<VFile> entries = readSessionFiles(sessionConfigDir);
  const SessionData session = parseSession(input);
  // Fewer entries than records are allowed, since a record can be dropped, for example one whose
  // document is missing.
  require(entries.size() <= session.mainView.files.size() + session.subView.files.size(),
          "more entries than records");

  const auto mainCount = static_cast<std::int64_t>(session.mainView.files.size());
  // Starting at -1 lets the first entry have order 0.
  std::int64_t lastOrder = -1;
  std::int32_t lastView = 0;
  int active = 0;
  for (const VFile& entry : entries) {
    require(entry.view == 0 || entry.view == 1, "a view other than 0 and 1");
    require(entry.view >= lastView, "a main-view entry after a second-view one");
    require(entry.order > lastOrder, "orders do not ascend");
    // With three main and two second-view records, main orders are 0 to 2 and second-view orders 3
    // to 4; order 4 is then record 1 of the second view.
    const std::int64_t first = entry.view == 0 ? 0 : mainCount;
    const std::int64_t count = entry.view == 0 ? mainCount
                                               : static_cast<std::int64_t>(session.subView.files.size());
    // This must hold before the next statement, which uses the order as an unchecked index.
    require(entry.order >= first && entry.order < first + count,
            "order outside the records of its view");
    const SessionFileRecord& record =
        (entry.view == 0 ? session.mainView : session.subView).files[entry.order - first];
    require(!record.filename.empty(), "an entry for a record without a file name");
    require(entry.path == record.filename, "the entry's path is not its record's file name");
    require(entry.backupFilePath == record.backupFilePath, "the backup path is not the record's");
    require(entry.isReadOnly == record.userReadOnly, "the read-only mark is not the record's");
    if (record.backupFilePath.empty()) {
      require(!entry.isEdited, "a document without backup counts as edited");
      require(entry.name == nameAfterLastSeparator(fileNameOfPath(entry.path)),
              "the name is not the path's last part");
      // SessionFiles reports paths ending in ".gone" as missing. Such an entry may stay only if
      // its record names a backup, so the test sits in this branch alone.
      require(entry.path.size() < 5 || entry.path.compare(entry.path.size() - 5, 5, ".gone") != 0,
              "a missing document was kept");
    } else {
      require(entry.isEdited, "a backed-up document does not count as edited");
      require(entry.name == nameAfterLastSeparator(entry.path), "a backed-up document's name");
    }
    if (entry.isActive) {
      ++active;
      require(entry.view == session.activeView, "an active entry outside the active view");
    }
    lastOrder = entry.order;
    lastView = entry.view;
  }
  require(active <= 1, "more than one active entry");
}

}  // namespace quorvel::fuzz
