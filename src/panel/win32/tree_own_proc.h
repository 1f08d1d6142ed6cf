// The tree view's own window procedure, behind the one the panel puts in front of it. The keys
// the panel hands on and the bulk item updates call it straight.
#pragma once

#include <windows.h>

namespace quorvel {

// Null while nothing is in front of the tree view.
WNDPROC treeOwnProc();
void rememberTreeOwnProc(WNDPROC own);

}  // namespace quorvel
