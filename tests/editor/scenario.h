// The fixture of the real-editor scenarios: a fresh editor copy per test, the editor started and
// ended through it, and checks of the panel and the storage file that show what was there when
// they fail.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor_files.h"
#include "editor_process.h"
#include "panel_tree.h"

namespace quorvel::editor {

// Menu commands of Notepad++ 8.9.7 (their ids are in the editor's localization files).
inline constexpr int fileNew = 41001;
inline constexpr int fileClose = 41003;
inline constexpr int fileSave = 41006;
inline constexpr int fileRename = 41017;
inline constexpr int moveToOtherView = 10001;
inline constexpr int cloneToOtherView = 10002;
// The corruption report: its title in the plugin's English texts, and its Close button.
inline constexpr const wchar_t* corruptionTitle = L"CORRUPT TREE !!!";
inline constexpr int corruptionClose = 1038;
// Plugin commands are numbered from 22000 in load order; Quorvel is the only plugin.
inline constexpr int showQuorvelPanel = 22000;

// A document entry of the storage file, flattened in order.
struct StoredEntry {
  std::string name;
  std::int64_t order = -1;
  std::int64_t view = 0;
  bool folder = false;
};

std::string describe(const std::vector<StoredEntry>& entries);
// Every folder and file below the root, sorted by order; empty for a missing or invalid file.
std::vector<StoredEntry> storedEntries(const EditorCopy& copy);
StoredEntry stored(const std::string& name, std::int64_t order, std::int64_t view = 0);
StoredEntry storedFolder(const std::string& name, std::int64_t order);

// With QUORVEL_SHOT_PAUSE set, waits that many milliseconds, so that what is on the screen can be
// photographed; without it, returns at once.
void pauseForScreenshot();

class EditorScenario : public testing::Test {
 protected:
  EditorScenario();

  // Starts (or restarts) the editor; the test stops when it does not come up.
  void startEditor(const std::vector<std::wstring>& arguments);
  // Ends the editor through WM_CLOSE; a kill after the timeout fails the test.
  void closeEditor();
  void showPanel();
  // The plugin's storage file written with this tree, the editor started, the main view's tabs
  // awaited and the panel shown; answers the panel's tree view (the test stops without one).
  HWND startWithStoredTree(const std::string& storedText, std::size_t tabs);
  // The same with alpha.txt #0, Box #1 (open) [beta.txt #2], gamma.txt #3, open in that order.
  HWND startWithBetaInBox();
  // Activates a tab through NPPM_ACTIVATEDOC and waits until the editor reports it.
  void activate(int view, int index);
  RunningEditor& editor() { return *editor_; }

  // Documents the user had open last time, in the main view with the last one active: in the
  // editor's session file (unless withSessionFile is false) and in the plugin's storage file with
  // the given orders. Returns their paths, or nothing when a file could not be written.
  std::vector<std::wstring> prepareLastSession(const std::vector<std::wstring>& names,
                                               const std::vector<int>& orders,
                                               bool withSessionFile = true);
  // Shows the panel with a posted command, as the report it may open is modal, and waits for a
  // dialog of the editor's process with this title; null when none came.
  HWND showPanelAwaitingDialog(const std::wstring& title);

  // Polls the panel until it matches, then compares; a failure prints both trees.
  void expectTree(const std::vector<TreeEntry>& expected, const std::string& when);
  void expectStorage(const std::vector<StoredEntry>& expected, const std::string& when);

  std::wstring scenarioName() const;

  EditorCopy copy_;
  std::unique_ptr<RunningEditor> editor_;
};

}  // namespace quorvel::editor
