#include "panel/win32/file_drop_win.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/log.h"
#include "host/win32/host_context.h"
#include "host/win32/text.h"
#include "lang/win32/languages_win.h"
#include "model/tree_history.h"
#include "panel/file_drop.h"
#include "panel/win32/open_document.h"
#include "panel/win32/panel_state.h"
#include "panel/win32/tree_edit.h"
#include "panel/win32/tree_items.h"
#include "storage/storage.h"

namespace quorvel {
namespace {

constexpr const wchar_t* messageCaption = L"Quorvel";

// The drop's memory belongs to the shell's drop until DragFinish, on every way out.
class DropHandle {
 public:
  explicit DropHandle(HDROP drop) : drop_(drop) {}
  ~DropHandle() { DragFinish(drop_); }
  DropHandle(const DropHandle&) = delete;
  DropHandle& operator=(const DropHandle&) = delete;
  HDROP get() const { return drop_; }

 private:
  HDROP drop_;
};

std::vector<std::wstring> droppedPaths(HDROP drop) {
  std::vector<std::wstring> paths;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    const UINT length = DragQueryFileW(drop, i, nullptr, 0);
    if (length == 0) continue;
    std::wstring path(length, L'\0');
    if (DragQueryFileW(drop, i, path.data(), length + 1) == 0) continue;
    paths.push_back(std::move(path));
  }
  return paths;
}

// A file the editor could read: there, not a folder, and open for reading now.
DroppedKind kindOf(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return DroppedKind::unopenable;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return DroppedKind::folder;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return DroppedKind::unopenable;
  CloseHandle(file);
  return DroppedKind::file;
}

void tellUser(const char* key, const std::vector<std::string>& names) {
  const std::wstring text = toWide(namedInText(pluginText(key), names));
  MessageBoxW(hostContext.host, text.c_str(), messageCaption, MB_OK | MB_ICONWARNING);
}

// The entry under the drop point and the edge it is near, as the insertion line of a drag in the
// tree would show them.
DropAnchor anchorAt(HWND tree, POINT point) {
  DropAnchor anchor;
  TVHITTESTINFO hit{};
  hit.pt = point;
  const auto item = reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  if (item == nullptr) return anchor;
  const VBase* node = findNodeByOrder(vData.rootCoffer, itemOrder(item));
  if (node == nullptr) return anchor;
  anchor.targetKey = node->key;
  anchor.targetIsFolder = isFolderImage(readItem(tree, item).image);
  RECT text{};
  std::memcpy(&text, &item, sizeof(item));  // the message takes the item in the rectangle
  if (SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&text))) {
    anchor.edge = lineEdgeAt(point.y, Box{text.left, text.top, text.right, text.bottom});
  }
  return anchor;
}

// Opens each file as the editor's own drop does; its notifications add the entries. Answers the
// keys of the entries in the order given, each once, and the files the editor refused.
std::vector<std::uint64_t> openInEditor(const std::vector<std::string>& paths,
                                        std::vector<std::string>& failed) {
  const NotificationsHeard heard;
  std::vector<std::uint64_t> keys;
  for (const std::string& path : paths) {
    const OpenedFile file = openFileInEditor(path);
    if (!file.opened) {
      failed.push_back(path);
      continue;
    }
    const VFile* entry = file.entry;
    if (entry == nullptr) continue;
    bool seen = false;
    for (std::uint64_t key : keys) seen = seen || key == entry->key;
    if (!seen) keys.push_back(entry->key);
  }
  return keys;
}

bool sameShape(const TreeShape& a, const TreeShape& b) {
  if (a.rootChildren != b.rootChildren || a.folderNames != b.folderNames) return false;
  if (a.nodes.size() != b.nodes.size()) return false;
  for (std::size_t i = 0; i < a.nodes.size(); ++i) {
    const ShapeNode& x = a.nodes[i];
    const ShapeNode& y = b.nodes[i];
    if (x.key != y.key || x.view != y.view || x.childCount != y.childCount ||
        x.nameIndex != y.nameIndex || x.folder != y.folder || x.expanded != y.expanded) {
      return false;
    }
  }
  return true;
}

std::int32_t orderOfKey(std::uint64_t key) {
  for (const VBase* node : allNodesSorted(vData.rootCoffer)) {
    if (node->key == key) return node->order;
  }
  return -1;
}

// An undo or a redo of the placement selects the first dropped entry.
StepSubject firstPlaced(const std::vector<std::uint64_t>& keys) {
  return keys.empty() ? StepSubject{} : subjectOf(findNodeByOrder(vData.rootCoffer, orderOfKey(keys.front())));
}

// Every entry moves through the path of a drop in the tree (the items, the check, its report),
// and the whole placement is one step to undo.
void placeEntries(const DropAnchor& anchor, const std::vector<std::uint64_t>& keys) {
  TreeShape shape = captureShape(vData.rootCoffer);
  bool moved = false;
  std::uint64_t previous = 0;
  const std::int32_t target = orderOfKey(anchor.targetKey);
  try {
    for (std::uint64_t key : keys) {
      auto move = [&] {
        MovePlan plan = placeDroppedEntry(anchor, key, previous);
        moved = moved || plan.moved;
        return plan;
      };
      runMove(treePanel.window, move, orderOfKey(key), target, false, false);
      previous = key;
    }
  } catch (...) {
    // The moves made before the failing one stay, and can be undone as one step.
    if (moved) treeHistory().record(std::move(shape), firstPlaced(keys));
    throw;
  }
  // Entries that went round to where they were make no step to undo.
  if (!moved || sameShape(shape, captureShape(vData.rootCoffer))) return;
  treeHistory().record(std::move(shape), firstPlaced(keys));
  saveTree();
}

}  // namespace

void acceptDroppedFiles(HWND tree) { DragAcceptFiles(tree, TRUE); }

void onTreeDropFiles(HWND tree, HDROP drop) {
  POINT point{};
  std::vector<std::wstring> paths;
  {
    const DropHandle handle(drop);
    DragQueryPoint(handle.get(), &point);
    paths = droppedPaths(handle.get());
  }
  openDroppedFiles(tree, paths, point);
}

std::vector<std::wstring> filesInDrop(HDROP drop) { return droppedPaths(drop); }

void openDroppedFiles(HWND tree, const std::vector<std::wstring>& paths, POINT point) {
  std::vector<DroppedPath> dropped;
  for (const std::wstring& path : paths) dropped.push_back({toUtf8(path), kindOf(path)});
  // The editor comes to the front after a drop on its window, as it does for its own.
  SetForegroundWindow(hostContext.host);
  const FileDropPlan plan = planFileDrop(dropped);
  if (plan.outcome == FileDropPlan::Outcome::refuseFolders) {
    debugLog("Drop refused: [{}] folders", plan.paths.size());
    tellUser("ID_FILE_DROP_FOLDER", plan.paths);
    return;
  }
  if (plan.outcome == FileDropPlan::Outcome::refuseUnopenable) {
    debugLog("Drop refused: [{}] files cannot be opened", plan.paths.size());
    tellUser("ID_FILE_DROP_UNOPENABLE", plan.paths);
    return;
  }
  if (plan.paths.empty()) return;
  const DropAnchor anchor = anchorAt(tree, point);
  std::vector<std::string> failed;
  const std::vector<std::uint64_t> keys = openInEditor(plan.paths, failed);
  debugLog("Files dropped: [{}] opened, [{}] failed", keys.size(), failed.size());
  if (treePanel.tree == tree) placeEntries(anchor, keys);
  if (!failed.empty()) tellUser("ID_FILE_DROP_FAILED", failed);
}

}  // namespace quorvel
