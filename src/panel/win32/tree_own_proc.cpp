/*
 * Keeps one window procedure that callers can hand messages on to.
 */
#include "panel/win32/tree_own_proc.h"

namespace quorvel {

namespace {
WNDPROC treeProcBehind = nullptr;
}  // namespace

WNDPROC treeOwnProc() { return treeProcBehind; }

// Replaces any earlier value; null clears it.
void rememberTreeOwnProc(WNDPROC own) { treeProcBehind = own; }

}  // namespace quorvel
