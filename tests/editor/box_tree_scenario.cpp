/*
 * Sets up a stored tree and a running editor for the keyboard tests, and reads back from the
 * editor's windows what the keys did. startWithBoxTree has to run first, with configText already
 * set if it is wanted, since the files are written before the editor starts.
 */
#include "box_tree_scenario.h"

#include <vector>

#include "real_input.h"
#include "stored_files.h"

namespace quorvel::editor {
namespace {

constexpr UINT sciGetModify = 2159;
// The icon of a document with unsaved changes (the fifth of the panel's images).
constexpr int editedImage = 4;

// Returning TRUE keeps the enumeration going, so nested windows are collected too.
BOOL CALLBACK collectScintilla(HWND window, LPARAM found) {
  if (windowClass(window) == L"Scintilla") reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
  return TRUE;
}

}  // namespace

void BoxTreeScenario::startWithBoxTree(bool boxOpen) {
  // The orders count the tree in pre-order with Box at 0: beta.txt inside it is 1, then alpha.txt
  // 2, f001.txt 3 and f015.txt 4. The tabs keep the order of this list, beta.txt first.
  const auto paths = prepareLastSession({L"beta.txt", L"alpha.txt", L"f001.txt", L"f015.txt"}, {1, 2, 3, 4});
  ASSERT_EQ(paths.size(), 4u);
  const nlohmann::json stored = standin::storedRoot(
      nlohmann::json::array(
          {standin::storedFile(paths[1], 2), standin::storedFile(paths[2], 3), standin::storedFile(paths[3], 4)}),
      nlohmann::json::array({standin::storedFolder(
          "Box", 0, nlohmann::json::array({standin::storedFile(paths[0], 1)}), nlohmann::json::array(), boxOpen)}));
  ASSERT_TRUE(writeFileText(copy_.storageFile(), stored.dump(4)));
  if (!configText.empty()) {
    ASSERT_TRUE(writeFileText(copy_.configFile(), configText));
  }
  ASSERT_NO_FATAL_FAILURE(startEditor({L"-multiInst"}));
  ASSERT_TRUE(waitFor([&] { return editor().tabs(0).size() == 4; }, Milliseconds(10000)));
  ASSERT_NO_FATAL_FAILURE(showPanel());
  tree = findPanelTree(editor());
  ASSERT_NE(tree, nullptr);
  // Box has order 0, so it is the first root item. The handle belongs to the editor's tree and is
  // only good for messages to it.
  box = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  ASSERT_NE(box, nullptr);
  SetForegroundWindow(editor().window());
}

std::wstring BoxTreeScenario::selectedText() {
  for (const TreeEntry& entry : readPanelTree(editor())) {
    if (entry.selected) return entry.text;
  }
  return L"(none)";
}

void BoxTreeScenario::expectNothingEdited(const std::string& when) {
  std::vector<HWND> views;
  EnumChildWindows(editor().window(), collectScintilla, reinterpret_cast<LPARAM>(&views));
  // Without this check, finding no views would let the loop below pass without testing anything.
  EXPECT_GE(views.size(), 2u);
  for (HWND view : views) {
    EXPECT_EQ(SendMessageW(view, sciGetModify, 0, 0), 0) << "a document was typed into " << when;
  }
  for (const TreeEntry& entry : readPanelTree(editor())) {
    EXPECT_NE(entry.image, editedImage) << utf8(entry.text) << " shows as edited " << when;
  }
}

}  // namespace quorvel::editor
