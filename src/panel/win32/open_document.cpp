#include "panel/win32/open_document.h"

#include "host/log.h"
#include "host/win32/host_context.h"
#include "host/win32/text.h"
#include "panel/win32/panel.h"
#include "panel/win32/tree_items.h"

namespace quorvel {
namespace {

constexpr const char* fileNotFoundText = "File not found in rootCoffer";
constexpr const char* emptyPathText = "File has empty path, cannot open";

void walkDocuments(bool backward, KeyboardAfter keyboard) {
  const auto buffer = static_cast<std::uintptr_t>(sendToHost(npp::NPPM_GETCURRENTBUFFERID));
  const VFile* current = findFileByBufferIdAndView(vData.rootCoffer, buffer, currentView);
  if (current == nullptr) return;
  std::int32_t cur = current->order;
  // One full pass: every order once, plus the wrap at the end. A tree whose orders leave the
  // walk among folders only (a gap after them) ends here instead of circling for ever.
  const std::int32_t steps = maxOrder(vData.rootCoffer) + 2;
  for (std::int32_t step = 0; step < steps; ++step) {
    const std::int32_t target = backward ? cur - 1 : cur + 1;
    VBase* node = findNodeByOrder(vData.rootCoffer, target);
    if (auto* file = dynamic_cast<VFile*>(node)) {
      openFileItem(toItem(file->treeItem), keyboard);
      return;
    }
    if (node != nullptr) {
      cur = target;  // a folder: stepped over in the same direction
    } else {
      cur = backward ? maxOrder(vData.rootCoffer) + 1 : -1;
    }
  }
}

}  // namespace

void openFileItem(HTREEITEM item, KeyboardAfter keyboard) {
  if (item == nullptr) return;
  TVITEMW read{};
  read.mask = TVIF_IMAGE | TVIF_PARAM;
  read.hItem = item;
  if (!SendMessageW(panelTreeView(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read))) return;
  if (isFolderImage(read.iImage)) return;
  const auto order = static_cast<std::int32_t>(read.lParam);
  VFile* file = findFileByOrder(vData.rootCoffer, order);
  if (file == nullptr) {
    writeDebugOutput(fileNotFoundText);
    return;
  }
  if (file->path.empty()) {
    writeDebugOutput(emptyPathText);
    return;
  }
  debugLog("Opening file: [{}]", file->path);
  const std::uintptr_t buffer = file->bufferId;
  const LRESULT pos = sendToHost(npp::NPPM_GETPOSFROMBUFFERID, buffer, file->view);
  if (pos == -1) {
    debugLog("docOrder is -1");
    return;
  }
  const int view = npp::viewOfPosition(pos);
  file->view = view;
  sendToHost(npp::NPPM_ACTIVATEDOC, static_cast<WPARAM>(view), npp::indexOfPosition(pos));
  currentView = view;
  if (keyboard == KeyboardAfter::editor) {
    PostMessageW(viewWindow(currentScintillaView()), WM_SETFOCUS, 0, 0);
  } else {
    // The activation has just put the focus into the editor's view; the user's next key is
    // meant for the tree.
    focusTree();
  }

  // The activation is answered by the editor's notifications, which may have changed the tree's
  // lists: the entry is looked up again rather than trusted through the old pointer.
  file = findFileByOrder(vData.rootCoffer, order);
  if (file == nullptr || file->bufferId != buffer || !file->backupFilePath.empty()) return;
  file->isReadOnly = SendMessageW(viewWindow(file->view), npp::SCI_GETREADONLY, 0, 0) != 0;
  refreshFileItem(buffer, file->view);
}

void stepDocument(bool backward) { walkDocuments(backward, KeyboardAfter::editor); }
void stepDocumentFromTree(bool backward) { walkDocuments(backward, KeyboardAfter::tree); }

OpenedFile openFileInEditor(const std::string& path) {
  OpenedFile result;
  const std::wstring wide = toWide(path);
  result.opened = sendToHost(npp::NPPM_DOOPEN, 0, reinterpret_cast<LPARAM>(wide.c_str())) != 0;
  if (!result.opened) return result;
  const auto buffer = static_cast<std::uintptr_t>(sendToHost(npp::NPPM_GETCURRENTBUFFERID));
  result.entry = findFileByBufferIdAndView(vData.rootCoffer, buffer, currentScintillaView());
  if (result.entry == nullptr) result.entry = findFileByBufferId(vData.rootCoffer, buffer);
  return result;
}

}  // namespace quorvel
