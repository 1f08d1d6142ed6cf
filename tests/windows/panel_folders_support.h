// The fixture of the folder-command tests: a stored tree with folders, every entry open in the
// editor, the panel shown; and the ways a user reaches the commands (the panel's commands, the
// tree's keys), and readings of the items and of the storage file to compare after each.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "panel_test_support.h"

namespace quorvel::paneltest {

// The popup menus' commands.
inline constexpr int wrapCommand = 40101;
inline constexpr int renameCommand = 40103;
inline constexpr int unwrapCommand = 40104;
// The rename dialog's edit and its old-name label.
inline constexpr int renameEditId = 1024;
inline constexpr int renameOldNameId = 1025;

// A key pressed while the target window has the focus, through the editor's message loop;
// control, shift and alt are held down for it as asked (and let go again afterwards).
void pressKeyOn(standin::Host& host, HWND target, WORD key, bool control = false,
                bool shift = false, bool alt = false);

// The stored tree as "name #order" lines, indented by depth, each list in order: the same form
// as outline() of the items.
std::vector<std::string> storedOutline(const json& stored);

// The fixture's tree as outline() shows it.
inline const std::vector<std::string> foldersAtStart = {"a.txt #0", "Group #1", "  b.txt #2", "  Sub #3",
                                                        "    c.txt #4", "  d.txt #5", "Empty #6", "e.txt #7"};

class PanelFoldersTest : public standin::StandinTest {
 protected:
  // a.txt 0; Group 1 [b.txt 2, Sub 3 (expanded) [c.txt 4], d.txt 5]; Empty 6 []; e.txt 7.
  void SetUp() override;

  // The panel again after a change: its items, read from the tree view.
  std::vector<ShownItem> items() const { return shownItems(tree); }
  std::vector<std::string> shown() const { return outline(items()); }
  json stored() const { return readJson(storedText()); }
  HTREEITEM itemAt(const std::string& line) const;
  // Expects the items and the storage file both to show this outline.
  void expectShownAndStored(const std::vector<std::string>& expected) {
    EXPECT_EQ(shown(), expected);
    EXPECT_EQ(storedOutline(stored()), expected);
  }
  // The paths the panel asked the editor to open, in the order asked.
  std::vector<std::wstring> openRequests() {
    std::vector<std::wstring> opened;
    for (const auto& request : host().pathRequests()) {
      if (request.message == npp::NPPM_DOOPEN) opened.push_back(request.path);
    }
    return opened;
  }
  // The handle of every item by its text.
  std::map<std::wstring, HTREEITEM> handles() const;

  // The user selects the item (a click) and the panel gets the command, as its menu sends it.
  void runCommandOn(const std::string& line, int command);
  // A key pressed while the tree has the focus, through the editor's message loop; control and
  // shift are held down for it.
  void pressKey(HWND target, WORD key, bool control = false, bool shift = false,
                bool alt = false) {
    pressKeyOn(host(), target, key, control, shift, alt);
  }

  // Expects the items and the storage file to show this outline, with orders 0..N-1 in the
  // order the items are shown, and the handles of the named items unchanged.
  void expectTree(const std::vector<std::string>& expected,
                  const std::map<std::wstring, HTREEITEM>& before,
                  const std::vector<std::wstring>& keptHandles);

  HWND tree = nullptr;
  standin::SettingsFolder* settings_ = nullptr;
  std::map<std::string, std::wstring> paths;
};

}  // namespace quorvel::paneltest
