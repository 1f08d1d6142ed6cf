// The soak test's fixture: the random actions (the editor's, in soak_editor_actions.cpp; the
// user's tree edits, in soak_tree_edits.cpp), the model they keep, and the checks that the
// panel, the editor and the storage file agree with it after each step (soak_checks.cpp).
#pragma once

#include <cstdlib>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "soak_model.h"
#include "sync_test_support.h"

namespace quorvel::soak {

using namespace synctest;

// A node of the storage file read back, with the order it carries.
struct StoredNode {
  Node node;
  long long order = -1;
};

class SoakTest : public SyncScenario {
 protected:
  // One random action; the model follows what it should do.
  void step();
  void editorAction(int roll);
  void treeEdit(int roll);
  // Everything that disagrees with the model after a step, or "" when all agree.
  std::string disagreement();
  // The editor's tabs, the panel's items and the stored tree, for a failure message.
  std::string state();

  // ---- Shared by the actions ----
  std::size_t pick(std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(rng);
  }
  void did(const std::string& action);
  std::string name(BufferId buffer);
  std::vector<int> visibleViews();
  // The entries the editor's tabs call for: one per tab of every visible view.
  std::vector<Entry> openEntries();

  // ---- The user's tree edits (the panel must be showing) ----
  void wrapSelected();
  void unwrapSelected();
  void renameSelectedFolder();
  void moveSelectedAmongSiblings();
  void dragAndDrop();
  void toggleFolder();
  // Clicks an item as the user does, lets the editor react, and answers the index of the item
  // then selected (a click on an entry may leave the selection on the document's other entry);
  // size() when nothing is selected.
  std::size_t select(std::size_t index);
  // A key pressed while the tree has the focus, through the editor's message loop.
  void pressKey(WORD key, bool control, bool shift, bool alt);
  // A node of this kind (a folder or a file) at random, mostly; sometimes any node.
  std::size_t pickNode(bool folder);
  // Indexes of the items whose whole text rectangle is in the tree's client area.
  std::vector<std::size_t> itemsOnScreen();

  // ---- Storage ----
  // The stored tree read back, in the model's form, with each node's stored order. Every check
  // of the storage file goes through here, so that a save made later (a timer, a coalesced
  // write) needs only this one place to wait for it.
  std::vector<StoredNode> storedTree();

  std::mt19937 rng;
  Model model;
  std::deque<std::string> recent;  // the last actions, for the failure message
  std::vector<std::wstring> closedPaths;
  std::map<std::wstring, Place> places;  // documents closed inside a folder, by path
  int created = 0;
  int folderNames = 0;
  bool panelShown = true;
};

inline unsigned long long fromEnvironment(const char* name, unsigned long long fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 10) : fallback;
}

}  // namespace quorvel::soak
