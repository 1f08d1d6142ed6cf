// The panel's life: the first creation with the first load of the tree, then hide and show.
#include "panel/win32/panel.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "diagnostics/win32/corruption_dialog.h"
#include "host/log.h"
#include "host/platform.h"
#include "host/win32/command_ids.h"
#include "host/win32/fault_guard.h"
#include "host/win32/host_context.h"
#include "host/win32/menu_requests.h"
#include "panel/win32/own_tree_change.h"
#include "panel/win32/panel_font.h"
#include "host/win32/text.h"
#include "lang/win32/languages_win.h"
#include "model/integrity.h"
#include "model/tree_history.h"
#include "panel/win32/drag_state.h"
#include "panel/win32/find_box.h"
#include "panel/win32/panel_proc.h"
#include "panel/win32/panel_state.h"
#include "panel/win32/tree_edit.h"
#include "panel/win32/tree_items.h"
#include "panel/win32/tree_own_proc.h"
#include "resources/resource_ids.h"
#include "settings/config.h"
#include "storage/storage.h"
#include "sync/merge.h"
#include "sync/places_file.h"
#include "sync/reopen.h"
#include "sync/session.h"
#include "sync/win32/document_sync.h"

namespace quorvel {

TreePanel treePanel;

namespace {

constexpr const wchar_t* storageFolderName = L"Quorvel";
constexpr const wchar_t* storageFileSuffix = L"\\Coffers-storage.json";
constexpr const wchar_t* moduleFileName = L"Quorvel.dll";
constexpr const wchar_t* messageCaption = L"Quorvel";
// Any length the editor answers, not only what fits MAX_PATH.
std::optional<std::wstring> pluginsConfigDir() { return hostFolder(npp::NPPM_GETPLUGINSCONFIGDIR); }

// Joins like a path join: a separator only when the folder does not end in one already.
std::wstring joinPath(std::wstring folder, const wchar_t* name) {
  if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
  return folder + name;
}

// The folder could not be made: the user learns which and why, the editor goes on.
void reportStorageFolderFailure(const std::wstring& folder, const std::string& reason) {
  const std::wstring text = fmt::format(
      L"Quorvel could not create the folder for its tree:\n\n{}\n\n{}\n\nThe panel cannot be "
      L"shown until this folder can be created.",
      folder, toWide(reason));
  MessageBoxW(hostContext.host, text.c_str(), messageCaption, MB_OK | MB_ICONERROR);
}

// Where the tree is kept: the folder is made and the storage path set. False when the folder
// cannot be created.
bool prepareStorage(std::string& configDir) {
  const std::optional<std::wstring> answer = pluginsConfigDir();
  if (!answer) {
    // A relative folder would put the tree into the editor's working folder.
    const std::wstring unnamed = joinPath(L"<plugin configuration folder>", storageFolderName);
    debugLog("Storage folder could not be created: [{}] the editor named no folder", toUtf8(unnamed));
    reportStorageFolderFailure(unnamed, "The editor did not name its plugin configuration folder.");
    return false;
  }
  const std::wstring& config = *answer;
  const std::wstring folder = joinPath(config, storageFolderName);
  std::string error;
  if (!fileSystem().createDirectories(toUtf8(folder), error)) {
    debugLog("Storage folder could not be created: [{}] {}", toUtf8(folder), error);
    reportStorageFolderFailure(folder, error);
    return false;
  }
  storagePath = toUtf8(folder + storageFileSuffix);
  configDir = toUtf8(config);
  // Beside the storage file: where closed documents sat.
  loadPlaces(toUtf8(folder) + "\\" + placesFileName);
  return true;
}

// A panel whose creation stopped is taken down again, so the next command starts afresh instead
// of showing a panel the docking manager never heard of.
void abandonPanel() {
  attachTreeView(nullptr);
  if (treePanel.window != nullptr) {
    removeModelessPanel(treePanel.window);
    DestroyWindow(treePanel.window);
  }
  treePanel.window = nullptr;
  treePanel.tree = nullptr;
  treePanel.hotItem = nullptr;
}

// Documents the merge had to append that were closed inside a folder go back there, on the
// sound tree and checked as after a drop. Answers whether one moved.
bool placeAddedDocumentsChecked(const std::vector<AddedDocument>& added) {
  if (!anyRememberedPlace(added)) return false;
  const Coffer before = vData.rootCoffer;
  if (placeAddedDocuments(added) == 0) return false;
  checkAndSaveTree(before, -1, -1, false);
  return true;
}

// Steps 9 and 10: a broken stored tree is shown to the user as it was stored and as it is now,
// then repaired; either way the result is saved and bound to the open documents (unless the
// merge bound them already).
void checkRepairAndSave(const StoredTree& stored, bool bound, const std::vector<AddedDocument>& added) {
  if (checkRootCofferJSON()) {
    checkRootCofferJSON();
    const Coffer before = treeFromDocument(stored.document);
    const Coffer after = vData.rootCoffer;
    openCorruptionReport(before, after, -1, -1);
    fixRootCofferJSON();
  }
  placeAddedDocumentsChecked(added);
  saveTree();
  if (!bound) bindBufferIds();
}

// Once the editor is ready its tabs are this run's documents, which its session file (written
// at the last exit, or never when it keeps none) may not be; the file still tells the backups
// and read-only marks. Before that, while the editor restores the panel at its start, nothing is
// open yet and the session file is all there is. Answers whether the entries were bound.
bool mergeWithEditor(const std::string& configDir, std::vector<AddedDocument>& added) {
  if (hostReady) {
    const std::vector<OpenDocument> documents = hostOpenDocuments();
    vData.sessionFiles = readSessionFiles(configDir, savedDocumentPaths(documents));
    mergeOpenDocuments(documents, &added);
    return true;
  }
  vData.sessionFiles = readSessionFiles(configDir);
  reconcileWithSession(vData.sessionFiles, &added);
  return false;
}

void writePanelTitle() {
  copyIntoFixedBuffer(pluginLanguage().wideText("IDM_PLUGIN_TITLE"), treePanel.panelTitle,
                      panelTitleCapacity);
}

void registerDockingPanel() {
  writePanelTitle();
  npp::tTbData& record = treePanel.dockingRecord;
  record = npp::tTbData{};
  record.hClient = treePanel.window;
  record.pszName = treePanel.panelTitle;
  record.dlgID = panelCommandIndex;
  record.uMask = npp::dockingIconTab;
  record.hIconTab = LoadIconW(hostContext.module, MAKEINTRESOURCEW(IDI_FOLDER));
  record.pszModuleName = moduleFileName;
  sendToHost(npp::NPPM_DMMREGASDCKDLG, 0, reinterpret_cast<LPARAM>(&record));
}

void createPanel() {
  treePanel.window =
      createGuardedDialog<panelDialogProc>(hostContext.module, IDD_TREE_PANEL, hostContext.host);
  if (treePanel.window == nullptr) {
    debugLog("Tree panel could not be created: error {}", GetLastError());
    return;
  }
  treePanel.tree = GetDlgItem(treePanel.window, IDC_TREE_VIEW);
  layoutPanel();
  attachTreeView(treePanel.tree);
  applyPanelFont();

  std::string configDir;
  if (!prepareStorage(configDir)) {
    abandonPanel();
    return;
  }
  StoredTree stored = loadStoredTree();
  // The history knows the nodes of the tree it was made on; a tree read anew has other ones.
  treeHistory().clear();
  vData.rootCoffer = std::move(stored.tree);
  vData.rootCoffer.order = -1;
  std::vector<AddedDocument> added;
  const bool bound = mergeWithEditor(configDir, added);
  sortTree(vData.rootCoffer);
  const bool dark = sendToHost(npp::NPPM_ISDARKMODEENABLED) != 0;
  checkRepairAndSave(stored, bound, added);
  // Only now is the tree that the places belong to known.
  keepPlacesWithTree(vData.rootCoffer);

  populateTree(dark);
  // The rows are painted in the editor's colours from the start, not only after the first click.
  applyEditorColours();
  registerDockingPanel();
  // The docking manager shows a panel it registers (also while the editor's window is still
  // hidden at its start, when the panel's window cannot tell yet).
  requestPanelEntryCheck(true);
  debugLog("Tree Panel Created");
}

}  // namespace

void rebuildTreeItems(bool dark) {
  HWND tree = treePanel.tree;
  if (tree == nullptr) return;
  const OwnTreeChange own;
  SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  treePanel.hotItem = nullptr;
  for (VFile* file : allFiles(vData.rootCoffer)) file->treeItem = nullptr;
  for (Coffer* folder : allFolders(vData.rootCoffer)) folder->treeItem = nullptr;
  populateTree(dark);
}

void TreeViewOrders::setItemOrder(TreeItem item, std::int32_t order) {
  if (tree == nullptr || item == nullptr) return;
  TVITEMW update{};
  update.mask = TVIF_PARAM;
  update.hItem = toItem(item);
  update.lParam = static_cast<LPARAM>(order);
  // A renumbering sends this to thousands of items in a row. Nothing in front of the tree view's
  // own procedure looks at item data, so it goes there straight, without a message's dispatch.
  if (const WNDPROC own = treeOwnProc(); own != nullptr) {
    CallWindowProcW(own, tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&update));
  } else {
    SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&update));
  }
}

void attachTreeView(HWND tree) {
  treePanel.orders.tree = tree;
  vData.treeView = tree != nullptr ? &treePanel.orders : nullptr;
}

HWND panelWindow() { return treePanel.window; }

void mergePanelWithEditor() {
  std::vector<AddedDocument> added;
  if (treePanel.tree == nullptr || !mergeOpenDocuments(&added)) return;
  sortTree(vData.rootCoffer);
  placeAddedDocumentsChecked(added);
  rebuildTreeItems(sendToHost(npp::NPPM_ISDARKMODEENABLED) != 0);
  saveTree();
}
HWND panelTreeView() { return treePanel.tree; }

void togglePanel() {
  if (treePanel.window == nullptr) {
    createPanel();
  } else {
    const auto panel = reinterpret_cast<LPARAM>(treePanel.window);
    const bool visible = IsWindowVisible(treePanel.window) != FALSE;
    sendToHost(visible ? npp::NPPM_DMMHIDE : npp::NPPM_DMMSHOW, 0, panel);
    debugLog(visible ? "Tree Panel Hide" : "Tree Panel Show");
    tabSelectedSetting().set(!visible);
    requestPanelEntryCheck(!visible);
  }
  if (treePanel.window != nullptr) {
    treePanel.tree = GetDlgItem(treePanel.window, IDC_TREE_VIEW);
    attachTreeView(treePanel.tree);
  }
}

void layoutPanel() {
  HWND panel = treePanel.window;
  if (panel == nullptr || !IsWindow(panel)) return;
  constexpr UINT flags = SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE;
  RECT host{};
  GetWindowRect(hostContext.host, &host);
  const int width = std::max(2 * (host.right - host.left) / 3, 200L);
  const int height = std::max(host.bottom - host.top - 100, 150L);
  SetWindowPos(panel, nullptr, 0, 0, width, height, flags);
  fitTreeToPanel();
}

void fitTreeToPanel() {
  if (treePanel.window == nullptr || treePanel.tree == nullptr) return;
  RECT client{};
  GetClientRect(treePanel.window, &client);
  // An open find box takes its line at the top; the tree has the rest.
  const int top = findBoxHeight();
  placeFindBox(client.right - client.left);
  SetWindowPos(treePanel.tree, nullptr, 0, top, client.right - client.left,
               std::max(client.bottom - client.top - top, 0L), SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(treePanel.tree, nullptr, TRUE);
  UpdateWindow(treePanel.tree);
}

void refreshDockingTitle(HWND panel) {
  // The editor works from its copy of the record, which points at this same buffer.
  writePanelTitle();
  sendToHost(npp::NPPM_DMMUPDATEDISPINFO, 0, reinterpret_cast<LPARAM>(panel));
}

}  // namespace quorvel
