// The files a test or a demonstration starts the editor with: documents of the plugin's stored
// tree and the editor's session file, written the way the plugin and the editor write them.
#pragma once

#include <windows.h>

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace quorvel::standin {

using nlohmann::json;

// Makes, as text in memory, the two inputs the editor starts with: the plugin's stored tree as
// JSON and the session as XML. Leaves from storedFile go into the lists of storedFolder, and
// storedRoot closes the tree. sessionXml turns lists of SessionDocument into one element per view.
// Paths pass through utf8 on both sides, and nothing is written to disk here.
inline std::string utf8(const std::wstring& text) {
  // Length -1 makes the count include the terminator: "ab" answers 3, so the string gets 2
  // characters and the second call's terminator falls on the string's own.
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, result.data(), size, nullptr, nullptr);
  return result;
}

// Cuts after the last slash of either kind; a path without one comes back whole, and one that ends
// in a slash gives "".
inline std::wstring lastComponent(const std::wstring& path) {
  const auto cut = path.find_last_of(L"\\/");
  return cut == std::wstring::npos ? path : path.substr(cut + 1);
}

// A stored document as the storage file holds it.
inline json storedFile(const std::wstring& path, int order, int view = 0) {
  // Each inner pair starts with a string, which makes the JSON library build an object here and
  // not an array.
  return {{"backupFilePath", ""}, {"isActive", false}, {"isEdited", false},
          {"isReadOnly", false},  {"name", utf8(lastComponent(path))},
          {"order", order},       {"path", utf8(path)},
          {"session", 0},         {"view", view}};
}

// Pass json::array() for an empty list; a default-made json would be stored as null.
inline json storedFolder(const std::string& name, int order, json files, json folders = json::array(),
                         bool expanded = false) {
  return {{"fileList", std::move(files)}, {"folderList", std::move(folders)},
          {"isExpanded", expanded},        {"name", name},
          {"order", order},                {"path", ""}};
}

inline json storedRoot(json files, json folders = json::array()) {
  return storedFolder("", -1, std::move(files), std::move(folders));
}

// One document of the session file: {path}, {path, backup} or {path, backup, read-only}.
struct SessionDocument {
  // Not explicit, so a braced {path, backup} converts to an element of the vectors sessionXml
  // takes.
  SessionDocument(std::wstring path, std::wstring backupPath = {}, bool readOnly = false)
      : path(std::move(path)), backupPath(std::move(backupPath)), readOnly(readOnly) {}
  std::wstring path;
  std::wstring backupPath;
  bool readOnly = false;
};

// One pass over the bytes, so the ampersand of a replacement is not escaped again. Bytes of
// multi-byte UTF-8 characters never match these three.
inline std::string xmlEscaped(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (c == '&') escaped += "&amp;";
    else if (c == '"') escaped += "&quot;";
    else if (c == '<') escaped += "&lt;";
    else escaped += c;
  }
  return escaped;
}

inline std::string sessionXml(const std::vector<SessionDocument>& mainView,
                              const std::vector<SessionDocument>& subView = {},
                              int activeView = 0, int mainActive = 0, int subActive = 0) {
  // An empty list still gives its view element, and active is written as passed, without a check
  // against the list.
  auto view = [](const char* tag, const std::vector<SessionDocument>& docs, int active) {
    std::string text = std::string("    <") + tag + " activeIndex=\"" + std::to_string(active) + "\">\n";
    for (const SessionDocument& doc : docs) {
      text += "        <File filename=\"" + xmlEscaped(utf8(doc.path)) + "\" backupFilePath=\"" +
              xmlEscaped(utf8(doc.backupPath)) + "\" userReadOnly=\"" +
              (doc.readOnly ? "yes" : "no") + "\" />\n";
    }
    return text + "    </" + tag + ">\n";
  };
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<NotepadPlus>\n    <Session activeView=\"" +
         std::to_string(activeView) + "\">\n" + view("mainView", mainView, mainActive) +
         view("subView", subView, subActive) + "    </Session>\n</NotepadPlus>\n";
}

}  // namespace quorvel::standin
