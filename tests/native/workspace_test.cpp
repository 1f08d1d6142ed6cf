// The editor's workspace files: names made relative as the editor makes them, the text the
// writer gives for a folder, the reader's structure and its faults, and writer→reader round trips.
#include "sync/workspace.h"

#include "fake_file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace quorvel {
namespace {

// Most cases below take this path, whose folder is C:\work and whose project name is "proj".
// Changing it shifts the expected relative names and the expected full paths throughout.
constexpr const char* workspace = "C:\\work\\proj.workspace";

// A tree given as text: "name/" opens a folder, "/" closes it, anything else is a document's path.
// Orders follow the text in pre-order, as in a sound tree.
Coffer treeOf(const std::vector<std::string>& steps) {
  // The caller must close each folder it opens. A folder still on the stack at the end is left out
  // of the result, and a "/" with no folder open would read the back of an empty vector.
  Coffer root;
  // The root stands outside the numbering: -1 puts it before its first node, which gets 0. The
  // reader's root is expected to have the same value.
  root.order = -1;
  // One counter serves all depths, so a number is unique in the whole tree and not just within one
  // folder.
  std::int32_t order = 0;
  std::vector<Coffer> stack;  // the open folders; each goes into its holder when closed
  for (const std::string& step : steps) {
    if (step == "/") {
      // The finished folder has to leave the stack before its holder is looked up, because only
      // then is the back of the stack the folder around it, or the stack empty and the root the
      // holder.
      Coffer done = std::move(stack.back());
      stack.pop_back();
      (stack.empty() ? root : stack.back()).folderList.push_back(std::move(done));
    } else if (!step.empty() && step.back() == '/') {
      Coffer folder;
      folder.name = step.substr(0, step.size() - 1);
      // The number is taken when the folder opens, not when it is closed and stored, which is what
      // makes the numbering pre-order: "A/", "x", "/", "y" gives A 0, x 1, y 2.
      folder.order = order++;
      stack.push_back(std::move(folder));
    } else {
      VFile file;
      file.path = step;
      const std::size_t separator = step.find_last_of('\\');
      // A step without a backslash, such as "new 1", is its own name. That is how the writer tests
      // give an untitled document.
      file.name = separator == std::string::npos ? step : step.substr(separator + 1);
      file.order = order++;
      (stack.empty() ? root : stack.back()).fileList.push_back(std::move(file));
    }
  }
  return root;
}

// The tree's nodes in tree order, one line each with its depth: "folder Name" or "file path".
// Interleaves the two lists by order itself, so it checks the reader's numbering.
void describe(const Coffer& folder, int depth, std::vector<std::string>& lines) {
  // Neither list is sorted here. The merge only compares the front entries of the two lists, so a
  // list that does not ascend by itself shows up as lines in the wrong places.
  std::vector<std::pair<std::int32_t, std::string>> files;
  std::vector<std::pair<std::int32_t, const Coffer*>> folders;
  for (const VFile& file : folder.fileList) files.emplace_back(file.order, file.path);
  for (const Coffer& sub : folder.folderList) folders.emplace_back(sub.order, &sub);
  std::size_t f = 0;
  std::size_t d = 0;
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  while (f < files.size() || d < folders.size()) {
    // A file goes first if no folder is left or its order is the smaller one. When the folders are
    // used up, the loop condition already ensures that a file remains, so files[f] stays in range.
    if (d == folders.size() || (f < files.size() && files[f].first < folders[d].first)) {
      lines.push_back(indent + "file " + files[f++].second);
    } else {
      lines.push_back(indent + "folder " + folders[d].second->name);
      // The folder's contents are written straight after its own line and before the next sibling,
      // so a line's indent, two spaces a level, is enough to tell which folder holds it.
      describe(*folders[d++].second, depth + 1, lines);
    }
  }
}

// The root gets no line of its own. Its direct children stand at depth 0 without an indent, which
// for a tree from the reader means the projects.
std::vector<std::string> shapeOf(const Coffer& root) {
  std::vector<std::string> lines;
  describe(root, 0, lines);
  return lines;
}

// Orders below the root are 0..N-1 and ascend in tree order, whatever the lists hold.
void expectPreOrder(const Coffer& folder, std::int32_t& next) {
  // Files and folders go into one list through their common base, because their numbers run
  // through both kinds and neither list alone has to be free of gaps.
  std::vector<const VBase*> nodes;
  for (const VFile& file : folder.fileList) nodes.push_back(&file);
  for (const Coffer& sub : folder.folderList) nodes.push_back(&sub);
  // Sorting by order first makes the check independent of list positions. A gap or a doubled
  // number still fails, as each node is then compared with the running count.
  std::sort(nodes.begin(), nodes.end(), [](const VBase* a, const VBase* b) { return a->order < b->order; });
  for (const VBase* node : nodes) {
    EXPECT_EQ(node->order, next) << node->name;
    ++next;
    // The count is passed by reference, so the folder's contents take the numbers right after the
    // folder and the next sibling goes on from there. After the outermost call it equals the
    // number of nodes below the root.
    if (const auto* sub = dynamic_cast<const Coffer*>(node)) expectPreOrder(*sub, next);
  }
}

// Faults are compared as words so that a failed test prints "noProject" and not a bare number. A
// new fault needs a case here, or it shows as "?" and two such values would compare equal.
const char* faultName(WorkspaceFault fault) {
  switch (fault) {
    case WorkspaceFault::none: return "none";
    case WorkspaceFault::notXml: return "notXml";
    case WorkspaceFault::tooDeep: return "tooDeep";
    case WorkspaceFault::notWorkspace: return "notWorkspace";
    case WorkspaceFault::noProject: return "noProject";
    case WorkspaceFault::nameMissing: return "nameMissing";
  }
  return "?";
}

// --- names as the workspace holds them ---------------------------------------------------

struct NameCase {
  // The label is only printed with a failing case; no check uses it.
  const char* what;
  const char* filePath;
  const char* workspacePath;
  const char* name;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NameCase. Without it a failure would show the struct as raw bytes.
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.what; }

class WorkspaceFileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(WorkspaceFileName, FollowsTheEditor) {
  EXPECT_EQ(workspaceFileName(GetParam().filePath, GetParam().workspacePath), GetParam().name);
}

const NameCase nameCases[] = {
    {"beside the workspace", "C:\\work\\a.txt", workspace, "a.txt"},
    {"in a subfolder", "C:\\work\\src\\deep\\b.cpp", workspace, "src\\deep\\b.cpp"},
    {"in the parent folder", "C:\\c.txt", workspace, "C:\\c.txt"},
    {"in a sibling folder", "C:\\other\\d.txt", workspace, "C:\\other\\d.txt"},
    {"on another drive", "D:\\work\\a.txt", workspace, "D:\\work\\a.txt"},
    {"on a share", "\\\\server\\share\\e.txt", workspace, "\\\\server\\share\\e.txt"},
    {"in a folder whose name starts like the workspace's", "C:\\workshop\\f.txt", workspace,
     "C:\\workshop\\f.txt"},
    {"case differs, as the editor compares", "c:\\Work\\a.txt", workspace, "c:\\Work\\a.txt"},
    {"workspace at a drive's root", "C:\\a.txt", "C:\\all.workspace", "a.txt"},
    {"subfolder of a drive's root", "C:\\dir\\a.txt", "C:\\all.workspace", "dir\\a.txt"},
    {"workspace on a share", "\\\\server\\share\\dir\\g.txt", "\\\\server\\share\\w.xml", "dir\\g.txt"},
    {"the folder itself", "C:\\work", workspace, "C:\\work"},
    {"a stream whose rest would read as a drive", "C:\\work\\a:s", workspace, "C:\\work\\a:s"},
    {"a doubled separator whose rest would read as the drive's root", "C:\\work\\\\a.txt", workspace,
     "C:\\work\\\\a.txt"},
    {"non-ASCII folders", "C:\\\xc3\xa7" "al\xc4\xb1\xc5\x9f" "ma\\\xc3\xb6zet.txt",
     "C:\\\xc3\xa7" "al\xc4\xb1\xc5\x9f" "ma\\i\xc5\x9f.workspace", "\xc3\xb6zet.txt"},
};

// Each row becomes a test of its own, numbered by its place in the array, so a row put in the
// middle shifts the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(Cases, WorkspaceFileName, ::testing::ValuesIn(nameCases));

struct PathCase {
  const char* what;
  const char* name;
  const char* path;
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.what; }

class WorkspaceFilePath : public ::testing::TestWithParam<PathCase> {};

// These cases have no workspace path of their own; names are resolved against the shared one, so a
// relative name starts from C:\work.
TEST_P(WorkspaceFilePath, GivesTheFullPath) {
  EXPECT_EQ(workspaceFilePath(GetParam().name, workspace), GetParam().path);
}

const PathCase pathCases[] = {
    {"beside the workspace", "a.txt", "C:\\work\\a.txt"},
    {"in a subfolder", "src\\b.cpp", "C:\\work\\src\\b.cpp"},
    {"in the parent folder", "..\\c.txt", "C:\\c.txt"},
    {"above the drive's root", "..\\..\\..\\c.txt", "C:\\c.txt"},
    {"through a dot", ".\\src\\.\\b.cpp", "C:\\work\\src\\b.cpp"},
    {"down and up again", "src\\..\\a.txt", "C:\\work\\a.txt"},
    {"absolute on another drive", "D:\\x\\y.txt", "D:\\x\\y.txt"},
    {"absolute with dots and doubled separators", "D:\\x\\..\\y\\\\.\\z.txt", "D:\\y\\z.txt"},
    {"on a share", "\\\\server\\share\\dir\\..\\e.txt", "\\\\server\\share\\e.txt"},
    {"share never climbed above", "\\\\server\\share\\..\\e.txt", "\\\\server\\share\\e.txt"},
    {"the current drive's root, kept as the editor keeps it", "\\top.txt", "\\top.txt"},
    {"a folder name ending in a backslash", "src\\", "C:\\work\\src"},
};

INSTANTIATE_TEST_SUITE_P(Cases, WorkspaceFilePath, ::testing::ValuesIn(pathCases));

TEST(WorkspacePaths, FolderAndProjectNameComeFromTheWorkspacePath) {
  EXPECT_EQ(workspaceFolder(workspace), "C:\\work");
  // At a root the backslash stays, since "C:" alone means the current directory of that drive. In
  // other folders the closing backslash is cut.
  EXPECT_EQ(workspaceFolder("C:\\all.workspace"), "C:\\");
  EXPECT_EQ(workspaceFolder("\\\\server\\share\\w.xml"), "\\\\server\\share");
  EXPECT_EQ(workspaceFolder("\\w.xml"), "\\");
  EXPECT_EQ(workspaceFolder("w.xml"), "");
  EXPECT_EQ(rootProjectName(workspace), "proj");
  // Only the last extension goes, so my.tree.xml gives "my.tree". A dot at the very start does not
  // begin an extension, as cutting there would leave no name for .hidden.
  EXPECT_EQ(rootProjectName("C:\\w\\my.tree.xml"), "my.tree");
  EXPECT_EQ(rootProjectName("C:\\w\\plain"), "plain");
  EXPECT_EQ(rootProjectName("C:\\w\\.hidden"), ".hidden");
}

// --- the writer ----------------------------------------------------------------------------

TEST(WorkspaceWriter, WritesTheEditorsLayoutInTreeOrder) {
  // The orders are first.txt 0, Sub 1, a.cpp 2, Empty 3, b.h 4 and last.txt 5, so files and
  // folders must come out mixed and not one kind after the other.
  const Coffer tree = treeOf({"C:\\work\\first.txt", "Sub/", "C:\\work\\src\\a.cpp", "Empty/", "/",
                              "D:\\b.h", "/", "C:\\last.txt"});
  // The project is named by the second argument; the path, which would give "proj", serves only to
  // shorten file names. C:\last.txt lies above the workspace's folder and keeps its full path. A
  // folder without children closes itself, and lines end in CR LF.
  EXPECT_EQ(workspaceText(tree, "Work", workspace),
            "<NotepadPlus>\r\n"
            "    <Project name=\"Work\">\r\n"
            "        <File name=\"first.txt\" />\r\n"
            "        <Folder name=\"Sub\">\r\n"
            "            <File name=\"src\\a.cpp\" />\r\n"
            "            <Folder name=\"Empty\" />\r\n"
            "            <File name=\"D:\\b.h\" />\r\n"
            "        </Folder>\r\n"
            "        <File name=\"C:\\last.txt\" />\r\n"
            "    </Project>\r\n"
            "</NotepadPlus>\r\n");
}

TEST(WorkspaceWriter, FollowsTheOrdersNotTheListPositions) {
  Coffer tree = treeOf({"C:\\work\\a.txt", "F/", "/", "C:\\work\\b.txt"});
  // The file list now holds b.txt (order 2) before a.txt (order 0), with F at 1 between them. A
  // writer that went by position would put b.txt first.
  std::reverse(tree.fileList.begin(), tree.fileList.end());
  EXPECT_EQ(workspaceText(tree, "P", workspace),
            "<NotepadPlus>\r\n"
            "    <Project name=\"P\">\r\n"
            "        <File name=\"a.txt\" />\r\n"
            "        <Folder name=\"F\" />\r\n"
            "        <File name=\"b.txt\" />\r\n"
            "    </Project>\r\n"
            "</NotepadPlus>\r\n");
}

TEST(WorkspaceWriter, EscapesNamesAndKeepsUtf8) {
  // The apostrophe may stand as it is because the attributes are in double quotes. Tab and line
  // feed must be written as references: an XML reader turns raw ones in an attribute into spaces,
  // and the name would come back changed.
  const Coffer tree = treeOf({"Tom & \"Jerry\" <'s>/", "C:\\work\\a&b <c>.txt", "/",
                              "caf\xc3\xa9 \xe2\x9c\x93/", "/", "Tab\there\nnext/", "/"});
  EXPECT_EQ(workspaceText(tree, "<&>", workspace),
            "<NotepadPlus>\r\n"
            "    <Project name=\"&lt;&amp;&gt;\">\r\n"
            "        <Folder name=\"Tom &amp; &quot;Jerry&quot; &lt;'s&gt;\">\r\n"
            "            <File name=\"a&amp;b &lt;c&gt;.txt\" />\r\n"
            "        </Folder>\r\n"
            "        <Folder name=\"caf\xc3\xa9 \xe2\x9c\x93\" />\r\n"
            "        <Folder name=\"Tab&#9;here&#10;next\" />\r\n"
            "    </Project>\r\n"
            "</NotepadPlus>\r\n");
}

TEST(WorkspaceWriter, LeavesOutUntitledDocumentsAndSecondEntriesOfAFile) {
  // An untitled document has no file the editor could open; a clone in the other view is the
  // same file as its first entry.
  const Coffer tree = treeOf({"new 1", "C:\\work\\a.txt", "F/", "C:\\work\\a.txt", "new 2", "/",
                              "Only untitled/", "new 3", "/"});
  // The first entry in tree order wins, so a.txt stays at the top and is dropped from F. Folders
  // that lose all their documents this way are still written, as empty elements, so the user's
  // folders are kept.
  EXPECT_EQ(workspaceText(tree, "P", workspace),
            "<NotepadPlus>\r\n"
            "    <Project name=\"P\">\r\n"
            "        <File name=\"a.txt\" />\r\n"
            "        <Folder name=\"F\" />\r\n"
            "        <Folder name=\"Only untitled\" />\r\n"
            "    </Project>\r\n"
            "</NotepadPlus>\r\n");
}

// The project element is written even with nothing in it. Without it the reader would report
// noProject for the text.
TEST(WorkspaceWriter, AnEmptyFolderIsAnEmptyProject) {
  EXPECT_EQ(workspaceText(treeOf({}), "Nothing", workspace),
            "<NotepadPlus>\r\n    <Project name=\"Nothing\" />\r\n</NotepadPlus>\r\n");
}

// --- the reader ----------------------------------------------------------------------------

struct ReadCase {
  const char* what;
  const char* text;
  // The expected lines in the form shapeOf gives them, with two spaces for each level and the
  // project at the left edge.
  std::vector<std::string> shape;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.what; }

class WorkspaceReader : public ::testing::TestWithParam<ReadCase> {};

TEST_P(WorkspaceReader, GivesTheProjectsAsFolders) {
  const WorkspaceReading reading = readWorkspace(GetParam().text, workspace);
  // A fault ends the test here, because the projects are empty then and the later checks would
  // only add noise.
  ASSERT_STREQ(faultName(reading.fault), "none") << "line " << reading.line;
  EXPECT_EQ(shapeOf(reading.projects), GetParam().shape);
  EXPECT_EQ(reading.projects.order, -1);
  // The projects count as nodes too: the first one has order 0, and the numbering runs on from one
  // project into the next.
  std::int32_t next = 0;
  expectPreOrder(reading.projects, next);
  for (const Coffer& project : reading.projects.folderList) EXPECT_FALSE(project.isExpanded);
}

// Element names match by exact case and only where they belong, so a Project within a Project, a
// "file" and the File inside Note are all skipped. In the whitespace row "\r\n" is one line end
// and gives one space, a lone "\r" or tab also gives one, while &#10; and &#9; keep their
// characters. A UTF-8 byte order mark before the root is accepted. A file listed twice is kept
// twice here; it is the writer that drops second entries.
const ReadCase readCases[] = {
    {"the editor's own layout",
     "<NotepadPlus>\r\n    <Project name=\"Work\">\r\n        <File name=\"a.txt\" />\r\n"
     "        <Folder name=\"Sub\">\r\n            <File name=\"src\\b.cpp\" />\r\n"
     "        </Folder>\r\n        <File name=\"D:\\c.h\" />\r\n    </Project>\r\n</NotepadPlus>\r\n",
     {"folder Work", "  file C:\\work\\a.txt", "  folder Sub", "    file C:\\work\\src\\b.cpp",
      "  file D:\\c.h"}},
    {"several projects, one empty, with a declaration",
     "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><NotepadPlus><Project name=\"A\"/>"
     "<Project name=\"B\"><File name=\"..\\up.txt\"/></Project></NotepadPlus>",
     {"folder A", "folder B", "  file C:\\up.txt"}},
    {"deeply nested folders",
     "<NotepadPlus><Project name=\"P\"><Folder name=\"1\"><Folder name=\"2\"><Folder name=\"3\">"
     "<File name=\"x\"/></Folder><Folder name=\"3b\"/></Folder><File name=\"y\"/></Folder>"
     "<File name=\"z\"/></Project></NotepadPlus>",
     {"folder P", "  folder 1", "    folder 2", "      folder 3", "        file C:\\work\\x",
      "      folder 3b", "    file C:\\work\\y", "  file C:\\work\\z"}},
    {"entities and character references",
     "<NotepadPlus><Project name=\"Tom &amp; Jerry&apos;s &lt;&quot;x&quot;&gt;\">"
     "<Folder name=\"caf&#233; &#x2713;\"><File name=\"a&amp;b.txt\"/></Folder></Project></NotepadPlus>",
     {"folder Tom & Jerry's <\"x\">", "  folder caf\xc3\xa9 \xe2\x9c\x93", "    file C:\\work\\a&b.txt"}},
    {"non-ASCII names as UTF-8",
     "\xef\xbb\xbf<NotepadPlus><Project name=\"\xc4\xb0\xc5\x9f\"><File name=\"\xc3\xb6zet.txt\"/>"
     "</Project></NotepadPlus>",
     {"folder \xc4\xb0\xc5\x9f", "  file C:\\work\\\xc3\xb6zet.txt"}},
    {"unknown elements ignored with all they hold, as the editor does",
     "<NotepadPlus><Other><Project name=\"hidden\"/></Other><Project name=\"P\">"
     "<Note text=\"x\"><File name=\"lost.txt\"/></Note><!-- a comment -->text"
     "<Project name=\"inner\"/><file name=\"lower case\"/><File name=\"kept.txt\"><Extra/></File>"
     "</Project><Session/></NotepadPlus>",
     {"folder P", "  file C:\\work\\kept.txt"}},
    {"empty folder and project names kept, as the editor keeps them",
     "<NotepadPlus><Project name=\"\"><Folder name=\"\"/></Project></NotepadPlus>",
     {"folder ", "  folder "}},
    {"an unknown entity kept as written, as both XML readers keep it",
     "<NotepadPlus><Project name=\"&bogus; &amp\"/></NotepadPlus>", {"folder &bogus; &amp"}},
    {"raw tabs and line ends in names become spaces, as in the editor; references stay",
     "<NotepadPlus><Project name=\"a\tb\r\nc\rd&#10;e&#9;f\"><File name=\"x\ny.txt\"/></Project></NotepadPlus>",
     {"folder a b c d\ne\tf", "  file C:\\work\\x y.txt"}},
    {"the same file twice",
     "<NotepadPlus><Project name=\"P\"><File name=\"a.txt\"/><File name=\"C:\\work\\a.txt\"/>"
     "</Project></NotepadPlus>",
     {"folder P", "  file C:\\work\\a.txt", "  file C:\\work\\a.txt"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, WorkspaceReader, ::testing::ValuesIn(readCases));

// The name is taken from the resolved path: "src\..\read me.txt" becomes C:\work\read me.txt, and
// its last part is the name.
TEST(WorkspaceReaderNames, ADocumentIsNamedAfterItsFile) {
  const WorkspaceReading reading = readWorkspace(
      "<NotepadPlus><Project name=\"P\"><File name=\"src\\..\\read me.txt\"/></Project></NotepadPlus>",
      workspace);
  ASSERT_EQ(reading.fault, WorkspaceFault::none);
  // The sizes are asserted, not just expected, because the checks below index into both lists.
  ASSERT_EQ(reading.projects.folderList.size(), 1u);
  ASSERT_EQ(reading.projects.folderList[0].fileList.size(), 1u);
  EXPECT_EQ(reading.projects.folderList[0].fileList[0].name, "read me.txt");
  EXPECT_EQ(reading.projects.folderList[0].fileList[0].path, "C:\\work\\read me.txt");
}

struct FaultCase {
  const char* what;
  // This is a string and not a pointer because one row builds its text at run time, and a pointer
  // into that temporary would be left dangling.
  std::string text;
  WorkspaceFault fault;
  // Lines count from 1. The value is 0 for an empty text and for a wrong root element.
  std::int32_t line;
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.what; }

class WorkspaceReaderFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(WorkspaceReaderFault, ReportsTheFaultAndGivesNothing) {
  const WorkspaceReading reading = readWorkspace(GetParam().text, workspace);
  EXPECT_STREQ(faultName(reading.fault), faultName(GetParam().fault));
  EXPECT_EQ(reading.line, GetParam().line);
  // Both lists must be empty even if good entries came before the fault, so a caller can't take
  // half a workspace for a whole one.
  EXPECT_TRUE(reading.projects.folderList.empty());
  EXPECT_TRUE(reading.projects.fileList.empty());
}

std::string nested(int depth) {
  std::string text = "<NotepadPlus><Project name=\"P\">";
  for (int i = 0; i < depth; ++i) text += "<Folder name=\"f\">";
  for (int i = 0; i < depth; ++i) text += "</Folder>";
  return text + "</Project></NotepadPlus>";
}

const FaultCase faultCases[] = {
    {"empty", "", WorkspaceFault::notXml, 0},
    {"not XML", "just some text\n", WorkspaceFault::notXml, 1},
    {"unclosed element", "<NotepadPlus>\n<Project name=\"P\">\n</NotepadPlus>", WorkspaceFault::notXml, 2},
    {"unquoted attribute", "<NotepadPlus><Project name=P/></NotepadPlus>", WorkspaceFault::notXml, 1},
    {"a doubled attribute, which XML forbids (and the editor never writes)",
     "<NotepadPlus><Project name=\"first\" name=\"second\"/></NotepadPlus>", WorkspaceFault::notXml, 1},
    {"another program's file", "<Session><Project name=\"P\"/></Session>", WorkspaceFault::notWorkspace, 0},
    {"the root element's name in another case", "<notepadplus><Project name=\"P\"/></notepadplus>",
     WorkspaceFault::notWorkspace, 0},
    {"no project", "<NotepadPlus>\n<Folder name=\"F\"/>\n</NotepadPlus>", WorkspaceFault::noProject, 1},
    {"a project inside another element only", "<NotepadPlus><X><Project name=\"P\"/></X></NotepadPlus>",
     WorkspaceFault::noProject, 1},
    {"a project without name", "<NotepadPlus>\n<Project name=\"A\"/>\n<Project/>\n</NotepadPlus>",
     WorkspaceFault::nameMissing, 3},
    {"a folder without name, after good entries",
     "<NotepadPlus><Project name=\"A\"><File name=\"a\"/></Project>\n<Project name=\"B\">\n"
     "<Folder title=\"F\"><File name=\"b\"/></Folder></Project></NotepadPlus>",
     WorkspaceFault::nameMissing, 3},
    {"a file without name", "<NotepadPlus><Project name=\"A\">\n\n<File/></Project></NotepadPlus>",
     WorkspaceFault::nameMissing, 3},
    {"a file with an empty name", "<NotepadPlus><Project name=\"A\"><File name=\"\"/></Project></NotepadPlus>",
     WorkspaceFault::nameMissing, 1},
    {"nested deeper than the reader follows", nested(200), WorkspaceFault::tooDeep, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, WorkspaceReaderFault, ::testing::ValuesIn(faultCases));

TEST(WorkspaceReaderDepth, ReadsFoldersNestedAsDeepAsTheReaderFollows) {
  const WorkspaceReading reading = readWorkspace(nested(90), workspace);
  ASSERT_EQ(reading.fault, WorkspaceFault::none);
  // Ninety folders and the project around them make 91 lines. The fault cases refuse 200 folders,
  // so the reader's limit has to lie between the two.
  EXPECT_EQ(shapeOf(reading.projects).size(), 91u);
}

// --- files that are gone ---------------------------------------------------------------

class WorkspaceMissingFiles : public ::testing::Test {
 protected:
  void SetUp() override { setFileSystem(&files_); }
  // The fake is a member of the fixture and goes away with it, so the pointer set in SetUp must be
  // taken back before that.
  void TearDown() override { setFileSystem(nullptr); }

  FakeFileSystem files_;  // every path not given a state is missing
};

TEST_F(WorkspaceMissingFiles, LeavesThemOutNamingEachOnceInTreeOrder) {
  files_.states["C:\\work\\a.txt"] = PathState::present;
  // Unknown is not missing. A file on a share that can't be reached right now must stay in the
  // tree, or opening the workspace offline would lose it.
  files_.states["\\\\server\\share\\offline.txt"] = PathState::unknown;
  files_.states["C:\\work\\sub\\c.txt"] = PathState::present;
  WorkspaceReading reading = readWorkspace(
      "<NotepadPlus><Project name=\"P\"><File name=\"gone2.txt\"/><File name=\"a.txt\"/>"
      "<Folder name=\"F\"><File name=\"gone1.txt\"/><Folder name=\"G\"><File name=\"gone2.txt\"/>"
      "</Folder><File name=\"sub\\c.txt\"/></Folder><File name=\"\\\\server\\share\\offline.txt\"/>"
      "</Project><Project name=\"Q\"><File name=\"gone1.txt\"/></Project></NotepadPlus>",
      workspace);
  ASSERT_STREQ(faultName(reading.fault), "none");

  // The result is in order of first appearance, with full paths. The second gone2.txt, in G, and
  // the second gone1.txt, in project Q, are taken out of the tree but not named again.
  EXPECT_EQ(leaveOutMissingFiles(reading.projects),
            (std::vector<std::string>{"C:\\work\\gone2.txt", "C:\\work\\gone1.txt"}));
  // Only documents are removed. G and Q have nothing left in them and still stay.
  EXPECT_EQ(shapeOf(reading.projects),
            (std::vector<std::string>{"folder P", "  file C:\\work\\a.txt", "  folder F", "    folder G",
                                      "    file C:\\work\\sub\\c.txt",
                                      "  file \\\\server\\share\\offline.txt", "folder Q"}));
  std::int32_t next = 0;
  expectPreOrder(reading.projects, next);
  // The reader gave 11 nodes: four folders, counting the projects, and seven files. Four file
  // entries go, and the seven nodes left must be numbered anew from 0 to 6 without gaps.
  EXPECT_EQ(next, 7);
  // One question per file, also for a file the workspace names twice.
  EXPECT_EQ(files_.askedStates.size(), 5u);
}

TEST_F(WorkspaceMissingFiles, ChangesNothingWhenEveryFileIsThere) {
  files_.states["C:\\work\\a.txt"] = PathState::present;
  WorkspaceReading reading = readWorkspace(
      "<NotepadPlus><Project name=\"P\"><Folder name=\"F\"/><File name=\"a.txt\"/></Project></NotepadPlus>",
      workspace);
  // The shape is taken beforehand because the call changes the tree in place. It holds no order
  // numbers, so these are checked separately below.
  const std::vector<std::string> before = shapeOf(reading.projects);
  EXPECT_TRUE(leaveOutMissingFiles(reading.projects).empty());
  EXPECT_EQ(shapeOf(reading.projects), before);
  std::int32_t next = 0;
  expectPreOrder(reading.projects, next);
}

// --- writer→reader -------------------------------------------------------------------------

struct RoundTripCase {
  const char* what;
  const char* workspacePath;
  // The steps are in the form treeOf takes.
  std::vector<std::string> tree;
};

void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.what; }

class WorkspaceRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(WorkspaceRoundTrip, ReadsBackTheSameStructure) {
  const Coffer tree = treeOf(GetParam().tree);
  // Writer and reader must get the same workspace path, since the relative names in the text mean
  // something only against the folder they were made for. The project's name has special
  // characters, so each case tests escaping as well.
  const WorkspaceReading reading = readWorkspace(workspaceText(tree, "Pro & <ject>", GetParam().workspacePath),
                                                 GetParam().workspacePath);
  ASSERT_EQ(reading.fault, WorkspaceFault::none);
  std::vector<std::string> expected{"folder Pro & <ject>"};
  // The written tree's root comes back as the project folder, one level further down, so its lines
  // are expected with two more spaces.
  for (const std::string& line : shapeOf(tree)) expected.push_back("  " + line);
  EXPECT_EQ(shapeOf(reading.projects), expected);
}

// A row may hold only full paths, each one once: the writer leaves out untitled documents and
// second entries, and such a tree would not come back the same. The name with a tab and a line end
// survives only if the writer gives them as references, because the reader makes spaces of raw
// ones.
const RoundTripCase roundTripCases[] = {
    {"nested folders with files inside, beside and outside the workspace's folder", workspace,
     {"C:\\work\\a.txt", "A/", "B/", "C:\\work\\src\\b.cpp", "C:\\c.txt", "/", "D:\\d.txt", "C/", "/",
      "/", "\\\\server\\share\\e.txt", "C:\\workshop\\f.txt"}},
    {"names with XML's special characters and controls", workspace,
     {"&<>\"'/", "C:\\work\\&<>'.txt", "/", "tab\tline\r\nend/", "/"}},
    {"non-ASCII names", "C:\\\xc3\xa7" "al\xc4\xb1\xc5\x9f" "ma\\\xc4\xb0\xc5\x9f.workspace",
     {"caf\xc3\xa9 \xe2\x9c\x93/", "C:\\\xc3\xa7" "al\xc4\xb1\xc5\x9f" "ma\\\xc3\xb6zet.txt",
      "C:\\\xe6\x96\x87\xe4\xbb\xb6.txt", "/"}},
    {"a workspace at a drive's root", "C:\\w.xml", {"C:\\a.txt", "C:\\d\\b.txt", "E:\\c.txt"}},
    {"a workspace on a share", "\\\\srv\\sh\\w.xml", {"\\\\srv\\sh\\x\\a.txt", "\\\\srv\\other\\b.txt"}},
    {"empty folders only", workspace, {"A/", "B/", "/", "/", "C/", "/"}},
    {"nothing at all", workspace, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, WorkspaceRoundTrip, ::testing::ValuesIn(roundTripCases));

}  // namespace
}  // namespace quorvel
