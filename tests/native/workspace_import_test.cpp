// An imported workspace's place in the tree: its projects become folders after the last node,
// holding the documents the editor opened for them in the workspace's order, while the rest of
// the tree stays as it was; and the texts that tell what was refused or left out.
#include "sync/workspace_import.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace quorvel {
namespace {

// Relative file names in a workspace are resolved against this file's folder: "src\deep\c.h"
// becomes "C:\work\src\deep\c.h", while a name with its own drive, such as "E:\c.txt", stays as it
// is.
constexpr const char* workspacePath = "C:\\work\\team.xml";

// A tree given as text: "name/" opens a folder (its name ending in "+" when expanded), "/" closes
// it, anything else is a document's path in the main view (": 2" after it: the second view).
Coffer treeOf(const std::vector<std::string>& steps) {
  Coffer root;
  root.order = -1;
  // One counter serves folders and documents. A folder takes its number when it opens, before its
  // children, which gives the pre-order numbering that describe checks.
  std::int32_t order = 0;
  // Holds the folders still open, innermost last. Each is moved into its parent only at its "/",
  // so every folder in the steps needs a closing "/", and a "/" needs an open folder.
  std::vector<Coffer> stack;
  for (const std::string& step : steps) {
    if (step == "/") {
      Coffer done = std::move(stack.back());
      stack.pop_back();
      (stack.empty() ? root : stack.back()).folderList.push_back(std::move(done));
    } else if (step.back() == '/') {
      Coffer folder;
      folder.name = step.substr(0, step.size() - 1);
      // The "+" is a mark and not part of the name: "Kept+/" gives an expanded folder named
      // "Kept", "Old/" a collapsed one.
      folder.isExpanded = !folder.name.empty() && folder.name.back() == '+';
      if (folder.isExpanded) folder.name.pop_back();
      folder.order = order++;
      stack.push_back(std::move(folder));
    } else {
      VFile file;
      file.path = step;
      // The suffix has three characters, and the size test demands a path in front of it:
      // "C:\work\a.txt: 2" becomes the path "C:\work\a.txt" in view 1.
      if (step.size() > 3 && step.compare(step.size() - 3, 3, ": 2") == 0) {
        file.path = step.substr(0, step.size() - 3);
        file.view = 1;
      }
      file.name = file.path;
      file.order = order++;
      (stack.empty() ? root : stack.back()).fileList.push_back(std::move(file));
    }
  }
  return root;
}

// The tree in its order, written as treeOf reads it, checking the pre-order numbering on the way.
void describe(Coffer& folder, std::int32_t& next, std::vector<std::string>& out) {
  for (VBase* node : childrenSorted(folder)) {
    // A wrong number fails the test but does not stop the walk, so the whole tree is still written
    // out for the comparison that follows.
    EXPECT_EQ(node->order, next) << node->name;
    ++next;
    if (auto* sub = dynamic_cast<Coffer*>(node)) {
      out.push_back(sub->name + (sub->isExpanded ? "+/" : "/"));
      // The counter is passed on by reference, so numbering runs through the subfolder and
      // continues after it with the folder's next sibling.
      describe(*sub, next, out);
      out.push_back("/");
    } else {
      const auto* file = static_cast<VFile*>(node);
      out.push_back(file->path + (file->view == 1 ? ": 2" : ""));
    }
  }
}

// Starts the walk at 0 with the first child. The root is neither written nor checked.
std::vector<std::string> describe(Coffer& root) {
  std::vector<std::string> out;
  std::int32_t next = 0;
  describe(root, next, out);
  return out;
}

struct ImportCase {
  const char* what;
  std::vector<std::string> tree;    // the tree after the editor opened the workspace's files
  std::string workspace;            // the workspace's text
  std::vector<std::string> opened;  // the paths the editor opened, found in the tree by path
  std::vector<std::string> after;
  std::string active;               // the path of the document the editor shows at the end
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ImportCase. It makes a failing case show its description instead of the raw bytes of the struct.
void PrintTo(const ImportCase& c, std::ostream* out) { *out << c.what; }

// In the expected trees a project is expanded ("P+/") and its folders are collapsed, unless they
// lead to the active document. With b.txt named in P's folder F and again in Q, the first place
// wins: F gets it and Q stays as an empty project.
const ImportCase importCases[] = {
    {"an empty tree gets the project, its folders in order and closed",
     {"C:\\work\\a.txt", "C:\\work\\src\\b.cpp", "C:\\work\\src\\deep\\c.h"},
     "<NotepadPlus><Project name=\"P\"><Folder name=\"src\"><Folder name=\"deep\"><File name=\"src\\deep\\c.h\"/>"
     "</Folder><File name=\"src\\b.cpp\"/></Folder><File name=\"a.txt\"/></Project></NotepadPlus>",
     {"C:\\work\\a.txt", "C:\\work\\src\\b.cpp", "C:\\work\\src\\deep\\c.h"},
     {"P+/", "src/", "deep/", "C:\\work\\src\\deep\\c.h", "/", "C:\\work\\src\\b.cpp", "/", "C:\\work\\a.txt", "/"}, ""},
    {"the rest of the tree keeps its places and states; the projects come after its last node",
     {"Kept+/", "C:\\x\\k.txt", "/", "C:\\x\\root.txt", "C:\\work\\a.txt"},
     "<NotepadPlus><Project name=\"One\"><File name=\"a.txt\"/></Project><Project name=\"Two\"/></NotepadPlus>",
     {"C:\\work\\a.txt"},
     {"Kept+/", "C:\\x\\k.txt", "/", "C:\\x\\root.txt", "One+/", "C:\\work\\a.txt", "/", "Two+/", "/"}, ""},
    {"the folders on the way to the shown document are open",
     {"C:\\work\\src\\deep\\c.h", "C:\\work\\a.txt"},
     "<NotepadPlus><Project name=\"P\"><Folder name=\"src\"><Folder name=\"deep\"><File name=\"src\\deep\\c.h\"/>"
     "</Folder></Folder><Folder name=\"other\"/><File name=\"a.txt\"/></Project></NotepadPlus>",
     {"C:\\work\\src\\deep\\c.h", "C:\\work\\a.txt"},
     {"P+/", "src+/", "deep+/", "C:\\work\\src\\deep\\c.h", "/", "/", "other/", "/", "C:\\work\\a.txt", "/"},
     "C:\\work\\src\\deep\\c.h"},
    {"a document that was open already leaves its folder for the project; the folder stays",
     {"Old/", "C:\\work\\a.txt", "C:\\x\\b.txt", "/"},
     "<NotepadPlus><Project name=\"P\"><File name=\"a.txt\"/></Project></NotepadPlus>",
     {"C:\\work\\a.txt"},
     {"Old/", "C:\\x\\b.txt", "/", "P+/", "C:\\work\\a.txt", "/"}, ""},
    {"a document named twice stays at its first place",
     {"C:\\work\\a.txt", "C:\\work\\b.txt"},
     "<NotepadPlus><Project name=\"P\"><File name=\"a.txt\"/><Folder name=\"F\"><File name=\"a.txt\"/>"
     "<File name=\"b.txt\"/></Folder></Project><Project name=\"Q\"><File name=\"b.txt\"/></Project></NotepadPlus>",
     {"C:\\work\\a.txt", "C:\\work\\b.txt"},
     {"P+/", "C:\\work\\a.txt", "F/", "C:\\work\\b.txt", "/", "/", "Q+/", "/"}, ""},
    {"a document the editor did not open is left out, its folder kept",
     {"C:\\work\\a.txt"},
     "<NotepadPlus><Project name=\"P\"><Folder name=\"F\"><File name=\"locked.txt\"/></Folder>"
     "<File name=\"a.txt\"/></Project></NotepadPlus>",
     {"C:\\work\\a.txt"},
     {"P+/", "F/", "/", "C:\\work\\a.txt", "/"}, ""},
    {"the entry the editor opened in the second view is the one that moves; its twin stays",
     {"Both/", "C:\\work\\a.txt", "C:\\work\\a.txt: 2", "/"},
     "<NotepadPlus><Project name=\"P\"><File name=\"a.txt\"/></Project></NotepadPlus>",
     {"C:\\work\\a.txt: 2"},
     {"Both/", "C:\\work\\a.txt", "/", "P+/", "C:\\work\\a.txt: 2", "/"}, ""},
    {"names with markup characters and other scripts stay as written",
     {"D:\\\xC3\xBC\\<&>.txt"},
     "<NotepadPlus><Project name=\"&quot;&amp;&lt;&gt;'\"><Folder name=\"\xC3\xA7\xC4\xB1\"><File name=\"D:\\\xC3\xBC\\&lt;&amp;&gt;.txt\"/>"
     "</Folder></Project></NotepadPlus>",
     {"D:\\\xC3\xBC\\<&>.txt"},
     {"\"&<>'+/", "\xC3\xA7\xC4\xB1/", "D:\\\xC3\xBC\\<&>.txt", "/", "/"}, ""},
};

class WorkspaceImportShape : public ::testing::TestWithParam<ImportCase> {};

TEST_P(WorkspaceImportShape, PutsTheProjectsAfterTheTree) {
  const ImportCase& c = GetParam();
  Coffer root = treeOf(c.tree);
  WorkspaceReading reading = readWorkspace(c.workspace, workspacePath);
  ASSERT_EQ(reading.fault, WorkspaceFault::none);
  // Keyed by the path without the view suffix, since that is what a workspace's file is looked up
  // by. A path can therefore stand for only one entry, in one view.
  std::map<std::string, OpenedEntry> opened;
  for (const std::string& step : c.opened) {
    const std::string path = step.size() > 3 && step.compare(step.size() - 3, 3, ": 2") == 0 ? step.substr(0, step.size() - 3) : step;
    // Equal lengths mean that no suffix was cut off, so the entry is looked for in the main view.
    const std::int32_t view = path.size() == step.size() ? 0 : 1;
    const VFile* entry = findFileByPathAndView(root, path, view);
    ASSERT_NE(entry, nullptr) << step;
    // Key and view are copied here because the entry's address need not outlive applyShape, which
    // rearranges the tree.
    opened[path] = {entry->key, entry->view};
  }
  // No value means that the editor did not open the file. In the case with locked.txt this leaves
  // the document out while its folder F remains.
  const auto entryOf = [&opened](const VFile& file) -> std::optional<OpenedEntry> {
    const auto found = opened.find(file.path);
    return found == opened.end() ? std::nullopt : std::optional<OpenedEntry>(found->second);
  };
  std::optional<OpenedEntry> active;
  // The active path must also be among the case's opened ones, without a view suffix; at() throws
  // otherwise.
  if (!c.active.empty()) active = opened.at(c.active);
  const TreeShape shape = importedShape(root, reading.projects, entryOf, active);
  applyShape(root, shape);
  EXPECT_EQ(describe(root), c.after);
}

// The instantiated suite is named "Cases/WorkspaceImportShape", which keeps it apart from the
// plain test below that uses the same suite name.
INSTANTIATE_TEST_SUITE_P(Cases, WorkspaceImportShape, ::testing::ValuesIn(importCases));

TEST(WorkspaceImportShape, GoingBackToTheTreeBeforeTakesTheProjectsAwayAndKeepsTheDocuments) {
  Coffer root = treeOf({"Old/", "C:\\work\\a.txt", "/"});
  // Taken before b.txt is added, so the undo meets a document that this shape does not know and
  // has to keep it.
  const TreeShape before = captureShape(root);
  VFile opened;
  opened.path = "C:\\work\\b.txt";
  // Old has order 0 and a.txt order 1, so 2 is the next free number in pre-order.
  opened.order = 2;
  root.fileList.push_back(opened);  // what the editor opened for the workspace
  WorkspaceReading reading = readWorkspace(
      "<NotepadPlus><Project name=\"P\"><File name=\"a.txt\"/><File name=\"b.txt\"/></Project></NotepadPlus>", workspacePath);
  const TreeShape shape = importedShape(root, reading.projects, [&root](const VFile& file) -> std::optional<OpenedEntry> {
    const VFile* entry = findFileByPathAndView(root, file.path, 0);
    return OpenedEntry{entry->key, 0};
  });
  TreeHistory history;
  applyShape(root, shape);
  // The step stores the shape from before the import, not the one just applied; that is the state
  // an undo returns to.
  history.record(before);
  EXPECT_EQ(describe(root), (std::vector<std::string>{"Old/", "/", "P+/", "C:\\work\\a.txt", "C:\\work\\b.txt", "/"}));
  ASSERT_TRUE(history.undo(root));
  // The project goes, a.txt returns to Old, and b.txt, which had no place in the recorded shape,
  // lands at the end of the root.
  EXPECT_EQ(describe(root), (std::vector<std::string>{"Old/", "C:\\work\\a.txt", "/", "C:\\work\\b.txt"}));
  ASSERT_TRUE(history.redo(root));
  EXPECT_EQ(describe(root), (std::vector<std::string>{"Old/", "/", "P+/", "C:\\work\\a.txt", "C:\\work\\b.txt", "/"}));
}

TEST(WorkspaceImportFiles, OpensEachPathOnceInTheWorkspacesOrder) {
  WorkspaceReading reading = readWorkspace(
      "<NotepadPlus><Project name=\"P\"><Folder name=\"F\"><File name=\"b.txt\"/></Folder><File name=\"a.txt\"/>"
      "</Project><Project name=\"Q\"><File name=\"b.txt\"/><File name=\"E:\\c.txt\"/></Project></NotepadPlus>",
      workspacePath);
  ASSERT_EQ(reading.fault, WorkspaceFault::none);
  // Documents are listed as the text names them, through folders and across projects: b.txt in F
  // comes before a.txt, and its second mention in Q adds nothing.
  EXPECT_EQ(workspaceFilesToOpen(reading.projects),
            (std::vector<std::string>{"C:\\work\\b.txt", "C:\\work\\a.txt", "E:\\c.txt"}));
}

TEST(WorkspaceImportTexts, NameTheFaultWithItsLineAndEachLeftOutFileOnce) {
  WorkspaceTexts texts;
  texts.faultNotXml = "not XML";
  texts.faultTooDeep = "too deep";
  texts.faultNotWorkspace = "no root";
  texts.faultNoProject = "no project";
  texts.faultNameMissing = "no name";
  texts.faultLine = "line {0}";
  // The line text has its {0} replaced by the number and is added in parentheses after the fault's
  // own text.
  const std::pair<WorkspaceFault, const char*> faults[] = {
      {WorkspaceFault::notXml, "not XML (line 3)"},       {WorkspaceFault::tooDeep, "too deep (line 3)"},
      {WorkspaceFault::notWorkspace, "no root (line 3)"}, {WorkspaceFault::noProject, "no project (line 3)"},
      {WorkspaceFault::nameMissing, "no name (line 3)"},
  };
  for (const auto& [fault, text] : faults) EXPECT_EQ(workspaceFaultText(fault, 3, texts), text);
  EXPECT_EQ(workspaceFaultText(WorkspaceFault::notWorkspace, 0, texts), "no root");
  EXPECT_EQ(workspaceFaultText(WorkspaceFault::none, 5, texts), "");

  // The heading gets its own line, repeated paths keep only their first place, and no line break
  // follows the last one.
  EXPECT_EQ(namedFilesText("Left out:", {"C:\\a.txt", "D:\\b.txt", "C:\\a.txt"}), "Left out:\nC:\\a.txt\nD:\\b.txt");
}

}  // namespace
}  // namespace quorvel
