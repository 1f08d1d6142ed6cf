// The tab-navigation override: while it is on, the editor's next-tab and previous-tab commands
// walk the documents in the tree's order instead of the tab bar's.
#pragma once

namespace quorvel {

// Switches the override: the editor's window procedure is replaced (or given back) and the
// plugin menu's check mark follows. Menu entry 2, the settings dialog, and the load when the
// configuration asks for it.
void toggleOverride();
// The DLL leaves the process: the editor's window must not call into it afterwards.
void removeOverrideAtUnload();
// While the override is on, a next-tab or previous-tab command calls step (the panel's walk in
// tree order, handed in by the shell); until it is handed in the commands do nothing.
void walkTabsWith(void (*step)(bool backward));

}  // namespace quorvel
