// The small tree the keyboard tests of the panel type into: Box [beta.txt]; alpha.txt; f001.txt;
// f015.txt, all in the main view, f015.txt active. What they check after every key: which entry is
// selected, and that no document was typed into.
#pragma once

#include "scenario.h"

#include <windows.h>

#include <commctrl.h>

#include <string>

namespace quorvel::editor {

class BoxTreeScenario : public EditorScenario {
 protected:
  // Writes the tree (Box open or closed), starts the editor, shows the panel and brings the
  // editor to the front; tree and box are then set.
  void startWithBoxTree(bool boxOpen);

  // The text of the selected entry, "(none)" when nothing is selected.
  std::wstring selectedText();

  // Every Scintilla window of the editor (both views and its hidden ones) says its document is
  // unmodified, and no entry shows the edited icon.
  void expectNothingEdited(const std::string& when);

  // The plugin's configuration file as the editor starts, when not empty.
  std::string configText;

  HWND tree = nullptr;
  HTREEITEM box = nullptr;
};

}  // namespace quorvel::editor
