/*
 * Builds one fixed folder tree on disk, opens the panel over it, and reduces both the stored JSON
 * and the tree view's items to text lines that can be compared. SetUp writes the storage and
 * session files before it loads the plugin, then empties the records and the log so that a test
 * sees only its own effects. A test takes handles() first, sends a command, and hands the old map
 * to expectTree. Items are addressed by their whole outline line, indentation and order included,
 * so a line valid before a command may match nothing after it.
 */
#include "panel_folders_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quorvel::paneltest {
namespace {

// Files and folders lie in two lists but share one numbering, so both are gathered and sorted
// together: Group's b.txt 2, d.txt 5 and Sub 3 come out as b.txt, Sub, d.txt. The pointers refer
// into the folder passed in.
void outlineInto(const json& folder, int depth, std::vector<std::string>& lines) {
  std::vector<const json*> children;
  for (const char* list : {"fileList", "folderList"}) {
    if (!folder.contains(list)) continue;
    for (const json& child : folder[list]) children.push_back(&child);
  }
  // Being stable, the sort leaves entries with equal orders in list order, files before folders,
  // so even a faulty file gives a repeatable outline.
  std::stable_sort(children.begin(), children.end(), [](const json* a, const json* b) {
    return (*a)["order"].get<int>() < (*b)["order"].get<int>();
  });
  for (const json* child : children) {
    lines.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') +
                    (*child)["name"].get<std::string>() + " #" +
                    std::to_string((*child)["order"].get<int>()));
    if (child->contains("folderList")) outlineInto(*child, depth + 1, lines);
  }
}

}  // namespace

std::vector<std::string> storedOutline(const json& stored) {
  std::vector<std::string> lines;
  if (stored.is_object()) outlineInto(stored, 0, lines);
  return lines;
}

void PanelFoldersTest::SetUp() {
  StandinTest::SetUp();
  settings_ = &settings();
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}) {
    paths[name] = settings().createDocument(toWide(name));
  }
  // Built from the inside out, as Sub must be complete before Group takes it in. Orders count a
  // folder before its contents, so Empty follows d.txt 5 with 6.
  const json sub = storedFolder("Sub", 3, json::array({storedFile(paths["c.txt"], 4)}),
                                json::array(), true);
  const json group =
      storedFolder("Group", 1,
                   json::array({storedFile(paths["b.txt"], 2), storedFile(paths["d.txt"], 5)}),
                   json::array({sub}), true);
  const json empty = storedFolder("Empty", 6, json::array());
  settings().writeStorageFile(
      storedRoot(json::array({storedFile(paths["a.txt"], 0), storedFile(paths["e.txt"], 7)}),
                 json::array({group, empty}))
          .dump());
  std::vector<SessionDocument> session;
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}) {
    session.emplace_back(paths[name]);
    host().addDocument(paths[name], standin::mainView);
  }
  settings().writeSessionFile(sessionXml(session));
  host().activate(host().findBuffer(paths["a.txt"]), standin::mainView);
  loadPlugin();
  host().runCommand(0);
  tree = treeOf(host());
  ASSERT_NE(tree, nullptr);
  // Messages still waiting are handled before the records and log are cleared; otherwise their
  // effects would be counted against the test.
  host().pumpMessages();
  host().clearRecords();
  log().clear();
}

HTREEITEM PanelFoldersTest::itemAt(const std::string& line) const {
  const std::vector<ShownItem> all = items();
  const std::vector<std::string> lines = outline(all);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The outline has one line per item in the same order, so the index found in one serves for
    // the other.
    if (lines[i] == line) return all[i].item;
  }
  ADD_FAILURE() << "no item " << line;
  return nullptr;
}

std::map<std::wstring, HTREEITEM> PanelFoldersTest::handles() const {
  std::map<std::wstring, HTREEITEM> byText;
  // Of two items with the same text the later one wins, so the map is dependable only while the
  // texts differ, as the fixture's names do.
  for (const ShownItem& item : items()) byText[item.text] = item.item;
  return byText;
}

void PanelFoldersTest::runCommandOn(const std::string& line, int command) {
  selectItem(tree, itemAt(line));
  host().pumpMessages();
  log().clear();  // the click's own opening of the document
  SendMessageW(host().panel(), WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void pressKeyOn(standin::Host& host, HWND target, WORD key, bool control, bool shift, bool alt) {
  BYTE state[256] = {};
  GetKeyboardState(state);
  const BYTE saved[3] = {state[VK_CONTROL], state[VK_SHIFT], state[VK_MENU]};
  state[VK_CONTROL] = control ? 0x80 : 0;
  state[VK_SHIFT] = shift ? 0x80 : 0;
  state[VK_MENU] = alt ? 0x80 : 0;
  SetKeyboardState(state);
  SetFocus(target);
  // With Alt held the system sends the key as a system key, with the context bit set.
  const UINT down = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
  const UINT up = alt ? WM_SYSKEYUP : WM_KEYUP;
  const LPARAM context = alt ? 0x20000000 : 0;
  PostMessageW(target, down, key, 1 | context);
  PostMessageW(target, up, key, static_cast<LPARAM>(0xC0000001u | context));
  // The modifier state has to stay set until the posted messages have been handled, so it is put
  // back only after pumping.
  host.pumpMessages();
  state[VK_CONTROL] = saved[0];
  state[VK_SHIFT] = saved[1];
  state[VK_MENU] = saved[2];
  SetKeyboardState(state);
}

void PanelFoldersTest::expectTree(const std::vector<std::string>& expected,
                                  const std::map<std::wstring, HTREEITEM>& before,
                                  const std::vector<std::wstring>& keptHandles) {
  const std::vector<ShownItem> now = items();
  EXPECT_EQ(outline(now), expected);
  EXPECT_EQ(storedOutline(stored()), expected);
  for (std::size_t i = 0; i < now.size(); ++i) {
    // The item's data must equal its position: the seventh item shown carries 6.
    EXPECT_EQ(now[i].data, static_cast<LPARAM>(i)) << toUtf8(now[i].text);
  }
  const std::map<std::wstring, HTREEITEM> after = handles();
  for (const std::wstring& text : keptHandles) {
    // Leaves the function at the first missing name, before at() could throw for it.
    ASSERT_TRUE(before.count(text) && after.count(text)) << toUtf8(text);
    EXPECT_EQ(after.at(text), before.at(text)) << "item of " << toUtf8(text) << " re-created";
  }
}

}  // namespace quorvel::paneltest
