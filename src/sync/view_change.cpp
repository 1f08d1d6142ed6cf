#include "sync/view_change.h"

#include "host/log.h"
#include "storage/storage.h"
#include "sync/documents.h"

namespace quorvel {
namespace {

constexpr int viewOf(std::int64_t position) { return static_cast<int>((position >> 30) & 3); }

}  // namespace

ViewChangeDecision decideViewChange(int mainFirst, int secondFirst, bool hasMainEntry,
                                    bool hasSecondEntry) {
  using Action = ViewChangeAction;
  if (mainFirst == 0 && secondFirst == 0) {  // left in the main view only
    if (hasSecondEntry) {
      if (hasMainEntry) return {"REMOVE sub", Action::removeSecondEntry, 0};
      return {"TOGGLE sub to main", Action::secondEntryToMain, 0};
    }
    return {"IMPOSSIBLE situation 1", Action::none, std::nullopt};
  }
  if (mainFirst == 0 && secondFirst == 1) {  // still in both views
    return {"IMPOSSIBLE situation 2", Action::none, std::nullopt};
  }
  if (mainFirst == 1 && secondFirst == 1) {  // left in the second view only
    if (!hasMainEntry) return {"IMPOSSIBLE situation 3", Action::none, std::nullopt};
    if (hasSecondEntry) return {"REMOVE main", Action::removeMainEntry, 1};
    return {"TOGGLE main to sub", Action::mainEntryToSecond, 1};
  }
  return {};
}

void DocumentSync::resolveViewChange(BufferId buffer) {
  const int mainFirst = viewOf(editor_.position(buffer, 0));
  const int secondFirst = viewOf(editor_.position(buffer, 1));
  Coffer& root = vData.rootCoffer;
  VFile* mainEntry = findFileByBufferIdAndView(root, buffer, 0);
  VFile* secondEntry = findFileByBufferIdAndView(root, buffer, 1);

  const ViewChangeDecision decision =
      decideViewChange(mainFirst, secondFirst, mainEntry != nullptr, secondEntry != nullptr);
  if (!decision.message.empty()) debugLog("{}", decision.message);
  switch (decision.action) {
    case ViewChangeAction::removeSecondEntry: removeClosedFile(buffer, 1); break;
    case ViewChangeAction::removeMainEntry: removeClosedFile(buffer, 0); break;
    // A turned-over entry keeps its order, folder, name and item; the refresh below gives the
    // item the mark of its new view.
    case ViewChangeAction::secondEntryToMain: secondEntry->view = 0; break;
    case ViewChangeAction::mainEntryToSecond: mainEntry->view = 1; break;
    case ViewChangeAction::none: break;
  }
  if (decision.currentView) {
    currentView_ = *decision.currentView;
    // A move into a view that held only a clean untitled tab replaced that tab silently.
    dropReplacedEntries(buffer, *decision.currentView);
  }

  refreshFileItem(buffer, 0);
  refreshFileItem(buffer, 1);
  saveTree();
}

}  // namespace quorvel
