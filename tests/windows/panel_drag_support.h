// The sample tree the drag and drop tests start from, and what they read back: the stored file
// as an outline like the items', and the orders of the items.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "panel_test_support.h"

namespace quorvel::paneltest {

inline void storedOutlineInto(const json& folder, int depth, std::vector<std::string>& lines) {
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
    if (child->contains("folderList")) storedOutlineInto(*child, depth + 1, lines);
  }
}

// Every item's data is its place in the shown pre-order: 0..N-1 without gaps or duplicates.
inline void expectOrdersInPreOrder(const std::vector<ShownItem>& items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].data, static_cast<LPARAM>(i)) << toUtf8(items[i].text);
  }
}

class DragFixture : public standin::StandinTest {
 protected:
  // a.txt, One[b.txt c.txt d.txt], Two[e.txt], Empty[], f.txt; the folders expanded; each
  // document open in the editor.
  void showSampleTree() {
    const wchar_t* names[] = {L"a.txt", L"b.txt", L"c.txt", L"d.txt", L"e.txt", L"f.txt"};
    std::vector<std::wstring> paths;
    for (const wchar_t* name : names) paths.push_back(settings().createDocument(name));
    const json stored = storedRoot(
        json::array({storedFile(paths[0], 0), storedFile(paths[5], 8)}),
        json::array({storedFolder("One", 1,
                                  json::array({storedFile(paths[1], 2), storedFile(paths[2], 3),
                                               storedFile(paths[3], 4)}),
                                  json::array(), true),
                     storedFolder("Two", 5, json::array({storedFile(paths[4], 6)}), json::array(),
                                  true),
                     storedFolder("Empty", 7, json::array())}));
    showTree(stored, paths);
  }

  void showTree(const json& stored, const std::vector<std::wstring>& paths) {
    settings().writeStorageFile(stored.dump());
    std::vector<SessionDocument> session;
    for (const std::wstring& path : paths) session.emplace_back(path);
    settings().writeSessionFile(sessionXml(session));
    for (const std::wstring& path : paths) host().addDocument(path);
    loadPlugin();
    host().runCommand(0);
    ASSERT_NE(treeOf(host()), nullptr);
  }

  std::vector<std::string> storedOutline() {
    std::vector<std::string> lines;
    const json stored = readJson(storedText());
    if (stored.is_object()) storedOutlineInto(stored, 0, lines);
    return lines;
  }
};

}  // namespace quorvel::paneltest
