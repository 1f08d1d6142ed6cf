// The fixture of the document synchronisation scenarios: the panel shown through the editor
// stand-in, and the tree read back from the panel and from the storage file.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "panel_test_support.h"

namespace quorvel::synctest {

using namespace paneltest;
using standin::BufferId;
using standin::LogCapture;
using standin::mainView;
using standin::secondView;

class SyncScenario : public standin::StandinTest {
 protected:
  static constexpr int showPanelCommand = 0;

  void showPanel() {
    host().runCommand(showPanelCommand);
    ASSERT_NE(tree(), nullptr) << "the panel was not created";
  }
  HWND tree() { return treeOf(host()); }
  std::vector<ShownItem> items() { return shownItems(tree()); }
  // "  name #order" per item, indented by depth.
  std::vector<std::string> shown() { return outline(items()); }
  ShownItem item(const std::wstring& text) {
    const std::vector<ShownItem> all = items();
    const ShownItem* found = findShown(all, text);
    return found != nullptr ? *found : ShownItem{};
  }
  HTREEITEM selectedItem() {
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree(), TVM_GETNEXTITEM, TVGN_CARET, 0));
  }
  std::wstring selectedText() {
    HTREEITEM selected = selectedItem();
    return selected != nullptr ? readShownItem(tree(), selected, 0).text : L"";
  }

  json stored() { return readJson(storedText()); }
  // The storage file in the outline form of shown(): every node in global order, children after
  // their folder.
  std::vector<std::string> storedOutline() {
    std::vector<std::string> lines;
    const json root = stored();
    if (root.is_object()) addStored(root, 0, lines);
    return lines;
  }
  // The stored documents, each as "name v<view>", in global order.
  std::vector<json> storedFiles() {
    std::vector<json> files;
    const json root = stored();
    if (root.is_object()) collectFiles(root, files);
    std::sort(files.begin(), files.end(),
              [](const json& a, const json& b) { return a["order"] < b["order"]; });
    return files;
  }

  std::wstring docPath(const std::wstring& name) { return settings().root() + L"\\docs\\" + name; }
  static std::string logLine(const std::string& message) { return LogCapture::logLine(message); }

 private:
  static void addStored(const json& folder, int depth, std::vector<std::string>& lines) {
    std::vector<const json*> children;
    for (const json& file : folder["fileList"]) children.push_back(&file);
    for (const json& sub : folder["folderList"]) children.push_back(&sub);
    std::stable_sort(children.begin(), children.end(), [](const json* a, const json* b) {
      return (*a)["order"].get<int>() < (*b)["order"].get<int>();
    });
    for (const json* child : children) {
      lines.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') +
                      (*child)["name"].get<std::string>() + " #" +
                      std::to_string((*child)["order"].get<int>()));
      if (child->contains("folderList")) addStored(*child, depth + 1, lines);
    }
  }
  static void collectFiles(const json& folder, std::vector<json>& out) {
    for (const json& file : folder["fileList"]) out.push_back(file);
    for (const json& sub : folder["folderList"]) collectFiles(sub, out);
  }
};

}  // namespace quorvel::synctest
