// The editor moves a document to the other view by opening it there and closing it where it
// was, and reports that close although the buffer lives on. Which of the document's view
// entries goes, or which one turns over to the remaining view, is decided here.
#pragma once

#include <optional>
#include <string_view>

namespace quorvel {

enum class ViewChangeAction {
  none,
  removeSecondEntry,
  removeMainEntry,
  secondEntryToMain,
  mainEntryToSecond,
};

struct ViewChangeDecision {
  std::string_view message;          // logged before the action; empty: nothing logged
  ViewChangeAction action = ViewChangeAction::none;
  std::optional<int> currentView;    // the view the plugin treats as current afterwards
};

// mainFirst and secondFirst: the view bits of the buffer's position when the main view, and when
// the second view, is searched first (0 and 0: main view only; 1 and 1: second view only;
// 0 and 1: both). hasMainEntry / hasSecondEntry: the tree holds the buffer's entry of that view.
ViewChangeDecision decideViewChange(int mainFirst, int secondFirst, bool hasMainEntry,
                                    bool hasSecondEntry);

}  // namespace quorvel
