#include "sync/workspace.h"

#include "host/platform.h"
#include "sync/names.h"
#include "sync/session.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <utility>
#include <vector>

namespace quorvel {
namespace {

using tinyxml2::XMLElement;

constexpr std::string_view lineEnd = "\r\n";
constexpr std::size_t indentWidth = 4;

// What the editor treats as not relative: a leading backslash (a share or the current drive's
// root) or a drive letter's colon.
bool isRelativeName(std::string_view name) {
  if (name.empty()) return true;
  return name[0] != '\\' && !(name.size() > 1 && name[1] == ':');
}

// The part of a path that "..\" never climbs above: "C:\", "C:", "\\server\share\" or "\".
std::size_t rootLength(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') return path.size() >= 3 && path[2] == '\\' ? 3 : 2;
  if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
    const std::size_t afterServer = path.find('\\', 2);
    if (afterServer == std::string_view::npos) return path.size();
    const std::size_t afterShare = path.find('\\', afterServer + 1);
    return afterShare == std::string_view::npos ? path.size() : afterShare + 1;
  }
  return !path.empty() && path[0] == '\\' ? 1 : 0;
}

std::string canonicalPath(std::string_view path) {
  const std::size_t root = rootLength(path);
  std::vector<std::string_view> parts;
  std::size_t start = root;
  while (start <= path.size()) {
    std::size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string result(path.substr(0, root));
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) result += '\\';
    result += parts[i];
  }
  return result;
}

void appendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // A raw tab or line end in an attribute reads back as a space in the editor.
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "&#";
          out += std::to_string(static_cast<int>(c));
          out += ';';
        } else {
          out += c;
        }
    }
  }
}

class WorkspaceWriter {
 public:
  WorkspaceWriter(std::string& out, std::string_view workspacePath)
      : out_(out), workspacePath_(workspacePath) {}

  void element(const char* tag, std::string_view name, std::size_t depth) {
    out_.append(depth * indentWidth, ' ');
    out_ += '<';
    out_ += tag;
    out_ += " name=\"";
    appendEscaped(out_, name);
    out_ += '"';
  }

  // Writes the element with what folder holds inside it, or closed at once when it holds
  // nothing to write, as the editor writes an empty one.
  void folderElement(const char* tag, std::string_view name, const Coffer& folder, std::size_t depth) {
    element(tag, name, depth);
    out_ += '>';
    out_ += lineEnd;
    const std::size_t openEnd = out_.size();
    children(folder, depth + 1);
    if (out_.size() == openEnd) {
      out_.resize(openEnd - lineEnd.size() - 1);
      out_ += " />";
    } else {
      out_.append(depth * indentWidth, ' ');
      out_ += "</";
      out_ += tag;
      out_ += '>';
    }
    out_ += lineEnd;
  }

 private:
  struct Child {
    const VBase* node;
    const Coffer* folder;  // null for a document
  };

  void children(const Coffer& folder, std::size_t depth) {
    std::vector<Child> sorted;
    sorted.reserve(folder.fileList.size() + folder.folderList.size());
    for (const VFile& file : folder.fileList) sorted.push_back({&file, nullptr});
    for (const Coffer& sub : folder.folderList) sorted.push_back({&sub, &sub});
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Child& a, const Child& b) { return a.node->order < b.node->order; });
    for (const Child& child : sorted) {
      if (child.folder != nullptr) {
        folderElement("Folder", child.folder->name, *child.folder, depth);
        continue;
      }
      const std::string& path = child.node->path;
      if (isUntitledPath(path) || !written_.insert(path).second) continue;
      element("File", workspaceFileName(path, workspacePath_), depth);
      out_ += " />";
      out_ += lineEnd;
    }
  }

  std::string& out_;
  std::string_view workspacePath_;
  std::unordered_set<std::string> written_;
};

// The document is parsed with its references left as written (line ends already made LF), so
// that a raw tab or line end can become a space, as the editor's XML reader makes it, while one
// written as a reference stays what it stands for.
std::string attributeValue(std::string_view raw) {
  std::string spaced(raw);
  std::replace_if(spaced.begin(), spaced.end(), [](char c) { return c == '\t' || c == '\n'; }, ' ');
  return decodeEntities(spaced);
}

class WorkspaceReader {
 public:
  explicit WorkspaceReader(std::string_view workspacePath) : workspacePath_(workspacePath) {}

  bool project(const XMLElement& element, Coffer& into) {
    Coffer folder;
    if (!named(element, folder, false)) return false;
    if (!children(element, folder)) return false;
    into.folderList.push_back(std::move(folder));
    return true;
  }

  WorkspaceFault fault = WorkspaceFault::none;
  std::int32_t line = 0;

 private:
  // Gives node the element's name and the next order; a fault when the name is missing.
  bool named(const XMLElement& element, VBase& node, bool nonEmpty) {
    const char* name = element.Attribute("name");
    if (name == nullptr || (nonEmpty && *name == '\0')) {
      fault = WorkspaceFault::nameMissing;
      line = element.GetLineNum();
      return false;
    }
    node.name = attributeValue(name);
    node.order = nextOrder_++;
    return true;
  }

  bool children(const XMLElement& parent, Coffer& folder) {
    for (const XMLElement* child = parent.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
      const char* tag = child->Name();
      if (std::strcmp(tag, "Folder") == 0) {
        Coffer sub;
        if (!named(*child, sub, false) || !children(*child, sub)) return false;
        folder.folderList.push_back(std::move(sub));
      } else if (std::strcmp(tag, "File") == 0) {
        VFile file;
        if (!named(*child, file, true)) return false;
        file.path = workspaceFilePath(file.name, workspacePath_);
        file.name = nameAfterLastSeparator(file.path);
        folder.fileList.push_back(std::move(file));
      }
    }
    return true;
  }

  std::string_view workspacePath_;
  std::int32_t nextOrder_ = 0;
};

WorkspaceReading faultReading(WorkspaceFault fault, std::int32_t line) {
  WorkspaceReading reading;
  reading.fault = fault;
  reading.line = line;
  reading.projects.order = -1;
  return reading;
}

}  // namespace

std::string workspaceFolder(std::string_view workspacePath) {
  const std::size_t last = workspacePath.rfind('\\');
  if (last == std::string_view::npos) return {};
  if ((last == 2 && workspacePath[1] == ':') || last == 0) {
    return std::string(workspacePath.substr(0, last + 1));
  }
  return std::string(workspacePath.substr(0, last));
}

std::string workspaceFileName(std::string_view filePath, std::string_view workspacePath) {
  const std::string folder = workspaceFolder(workspacePath);
  if (folder.empty() || filePath.size() <= folder.size() ||
      filePath.compare(0, folder.size(), folder) != 0) {
    return std::string(filePath);
  }
  // The editor matches the folder's text alone, so that "C:\ab\x.txt" came out as "b\x.txt"
  // beside a workspace in "C:\a", which it then reads as "C:\a\b\x.txt": the folder must end
  // at a backslash.
  std::size_t start = folder.size();
  if (folder.back() != '\\') {
    if (filePath[start] != '\\') return std::string(filePath);
    ++start;
  }
  // A rest the editor would take for absolute ("a:stream", "\\x") would not lead back here.
  const std::string_view rest = filePath.substr(start);
  if (rest.empty() || !isRelativeName(rest)) return std::string(filePath);
  return std::string(rest);
}

std::string workspaceFilePath(std::string_view name, std::string_view workspacePath) {
  if (!isRelativeName(name)) return canonicalPath(name);
  std::string joined = workspaceFolder(workspacePath);
  if (!joined.empty() && joined.back() != '\\') joined += '\\';
  joined += name;
  return canonicalPath(joined);
}

std::string rootProjectName(std::string_view workspacePath) {
  std::string name = nameAfterLastSeparator(workspacePath);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

std::string workspaceText(const Coffer& folder, std::string_view projectName,
                          std::string_view workspacePath) {
  std::string out = "<NotepadPlus>";
  out += lineEnd;
  WorkspaceWriter writer(out, workspacePath);
  writer.folderElement("Project", projectName, folder, 1);
  out += "</NotepadPlus>";
  out += lineEnd;
  return out;
}

WorkspaceReading readWorkspace(std::string_view text, std::string_view workspacePath) {
  tinyxml2::XMLDocument document(false, tinyxml2::PRESERVE_WHITESPACE);
  const tinyxml2::XMLError parsed = text.empty() ? tinyxml2::XML_ERROR_EMPTY_DOCUMENT
                                                 : document.Parse(text.data(), text.size());
  if (parsed == tinyxml2::XML_ELEMENT_DEPTH_EXCEEDED) {
    return faultReading(WorkspaceFault::tooDeep, document.ErrorLineNum());
  }
  if (parsed != tinyxml2::XML_SUCCESS) return faultReading(WorkspaceFault::notXml, document.ErrorLineNum());

  const XMLElement* root = document.FirstChildElement("NotepadPlus");
  if (root == nullptr) return faultReading(WorkspaceFault::notWorkspace, 0);
  const XMLElement* project = root->FirstChildElement("Project");
  if (project == nullptr) return faultReading(WorkspaceFault::noProject, root->GetLineNum());

  WorkspaceReading reading;
  reading.projects.order = -1;
  WorkspaceReader reader(workspacePath);
  for (; project != nullptr; project = project->NextSiblingElement("Project")) {
    if (!reader.project(*project, reading.projects)) return faultReading(reader.fault, reader.line);
  }
  return reading;
}

std::vector<std::string> leaveOutMissingFiles(Coffer& projects) {
  std::vector<std::string> missing;
  std::unordered_set<std::string> asked;
  std::unordered_set<std::string> gone;
  // Tree order, so the message names the files as the workspace lists them.
  for (VBase* node : allNodesSorted(projects)) {
    if (dynamic_cast<VFile*>(node) == nullptr || !asked.insert(node->path).second) continue;
    if (fileSystem().pathState(node->path) != PathState::missing) continue;
    gone.insert(node->path);
    missing.push_back(node->path);
  }
  if (gone.empty()) return missing;
  for (Coffer* folder : allFolders(projects)) {
    auto& files = folder->fileList;
    files.erase(std::remove_if(files.begin(), files.end(),
                               [&](const VFile& file) { return gone.count(file.path) != 0; }),
                files.end());
  }
  std::int32_t order = 0;
  for (VBase* node : allNodesSorted(projects)) node->order = order++;
  return missing;
}

}  // namespace quorvel
