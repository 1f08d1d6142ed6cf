// Every change of the tree the panel makes goes through here: a drop, Alt+Up and Alt+Down, undo
// and redo, sorting, the folder commands, a reopened document and the panel's first building.
// The order of the steps is panel/tree_edit_order.h; this is what they do to the tree view and
// the report dialog.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

#include "model/moves.h"
#include "model/tree.h"
#include "sync/documents.h"

namespace quorvel {

// Runs one move of the model and brings the tree view along: the moved node's item (or item
// subtree) is built again in its new place, the selection stays where it was, then the check,
// the report of a broken tree and its repair. A stale order restores the tree taken before and
// builds the items again, then lets the error reach the user. from/to go to the report; a
// userEdit becomes a step of the undo history.
void runMove(HWND panel, const std::function<MovePlan()>& move, std::int32_t from,
             std::int32_t to, bool save, bool userEdit = true);

// After any restructuring of the model: the lists sorted, the check, the report of a broken
// tree (before is the tree as the user had it) and its repair, then the save when asked.
void checkAndSaveTree(const Coffer& before, std::int32_t from, std::int32_t to, bool save);

// Runs a move of the model as a drop runs it: the moved item built again in its place, then the
// check with its report and repair, then the save. Without a tree view only the model moves and
// the tree is saved. from/to go to the report.
void runPanelMove(const std::function<MovePlan()>& move, std::int32_t from, std::int32_t to);

// Document synchronisation's way to move an entry: a document opened again goes back to its
// folder through runPanelMove.
EntryMover& panelMover();

}  // namespace quorvel
