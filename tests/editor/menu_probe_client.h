// The test's side of the menu probe (probe/menu_probe.h): installing it into a scenario's editor
// copy, and asking the probe of one running editor about an item of its Plugins menu.
#pragma once

#include <optional>
#include <string>

#include "editor_files.h"
#include "editor_process.h"
#include "probe/menu_probe.h"

namespace quorvel::editor {

// Installs the probe as a second plugin; done before the editor starts.
bool installMenuProbe(const EditorCopy& copy);
// The item with this text in a submenu of the editor's Plugins menu; nothing when the editor has
// no probe window or the probe found no such item.
std::optional<MenuProbeAnswer> askMenuProbe(const RunningEditor& editor, const std::wstring& item);

}  // namespace quorvel::editor
