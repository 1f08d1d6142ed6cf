// The walk to the next and previous document in tree order, the tab setting that hiding and
// showing leave in the configuration, and the building of the items compared with the plain way
// of building them. They run the test program's own copy of the panel against the stand-in's
// windows: the walk is reached from the editor only through the tab-navigation override, and the
// others look at memory the editor cannot see.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "host/win32/fault_guard.h"
#include "host/win32/host_context.h"
#include "host/win32/shell/plugin.h"
#include "model/folder_commands.h"
#include "model/tree.h"
#include "panel/win32/open_document.h"
#include "panel/win32/panel.h"
#include "panel/win32/panel_proc.h"
#include "panel/win32/panel_state.h"
#include "panel/win32/tree_items.h"
#include "panel_test_support.h"
#include "settings/config.h"
#include "settings/win32/tab_override.h"
#include "storage/storage.h"

namespace quorvel {
namespace {

using namespace paneltest;
using standin::BufferId;
using standin::mainView;

// Points the program's own plugin code at the stand-in, and puts back what it changed.
class InProcessPanelTest : public standin::StandinTest {
 protected:
  void SetUp() override {
    StandinTest::SetUp();
    saved_ = hostContext;
    savedStorage_ = storagePath;
    onProcessAttach(GetModuleHandleW(nullptr));
    onSetInfo(npp::NppData{host().window(), host().view(mainView), host().view(1)});
    vData.pluginReady = false;
  }
  void TearDown() override {
    StandinTest::TearDown();  // takes the windows, and with them the panel, down
    vData.pluginReady = false;
    vData.rootCoffer = Coffer{};
    currentView = 0;
    storagePath = savedStorage_;
    hostContext.host = saved_.host;
    hostContext.mainView = saved_.mainView;
    hostContext.secondView = saved_.secondView;
    hostContext.module = saved_.module;
  }

  // Shows the panel over the stored tree and session, with every entry bound to its document.
  void showPanel(const json& stored, const std::vector<SessionDocument>& session) {
    settings().writeStorageFile(stored.dump());
    settings().writeSessionFile(sessionXml(session));
    togglePanel();
    ASSERT_NE(panelTreeView(), nullptr);
    for (VFile* file : allFiles(vData.rootCoffer)) {
      file->bufferId = host().findBuffer(toWide(file->path));
    }
    vData.pluginReady = true;
  }

 private:
  HostContext saved_;
  std::string savedStorage_;
};

class PanelWalkTest : public InProcessPanelTest {
 protected:
  void SetUp() override {
    InProcessPanelTest::SetUp();
    for (const wchar_t* name : {L"A.txt", L"B.txt", L"C.txt"}) {
      const std::wstring path = settings().createDocument(name);
      paths.push_back(path);
      buffers.push_back(host().addDocument(path, mainView));
    }
  }

  // Makes doc the editor's current document and steps once.
  BufferId stepFrom(std::size_t doc, bool backward) {
    host().activate(buffers[doc], mainView);
    currentView = 0;
    stepDocument(backward);
    return host().currentBuffer();
  }

  std::vector<std::wstring> paths;
  std::vector<BufferId> buffers;
};

TEST_F(PanelWalkTest, StepsInTreeOrderOverFoldersAndWrapsAtBothEnds) {
  // A(0), F(1) holding B(2), C(3)
  showPanel(storedRoot(json::array({storedFile(paths[0], 0), storedFile(paths[2], 3)}),
                       json::array({storedFolder("F", 1, json::array({storedFile(paths[1], 2)}))})),
            {{paths[0]}, {paths[1]}, {paths[2]}});
  enum { A, B, C };
  struct Case {
    const char* name;
    std::size_t from;
    bool backward;
    std::size_t reached;
  };
  const Case cases[] = {
      {"next from A steps over F", A, false, B},
      {"next from B", B, false, C},
      {"next from C wraps to A", C, false, A},
      {"previous from A wraps to C", A, true, C},
      {"previous from B steps over F", B, true, A},
      {"previous from C", C, true, B},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(stepFrom(c.from, c.backward), buffers[c.reached]);
  }
}

TEST_F(PanelWalkTest, ASingleDocumentStepsToItselfAndOneOutsideTheTreeStaysPut) {
  showPanel(storedRoot(json::array({storedFile(paths[0], 0)})), {{paths[0]}});
  for (bool backward : {false, true}) {
    host().clearRecords();
    EXPECT_EQ(stepFrom(0, backward), buffers[0]);
    EXPECT_EQ(host().countHostCalls(npp::NPPM_ACTIVATEDOC), 1u);
  }
  host().clearRecords();
  EXPECT_EQ(stepFrom(2, false), buffers[2]);  // C is not in the tree
  EXPECT_EQ(host().countHostCalls(npp::NPPM_ACTIVATEDOC), 0u);
}

TEST_F(PanelWalkTest, ABrokenTreeWithOnlyFoldersBeforeAGapEndsTheWalk) {
  showPanel(storedRoot(json::array({storedFile(paths[0], 0)})), {{paths[0]}});
  // In memory only, as a faulty change could leave it: F(0), G(1), nothing at 2, A(3).
  Coffer& root = vData.rootCoffer;
  setNodeOrder(root.fileList[0], 3);  // its item follows
  Coffer f;
  f.name = "F";
  f.order = 0;
  Coffer g;
  g.name = "G";
  g.order = 1;
  root.folderList = {f, g};
  // Forward the walk wraps into the folders and meets the gap again and again: one pass ends it.
  host().clearRecords();
  EXPECT_EQ(stepFrom(0, false), buffers[0]);
  EXPECT_EQ(host().countHostCalls(npp::NPPM_ACTIVATEDOC), 0u);
  // Backward it wraps from the gap to the end and finds A itself.
  host().clearRecords();
  EXPECT_EQ(stepFrom(0, true), buffers[0]);
  EXPECT_EQ(host().countHostCalls(npp::NPPM_ACTIVATEDOC), 1u);
}

class PanelToggleTest : public InProcessPanelTest {
 protected:
  void TearDown() override {
    InProcessPanelTest::TearDown();
    resetConfiguration();
  }
};

TEST_F(PanelToggleTest, HideAndShowWriteTheTabSettingIntoTheConfiguration) {
  resetConfiguration();
  showPanel(storedRoot(json::array()), {});
  // Creating the panel leaves the setting alone.
  EXPECT_TRUE(pluginConfig().document.is_null());

  const std::pair<bool, bool> steps[] = {{false, false}, {true, true}, {false, false}, {true, true}};
  for (const auto& [visible, written] : steps) {
    togglePanel();
    EXPECT_EQ(IsWindowVisible(panelWindow()) != FALSE, visible);
    ASSERT_TRUE(pluginConfig().document.is_object());
    EXPECT_EQ(pluginConfig().document["QuorvelTabSelected"], written);
    EXPECT_EQ(tabSelectedSetting().get(), written);
  }
}

// The container's close button hides the panel as the hide command would, and the setting says
// so at once, not only at the next shutdown.
TEST_F(PanelToggleTest, CloseButtonRecordsThePanelAsNotShowing) {
  resetConfiguration();
  showPanel(storedRoot(json::array()), {});
  togglePanel();
  togglePanel();
  ASSERT_TRUE(tabSelectedSetting().get());

  EXPECT_TRUE(host().clickPanelCloseButton());
  EXPECT_FALSE(IsWindowVisible(panelWindow()));
  EXPECT_FALSE(tabSelectedSetting().get());
  EXPECT_EQ(pluginConfig().document["QuorvelTabSelected"], false);

  togglePanel();
  EXPECT_TRUE(IsWindowVisible(panelWindow()));
  EXPECT_TRUE(tabSelectedSetting().get());
}

// The panel's procedures reach the system through the fault guard only, the tree view's through
// the guarded procedure in front of its own; the image list is the panel's and goes with the tree
// view's window.
TEST_F(PanelToggleTest, ProceduresAreGuardedAndTheImagesGoWithTheWindow) {
  showPanel(storedRoot(json::array()), {});
  HWND tree = panelTreeView();
  EXPECT_EQ(GetWindowLongPtrW(panelWindow(), DWLP_DLGPROC),
            reinterpret_cast<LONG_PTR>(&guardedDialogProc<panelDialogProc>));
  EXPECT_TRUE((guardedProcIsInFront<treeSubclassProc, treeOwnProc>(tree)));
  EXPECT_EQ(treeOwnProc(), reinterpret_cast<WNDPROC>(GetClassLongPtrW(tree, GCLP_WNDPROC)));
  const auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(tree, TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(images, treePanel.images.get());
  EXPECT_EQ(ImageList_GetImageCount(images), iconCount);

  DestroyWindow(panelWindow());
  EXPECT_EQ(treePanel.images.get(), nullptr);
  EXPECT_EQ(panelTreeView(), nullptr);
}

// Every item is found by its node's order and reads back its image and order; an item that
// cannot be read gives -1 and zeros.
TEST_F(PanelWalkTest, ItemsAreFoundAndReadByTheirOrder) {
  showPanel(storedRoot(json::array({storedFile(paths[0], 0), storedFile(paths[2], 3)}),
                       json::array({storedFolder("F", 1, json::array({storedFile(paths[1], 2)}))})),
            {{paths[0]}, {paths[1]}, {paths[2]}});
  HWND tree = panelTreeView();
  const std::vector<ShownItem> items = shownItems(tree);
  ASSERT_EQ(items.size(), 4u);
  for (const ShownItem& shown : items) {
    SCOPED_TRACE(toUtf8(shown.text));
    const auto order = static_cast<std::int32_t>(shown.data);
    EXPECT_EQ(findItemByOrder(tree, TVI_ROOT, order), shown.item);
    EXPECT_EQ(itemOrder(shown.item), order);
    const ItemReading reading = readItem(tree, shown.item);
    EXPECT_EQ(reading.data, order);
    EXPECT_EQ(reading.image, shown.image);
    EXPECT_EQ(isFolderImage(reading.image), shown.text == L"F");
  }
  EXPECT_EQ(findItemByOrder(tree, items[1].item, 2), items[2].item) << "below a folder";
  EXPECT_EQ(findItemByOrder(tree, items[1].item, 3), nullptr) << "not below the folder";
  EXPECT_EQ(findItemByOrder(tree, TVI_ROOT, 4), nullptr);
  EXPECT_EQ(itemOrder(nullptr), -1);
  const ItemReading none = readItem(tree, nullptr);
  EXPECT_EQ(none.image, 0);
  EXPECT_EQ(none.data, 0);
}

// --- items built for large and broken trees ------------------------------------------------

// The items as the plain walk over the lists builds them, one lookup per order.
HTREEITEM plainFolderItems(Coffer& folder, HWND tree, HTREEITEM parent, std::int32_t* counter,
                           HTREEITEM after) {
  std::wstring label = itemLabel(folder.name);
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = after;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  insert.item.pszText = label.data();
  insert.item.iImage = insert.item.iSelectedImage = iconIndex(iconFolder);
  insert.item.lParam = folder.order;
  auto own = reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
  folder.treeItem = own;
  ++*counter;
  const std::int32_t last = maxOrder(folder);
  HTREEITEM previous = own;
  while (*counter <= last) {
    const std::int32_t order = *counter;
    VFile* file = nullptr;
    for (VFile& candidate : folder.fileList) {
      if (candidate.order == order) { file = &candidate; break; }
    }
    for (std::size_t i = 0; file == nullptr && i < folder.folderList.size(); ++i) {
      file = findFileByOrder(folder.folderList[i], order);
    }
    if (file != nullptr) {
      previous = insertFileItem(*file, tree, own, false, previous);
      ++*counter;
      continue;
    }
    Coffer* sub = nullptr;
    for (Coffer& candidate : folder.folderList) {
      if (candidate.order == order) { sub = &candidate; break; }
    }
    for (std::size_t i = 0; sub == nullptr && i < folder.folderList.size(); ++i) {
      sub = findFolderByOrder(folder.folderList[i], order);
    }
    if (sub != nullptr) {
      previous = plainFolderItems(*sub, tree, own, counter, previous);
      continue;
    }
    ++*counter;
  }
  return own;
}

void plainPopulate(HWND tree) {
  std::int32_t counter = 0;
  const std::int32_t last = maxOrder(vData.rootCoffer);
  while (counter <= last) {
    VBase* node = findChildByOrder(vData.rootCoffer, counter);
    if (auto* file = dynamic_cast<VFile*>(node)) {
      insertFileItem(*file, tree, TVI_ROOT, false, TVI_LAST);
      ++counter;
    } else if (auto* folder = dynamic_cast<Coffer*>(node)) {
      plainFolderItems(*folder, tree, TVI_ROOT, &counter, TVI_LAST);
    } else {
      ++counter;
    }
  }
}

// A tree of random shape whose orders are mostly a pre-order numbering, with duplicates, gaps,
// negative and misplaced numbers mixed in.
void fillRandomly(Coffer& folder, std::mt19937& random, int depth, std::int32_t& next) {
  std::uniform_int_distribution<int> count(0, depth == 0 ? 8 : 4);
  std::uniform_int_distribution<int> noise(0, 19);
  auto orderFor = [&]() {
    switch (noise(random)) {
      case 0: return next;                   // a duplicate of the next number
      case 1: next += 2; return next - 1;    // a gap before it
      case 2: return -1 - next;              // negative
      case 3: return next + 5;               // out of place
      default: return next++;
    }
  };
  const int files = count(random);
  const int folders = depth < 3 ? count(random) / 2 : 0;
  for (int i = 0; i < files; ++i) {
    VFile file;
    file.order = orderFor();
    file.name = "file " + std::to_string(file.order) + (i % 3 == 0 ? "\\odd" : "");
    file.view = noise(random) < 4 ? 1 : 0;
    file.isReadOnly = noise(random) < 3;
    file.isEdited = noise(random) < 5;
    folder.fileList.push_back(file);
  }
  for (int i = 0; i < folders; ++i) {
    Coffer sub;
    sub.order = orderFor();
    sub.name = "folder " + std::to_string(sub.order);
    fillRandomly(sub, random, depth + 1, next);
    folder.folderList.push_back(sub);
  }
  std::shuffle(folder.fileList.begin(), folder.fileList.end(), random);
}

std::vector<std::string> itemsWithMarks(HWND tree) {
  std::vector<std::string> lines;
  for (const ShownItem& item : shownItems(tree)) {
    lines.push_back(std::string(static_cast<std::size_t>(item.depth), ' ') + toUtf8(item.text) +
                    " #" + std::to_string(item.data) + " i" + std::to_string(item.image) + " s" +
                    std::to_string(item.stateImage));
  }
  return lines;
}

// Which nodes got an item, and whether each item carries its node's order.
std::vector<std::string> nodesWithItems(HWND tree) {
  std::vector<std::string> lines;
  std::vector<VBase*> nodes;
  for (VFile* file : allFiles(vData.rootCoffer)) nodes.push_back(file);
  for (Coffer* folder : allFolders(vData.rootCoffer)) nodes.push_back(folder);
  for (VBase* node : nodes) {
    std::string line = node->name + (node->treeItem != nullptr ? " shown" : " hidden");
    if (node->treeItem != nullptr) {
      line += " #" + std::to_string(readItem(tree, toItem(node->treeItem)).data);
    }
    lines.push_back(line);
  }
  return lines;
}

class PanelBuildTest : public InProcessPanelTest {};

TEST_F(PanelBuildTest, ItemsMatchThePlainWalkForRandomTrees) {
  showPanel(storedRoot(json::array()), {});
  vData.pluginReady = false;  // no selection made while building opens anything
  HWND tree = panelTreeView();
  std::mt19937 random(20240611);
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    Coffer root;
    root.order = -1;
    std::int32_t next = 0;
    fillRandomly(root, random, 0, next);

    vData.rootCoffer = root;
    SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    populateTree(false);
    const std::vector<std::string> built = itemsWithMarks(tree);
    const std::vector<std::string> builtNodes = nodesWithItems(tree);

    vData.rootCoffer = root;
    SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    plainPopulate(tree);
    EXPECT_EQ(built, itemsWithMarks(tree));
    EXPECT_EQ(builtNodes, nodesWithItems(tree));
  }
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

// A wrap whose new folder cannot be found again: the user sees the error, and the model, the
// items and the storage file are all as they were before the command.
TEST_F(PanelWalkTest, AWrapThatFindsItsOrdersStaleLeavesEverythingAsBefore) {
  showPanel(storedRoot(json::array({storedFile(paths[0], 0), storedFile(paths[2], 3)}),
                       json::array({storedFolder("F", 1, json::array({storedFile(paths[1], 2)}))})),
            {{paths[0]}, {paths[1]}, {paths[2]}});
  HWND tree = panelTreeView();
  const std::vector<std::string> itemsBefore = outline(shownItems(tree));
  const std::string storedBefore = storedText();
  const std::vector<std::string> modelBefore = [] {
    std::vector<std::string> lines;
    for (VBase* node : allNodesSorted(vData.rootCoffer)) {
      lines.push_back(node->name + " #" + std::to_string(node->order));
    }
    return lines;
  }();
  const FolderLookup previous =
      setFolderLookupForTesting([](Coffer&, std::int32_t) -> Coffer* { return nullptr; });
  dialogs().answerMessageBox(IDOK);
  selectItem(tree, findItemByOrder(tree, TVI_ROOT, 3));
  SendMessageW(panelWindow(), WM_COMMAND, MAKEWPARAM(40101, 0), 0);
  setFolderLookupForTesting(previous);

  ASSERT_EQ(dialogs().messageBoxes().size(), 1u);
  EXPECT_EQ(dialogs().messageBoxes()[0].text, L"Bad optional access");
  EXPECT_EQ(dialogs().messageBoxes()[0].caption, L"Quorvel \u2013 Error");
  EXPECT_EQ(outline(shownItems(tree)), itemsBefore);
  EXPECT_EQ(storedText(), storedBefore);
  std::vector<std::string> modelAfter;
  for (VBase* node : allNodesSorted(vData.rootCoffer)) {
    modelAfter.push_back(node->name + " #" + std::to_string(node->order));
    EXPECT_NE(node->treeItem, nullptr) << node->name;
    EXPECT_EQ(itemOrder(toItem(node->treeItem)), node->order) << node->name;
  }
  EXPECT_EQ(modelAfter, modelBefore);
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

// An entry whose buffer id is the all-ones value stands for no document the editor could act
// on: its menu commands never reach the editor.
TEST_F(PanelWalkTest, AnEntryWithTheAllOnesBufferIsNeverForwarded) {
  showPanel(storedRoot(json::array({storedFile(paths[0], 0), storedFile(paths[1], 1)})),
            {{paths[0]}, {paths[1]}});
  VFile* entry = findFileByOrder(vData.rootCoffer, 0);
  ASSERT_NE(entry, nullptr);
  HWND tree = panelTreeView();
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(toItem(entry->treeItem)));
  host().clearRecords();
  SendMessageW(panelWindow(), WM_COMMAND, MAKEWPARAM(41006, 0), 0);
  ASSERT_EQ(host().menuCommands().size(), 1u);  // a bound entry goes
  EXPECT_EQ(host().menuCommands()[0].wParam, static_cast<WPARAM>(entry->bufferId));

  entry->bufferId = ~std::uintptr_t{0};
  for (int command : {41006, 41014, 42029, 42028}) {
    SendMessageW(panelWindow(), WM_COMMAND, MAKEWPARAM(command, 0), 0);
  }
  EXPECT_EQ(host().menuCommands().size(), 1u);
}

// The override leaves the editor's window when the DLL goes, unless another procedure came
// after it; the editor's own procedure must not be cut off either way.
TEST_F(InProcessPanelTest, TheOverrideLeavesTheEditorsWindowAtUnloadWhenItCan) {
  HWND window = host().window();
  const LONG_PTR editorOwn = GetWindowLongPtrW(window, GWLP_WNDPROC);
  toggleOverride();
  ASSERT_NE(GetWindowLongPtrW(window, GWLP_WNDPROC), editorOwn);
  removeOverrideAtUnload();
  EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), editorOwn);
  shortcutOverride = false;

  // Another subclass in front of ours: ours stays, and says so.
  toggleOverride();
  const LONG_PTR ours = GetWindowLongPtrW(window, GWLP_WNDPROC);
  const LONG_PTR other = reinterpret_cast<LONG_PTR>(&DefWindowProcW);
  SetWindowLongPtrW(window, GWLP_WNDPROC, other);
  log().clear();
  removeOverrideAtUnload();
  EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), other);
  EXPECT_TRUE(log().contains(standin::LogCapture::logLine(
      "Tab navigation override cannot leave the editor's window: another procedure came after it")));
  SetWindowLongPtrW(window, GWLP_WNDPROC, ours);
  toggleOverride();  // off: ours is in front again and gives the editor's own back
  EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), editorOwn);
}

}  // namespace
}  // namespace quorvel
