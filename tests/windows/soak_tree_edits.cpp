// The user's side of the soak: folders made, unwrapped, renamed and opened or closed; entries
// moved with Alt+Up and Alt+Down and dragged with the mouse, refused drops included. Each edit
// reaches the panel as the user's click, key or mouse does, and the model takes the edit's
// plain meaning.
#include <optional>

#include "soak_fixture.h"
#include "panel_folders_support.h"

namespace quorvel::soak {
namespace {

using standin::Spot;

constexpr std::size_t mostFolders = 6;
constexpr std::size_t longestName = 255;  // the dialog's edit holds at most this many units

// What the user types into the rename dialog, and how the dialog ends.
struct Typed {
  std::wstring text;
  bool cancel = false;
  bool blankFirst = false;  // "   " and OK first, which the dialog refuses
};

std::wstring trimmed(std::wstring text) {
  const wchar_t* cut = L" \t\r\n";
  const std::size_t first = text.find_first_not_of(cut);
  if (first == std::wstring::npos) return {};
  return text.substr(first, text.find_last_not_of(cut) - first + 1);
}

}  // namespace

std::size_t SoakTest::select(std::size_t index) {
  const std::vector<ShownItem> all = items();
  selectItem(tree(), all[index].item);
  host().pumpMessages();
  const HTREEITEM now = selectedItem();
  const std::vector<ShownItem> after = items();
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (after[i].item == now) return i;
  }
  return after.size();
}

void SoakTest::pressKey(WORD key, bool control, bool shift, bool alt) {
  paneltest::pressKeyOn(host(), tree(), key, control, shift, alt);
}

std::vector<std::size_t> SoakTest::itemsOnScreen() {
  RECT client{};
  GetClientRect(tree(), &client);
  std::vector<std::size_t> shown;
  const std::vector<ShownItem> all = items();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const RECT text = standin::itemTextRect(tree(), all[i].item);
    if (text.bottom > text.top && text.top >= 0 && text.bottom <= client.bottom &&
        text.right <= client.right) {
      shown.push_back(i);
    }
  }
  return shown;
}

std::size_t SoakTest::pickNode(bool folder) {
  std::vector<std::size_t> kind;
  for (std::size_t i = 0; i < model.size(); ++i) {
    if (model.nodes[i].folder == folder) kind.push_back(i);
  }
  // Now and then any node, so that the commands meet the kind they leave alone.
  if (kind.empty() || pick(4) == 0) return pick(model.size());
  return kind[pick(kind.size())];
}

void SoakTest::treeEdit(int roll) {
  if (!panelShown || model.size() == 0) return;
  if (roll < 24) {
    model.folderCount() < mostFolders ? wrapSelected() : unwrapSelected();
  } else if (roll < 32) {
    unwrapSelected();
  } else if (roll < 44) {
    renameSelectedFolder();
  } else if (roll < 58) {
    moveSelectedAmongSiblings();
  } else if (roll < 93) {
    dragAndDrop();
  } else {
    toggleFolder();
  }
}

void SoakTest::wrapSelected() {
  const std::size_t at = select(pickNode(false));
  const bool byKey = pick(2) == 0;
  const std::string what = at < model.size() ? model.nodes[at].name : "nothing";
  did(std::string("wrap ") + what + (byKey ? " with Ctrl+Shift+N" : " from the menu"));
  if (byKey) {
    pressKey('N', true, true, false);
  } else {
    SendMessageW(host().panel(), WM_COMMAND, MAKEWPARAM(paneltest::wrapCommand, 0), 0);
  }
  // A folder is not wrapped.
  if (at < model.size() && !model.nodes[at].folder) model.wrap(at, "New Folder");
}

void SoakTest::unwrapSelected() {
  const std::size_t at = select(pickNode(true));
  const std::string what = at < model.size() ? model.nodes[at].name : "nothing";
  did("unwrap " + what);
  SendMessageW(host().panel(), WM_COMMAND, MAKEWPARAM(paneltest::unwrapCommand, 0), 0);
  if (at < model.size() && model.nodes[at].folder) model.unwrap(at);
}

void SoakTest::renameSelectedFolder() {
  std::vector<std::size_t> folders;
  for (std::size_t i = 0; i < model.size(); ++i) {
    if (model.nodes[i].folder) folders.push_back(i);
  }
  if (folders.empty()) return;
  const std::size_t at = select(folders[pick(folders.size())]);
  if (at >= model.size() || !model.nodes[at].folder) return;
  const Typed choices[] = {
      {L"Work " + std::to_wstring(++folderNames)},
      {L" \t Spaced  out " + std::to_wstring(folderNames) + L" \r\n"},
      {L"\u00dcbersicht \u6587\u4ef6\u5939 " + std::to_wstring(folderNames)},
      {L"New Folder"},
      {std::wstring(300, L'x')},
      {L"Ignored", true},
      {L"After blank " + std::to_wstring(folderNames), false, true},
      {L"Ignored", true, true},
  };
  const Typed typed = choices[pick(std::size(choices))];
  const bool byKey = pick(2) == 0;
  did("rename folder " + model.nodes[at].name + " to \"" + toUtf8(typed.text) + "\"" +
      (typed.blankFirst ? " after a blank name" : "") + (typed.cancel ? ", cancelled" : "") +
      (byKey ? " with F2" : " from the menu"));
  if (typed.blankFirst) dialogs().answerMessageBox(IDOK);
  dialogs().handleDialog([typed](HWND dialog) -> std::optional<INT_PTR> {
    if (typed.blankFirst) {
      standin::setControlText(dialog, paneltest::renameEditId, L"   ");
      standin::clickButton(dialog, IDOK);
      if (!IsWindow(dialog)) return std::nullopt;  // the blank name closed it: the check says so
    }
    standin::setControlText(dialog, paneltest::renameEditId, typed.text);
    standin::clickButton(dialog, typed.cancel ? IDCANCEL : IDOK);
    return std::nullopt;
  });
  if (byKey) {
    pressKey(VK_F2, false, false, false);
  } else {
    SendMessageW(host().panel(), WM_COMMAND, MAKEWPARAM(paneltest::renameCommand, 0), 0);
  }
  if (!typed.cancel) {
    model.nodes[at].name = toUtf8(trimmed(typed.text.substr(0, longestName)));
  }
}

void SoakTest::moveSelectedAmongSiblings() {
  const std::size_t at = select(pick(model.size()));
  const bool down = pick(2) == 0;
  did(std::string("Alt+") + (down ? "Down " : "Up ") +
      (at < model.size() ? model.nodes[at].name : "nothing"));
  pressKey(down ? VK_DOWN : VK_UP, false, false, true);
  if (at < model.size()) model.moveAmongSiblings(at, down);
}

void SoakTest::toggleFolder() {
  std::vector<std::size_t> folders;
  for (std::size_t i : itemsOnScreen()) {
    if (model.nodes[i].folder && model.subtreeEnd(i) > i + 1) folders.push_back(i);
  }
  if (folders.empty()) return;
  const std::size_t at = folders[pick(folders.size())];
  did("open or close folder " + model.nodes[at].name);
  clickExpandButton(tree(), items()[at].item);
  host().pumpMessages();
}

void SoakTest::dragAndDrop() {
  const std::vector<std::size_t> onScreen = itemsOnScreen();
  if (onScreen.empty()) return;
  const std::size_t from = onScreen[pick(onScreen.size())];
  const bool emptySpace = pick(20) == 0;
  const std::size_t target = onScreen[pick(onScreen.size())];
  const Spot spot = static_cast<Spot>(pick(3));
  const Node dragged = model.nodes[from];
  const char* spotName[] = {"onto", "above", "below"};
  did("drag " + dragged.name + " " +
      (emptySpace ? std::string("to the empty space")
                  : std::string(spotName[static_cast<int>(spot)]) + " " + model.nodes[target].name));

  const std::vector<ShownItem> all = items();
  HWND view = tree();
  if (!standin::pressAndStartDrag(view, all[from].item)) {
    did("  (no drag started)");
    return;
  }
  if (emptySpace) {
    const RECT last = standin::itemTextRect(view, all.back().item);
    RECT client{};
    GetClientRect(view, &client);
    if (last.bottom + 8 >= client.bottom) {  // no empty space shown: let go outside the tree
      standin::moveTo(view, {client.right + 20, client.bottom / 2});
    } else {
      standin::moveTo(view, {last.left + 5, (last.bottom + client.bottom) / 2});
    }
  } else {
    standin::moveOnto(view, all[target].item, spot);
  }
  standin::release(view);

  // What the drop means, from the model alone. A drop on the dragged entry itself, on empty
  // space and onto the middle of a document moves nothing; a folder is never moved into its own
  // subtree.
  if (emptySpace || target == from) return;
  if (dragged.folder && model.insideSubtree(from, target)) return;
  if (spot == Spot::middle) {
    if (model.nodes[target].folder) model.moveIntoFolder(from, target);
    return;
  }
  const std::size_t before = spot == Spot::top ? target : target + 1;
  if (before == from) return;
  model.moveInFrontOf(from, before);
}

}  // namespace quorvel::soak
