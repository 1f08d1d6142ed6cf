/*
 * Prepares an editor copy's files, runs the editor on them and compares its panel and storage file
 * with what a test expects. Session and storage files are written before the start, because the
 * editor is to find them when it comes up; the panel and tabs can be asked for only while editor_
 * holds a running editor. Closing empties editor_ but keeps copy_, so a second start sees what the
 * first left behind. Checks poll until a time limit, since the editor works in its own process.
 */
#include "scenario.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "host/win32/npp_interface.h"
#include "stored_files.h"

namespace quorvel::editor {

// Gives one line per entry, such as "beta.txt" order 2 view 0, or folder "Box" order 1.
// expectStorage compares these texts, so a folder's view plays no part in the result.
std::string describe(const std::vector<StoredEntry>& entries) {
  if (entries.empty()) return "(no stored entries)";
  std::ostringstream out;
  for (const StoredEntry& item : entries) {
    out << (item.folder ? "folder \"" : "\"") << item.name << "\" order " << item.order;
    if (!item.folder) out << " view " << item.view;
    out << "\n";
  }
  return out.str();
}

namespace {

// A missing or non-integer member becomes -999, which shows up in the printed entries instead of
// throwing.
std::int64_t number(const nlohmann::json& member) {
  return member.is_number_integer() ? member.get<std::int64_t>() : -999;
}

// Walks depth first: a folder's files, then each subfolder followed by its own contents. A list
// that is absent or not an array is passed over.
void collect(const nlohmann::json& folder, std::vector<StoredEntry>& out) {
  if (!folder.is_object()) return;
  const auto files = folder.find("fileList");
  if (files != folder.end() && files->is_array()) {
    for (const auto& file : *files) {
      StoredEntry item;
      item.name = file.value("name", std::string("<no name>"));
      item.order = number(file.value("order", nlohmann::json()));
      item.view = number(file.value("view", nlohmann::json()));
      out.push_back(item);
    }
  }
  const auto folders = folder.find("folderList");
  if (folders != folder.end() && folders->is_array()) {
    for (const auto& child : *folders) {
      StoredEntry item;
      item.folder = true;
      item.name = child.value("name", std::string());
      item.order = number(child.value("order", nlohmann::json()));
      out.push_back(item);
      collect(child, out);
    }
  }
}

}  // namespace

std::vector<StoredEntry> storedEntries(const EditorCopy& copy) {
  std::vector<StoredEntry> result;
  if (const auto document = readJsonFile(copy.storageFile())) collect(*document, result);
  // A stable sort keeps entries with the same order number in the sequence the walk found them, so
  // duplicates print the same way each time.
  std::stable_sort(result.begin(), result.end(),
                   [](const StoredEntry& a, const StoredEntry& b) { return a.order < b.order; });
  return result;
}

StoredEntry stored(const std::string& name, std::int64_t order, std::int64_t view) {
  StoredEntry item;
  item.name = name;
  item.order = order;
  item.view = view;
  return item;
}

StoredEntry storedFolder(const std::string& name, std::int64_t order) {
  StoredEntry item = stored(name, order);
  item.folder = true;
  return item;
}

// scenarioName runs here before copy_ exists, so it must not use that member.
EditorScenario::EditorScenario() : copy_(scenarioName()) {}

void pauseForScreenshot() {
  if (const char* pause = std::getenv("QUORVEL_SHOT_PAUSE")) {
    // Text that is not a number gives 0 from atoi, hence no wait.
    std::this_thread::sleep_for(Milliseconds(std::atoi(pause)));
  }
}

std::wstring EditorScenario::scenarioName() const {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::wstring name = info != nullptr ? wide(info->name()) : L"scenario";
  // A parameterized test's name holds a slash, which becomes a dash: one ending in "/MainView"
  // ends in "-MainView".
  for (wchar_t& c : name) {
    if (!iswalnum(c)) c = L'-';
  }
  return name;
}

// A failed ASSERT leaves only this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
// to stop as well. start answers with the reason for a failure, or an empty string.
void EditorScenario::startEditor(const std::vector<std::wstring>& arguments) {
  ASSERT_TRUE(copy_.ready()) << "could not copy " << utf8(editorFolder()) << " with "
                             << utf8(pluginDll()) << " to " << utf8(copy_.folder());
  editor_ = std::make_unique<RunningEditor>();
  const std::wstring failure = editor_->start(copy_, arguments);
  ASSERT_EQ(failure, L"") << utf8(failure);
}

void EditorScenario::closeEditor() {
  ASSERT_NE(editor_, nullptr);
  // EXPECT rather than ASSERT, so that editor_ is still reset after a failed close. The lambda
  // listing the dialogs runs only on failure.
  EXPECT_TRUE(editor_->closeAndWait())
      << "the editor did not end within 30 s of WM_CLOSE and was killed; open dialogs: "
      << [&] {
           std::string titles;
           for (const auto& title : editor_->dialogTitles()) titles += "\"" + utf8(title) + "\" ";
           return titles;
         }();
  editor_.reset();
}

void EditorScenario::showPanel() {
  editor().command(showQuorvelPanel);
  ASSERT_TRUE(waitFor([&] { return panelShowing(editor()); }, Milliseconds(10000)))
      << "the panel's tree view did not appear after Show Quorvel Panel";
}

HWND EditorScenario::startWithStoredTree(const std::string& storedText, std::size_t tabs) {
  HWND tree = nullptr;
  // ASSERT macros return without a value, so they need a void function; the lambda gives them one
  // inside a method that returns a window. After a failure the lambda ends early and the caller
  // gets the tree as it stands, null if it was not reached.
  [&] {
    ASSERT_TRUE(writeFileText(copy_.storageFile(), storedText));
    ASSERT_NO_FATAL_FAILURE(startEditor({L"-multiInst"}));
    ASSERT_TRUE(waitFor([&] { return editor().tabs(0).size() == tabs; }, Milliseconds(10000)));
    ASSERT_NO_FATAL_FAILURE(showPanel());
    tree = findPanelTree(editor());
    ASSERT_NE(tree, nullptr);
  }();
  return tree;
}

HWND EditorScenario::startWithBetaInBox() {
  HWND tree = nullptr;
  [&] {
    // Order 1 is left free for Box. This call also stores a flat tree, which startWithStoredTree
    // overwrites with the nested one before the editor starts; the session file stays.
    const auto paths = prepareLastSession({L"alpha.txt", L"beta.txt", L"gamma.txt"}, {0, 2, 3});
    ASSERT_EQ(paths.size(), 3u);
    const nlohmann::json stored = standin::storedRoot(
        nlohmann::json::array({standin::storedFile(paths[0], 0), standin::storedFile(paths[2], 3)}),
        nlohmann::json::array({standin::storedFolder(
            "Box", 1, nlohmann::json::array({standin::storedFile(paths[1], 2)}), nlohmann::json::array(), true)}));
    tree = startWithStoredTree(stored.dump(4), 3);
  }();
  return tree;
}

void EditorScenario::activate(int view, int index) {
  editor().send(npp::NPPM_ACTIVATEDOC, static_cast<WPARAM>(view), index);
  const auto wanted = editor().tabs(view);
  // A negative index turns into a huge size_t and fails here too, before wanted is indexed.
  ASSERT_LT(static_cast<std::size_t>(index), wanted.size());
  ASSERT_TRUE(waitFor(
      [&] {
        // Both view and path are compared, because a document cloned to the other view has the
        // same path in each.
        return editor().currentView() == view && editor().activePath() == wanted[index].path;
      },
      Milliseconds(5000)))
      << "the editor did not activate tab " << index << " of view " << view;
}

// The two lists run in parallel: orders needs at least as many numbers as names, or at() throws.
// Each document is written with its own name as text.
std::vector<std::wstring> EditorScenario::prepareLastSession(const std::vector<std::wstring>& names,
                                                            const std::vector<int>& orders,
                                                            bool withSessionFile) {
  std::vector<std::wstring> paths;
  std::vector<standin::SessionDocument> session;
  nlohmann::json files = nlohmann::json::array();
  for (std::size_t index = 0; index < names.size(); ++index) {
    const std::wstring path = copy_.writeDocument(names[index], utf8(names[index]) + "\r\n");
    if (path.empty()) return {};
    paths.push_back(path);
    session.emplace_back(path);
    files.push_back(standin::storedFile(path, orders.at(index)));
  }
  // The last document is the active one: three names give index 2.
  const int active = static_cast<int>(names.size()) - 1;
  const std::wstring config = copy_.folder() + L"\\plugins\\Config";
  // CreateDirectoryW makes one level per call, so Config comes before Quorvel. The results are
  // ignored, as an existing folder also counts as a failure.
  CreateDirectoryW(config.c_str(), nullptr);
  CreateDirectoryW((config + L"\\Quorvel").c_str(), nullptr);
  if ((withSessionFile &&
       !writeFileText(copy_.sessionFile(), standin::sessionXml(session, {}, 0, active))) ||
      !writeFileText(copy_.storageFile(), standin::storedRoot(files).dump(4))) {
    return {};
  }
  return paths;
}

HWND EditorScenario::showPanelAwaitingDialog(const std::wstring& title) {
  // A sent command would return only after a modal dialog had closed, too late for the wait below
  // to find it.
  editor().postCommand(showQuorvelPanel);
  HWND dialog = nullptr;
  waitFor([&] { return (dialog = editor().findWindow(L"#32770", title)) != nullptr; },
          Milliseconds(10000));
  return dialog;
}

void EditorScenario::expectTree(const std::vector<TreeEntry>& expected, const std::string& when) {
  const auto tree = panelTreeWhenEqual(editor(), expected);
  EXPECT_EQ(describe(tree), describe(expected)) << "the panel's tree " << when;
}

void EditorScenario::expectStorage(const std::vector<StoredEntry>& expected,
                                   const std::string& when) {
  // Keeps the latest reading, so the comparison after the wait judges what the last poll saw
  // rather than a new read of the file.
  std::vector<StoredEntry> last;
  waitFor(
      [&] {
        last = storedEntries(copy_);
        return describe(last) == describe(expected);
      },
      Milliseconds(5000), Milliseconds(100));
  if (describe(last) == describe(expected)) return;
  const auto text = readFileText(copy_.storageFile());
  // At most the first 1500 bytes go into the failure message.
  std::string shown = text ? text->substr(0, 1500) : std::string("(no file)");
  EXPECT_EQ(describe(last), describe(expected))
      << "the storage file " << utf8(copy_.storageFile()) << " " << when << "; it holds:\n"
      << shown;
}

}  // namespace quorvel::editor
