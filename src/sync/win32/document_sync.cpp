#include "sync/win32/document_sync.h"

#include <windows.h>

#include <commctrl.h>

#include <cwchar>
#include <iterator>

#include "host/win32/host_context.h"
#include "host/win32/npp_interface.h"
#include "host/win32/text.h"
#include "panel/win32/panel.h"
#include "panel/win32/tree_items.h"
#include "sync/documents.h"
#include "sync/merge.h"

namespace quorvel {
namespace {

class HostDocuments final : public EditorDocuments {
 public:
  BufferId currentBuffer() override {
    return static_cast<BufferId>(sendToHost(npp::NPPM_GETCURRENTBUFFERID));
  }

  // The length first, then the text into a buffer with room for the terminator.
  std::string fullPath(BufferId buffer) override {
    const LRESULT length = sendToHost(npp::NPPM_GETFULLPATHFROMBUFFERID, buffer, 0);
    if (length <= 0) return {};
    std::wstring path(static_cast<std::size_t>(length) + 1, L'\0');
    sendToHost(npp::NPPM_GETFULLPATHFROMBUFFERID, buffer, reinterpret_cast<LPARAM>(path.data()));
    path.resize(wcsnlen(path.c_str(), path.size()));
    return toUtf8(path);
  }

  std::int64_t position(BufferId buffer, int firstView) override {
    return static_cast<std::int64_t>(sendToHost(npp::NPPM_GETPOSFROMBUFFERID, buffer, firstView));
  }

  int openDocumentCount(int view) override {
    const LPARAM which = view == 1 ? npp::secondViewFiles : npp::primaryViewFiles;
    return static_cast<int>(sendToHost(npp::NPPM_GETNBOPENFILES, 0, which));
  }

  BufferId bufferAt(int index, int view) override {
    return static_cast<BufferId>(
        sendToHost(npp::NPPM_GETBUFFERIDFROMPOS, static_cast<WPARAM>(index), view));
  }

  int shownIndex(int view) override {
    return static_cast<int>(sendToHost(npp::NPPM_GETCURRENTDOCINDEX, 0, view));
  }

  bool darkMode() override { return sendToHost(npp::NPPM_ISDARKMODEENABLED) != 0; }

  int currentView() override { return currentScintillaView(); }
};

// The panel's tree view; before the panel exists there is none and nothing is shown.
class PanelItems final : public DocumentItems {
 public:
  TreeItem insertFile(VFile& file, TreeItem parent, TreeItem after, bool dark) override {
    HWND tree = panelTreeView();
    if (tree == nullptr) return nullptr;
    const HTREEITEM under = parent != nullptr ? toItem(parent) : TVI_ROOT;
    const HTREEITEM behind = after != nullptr ? toItem(after) : TVI_LAST;
    return toTreeItem(insertFileItem(file, tree, under, dark, behind));
  }

  void deleteItem(TreeItem item) override {
    if (HWND tree = panelTreeView()) {
      SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(toItem(item)));
    }
  }

  TreeItem selectedItem() override {
    HWND tree = panelTreeView();
    if (tree == nullptr) return nullptr;
    return toTreeItem(reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)));
  }

  void selectItem(TreeItem item) override {
    if (HWND tree = panelTreeView()) {
      SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(toItem(item)));
    }
  }

  void setItemText(TreeItem item, const std::string& text) override {
    std::wstring shown = itemLabel(text);
    TVITEMW update{};
    update.mask = TVIF_TEXT;
    update.hItem = toItem(item);
    update.pszText = shown.data();
    send(update);
  }

  void renderFileItem(TreeItem item, const std::string& text, int iconId,
                      bool secondView) override {
    std::wstring shown = itemLabel(text);
    TVITEMW update{};
    update.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE;
    update.hItem = toItem(item);
    update.pszText = shown.data();
    update.iImage = iconIndex(iconId);
    update.iSelectedImage = update.iImage;
    update.state = secondView ? secondViewItemState : 0;
    update.stateMask = itemStateImageMask;
    // A save reaches an item several times over (each view's save point, then the save itself):
    // a new text costs the tree view a measuring of it, so an item that shows all of this
    // already is left alone.
    if (showsAlready(update)) return;
    send(update);
  }

 private:
  static bool showsAlready(const TVITEMW& wanted) {
    HWND tree = panelTreeView();
    if (tree == nullptr || wanted.hItem == nullptr) return false;
    wchar_t text[itemLabelLimit + 2] = {};
    TVITEMW shown{};
    shown.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE;
    shown.hItem = wanted.hItem;
    shown.stateMask = wanted.stateMask;
    shown.pszText = text;
    shown.cchTextMax = static_cast<int>(std::size(text));
    if (!SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&shown))) return false;
    return shown.iImage == wanted.iImage && shown.iSelectedImage == wanted.iSelectedImage &&
           (shown.state & wanted.stateMask) == wanted.state && std::wcscmp(text, wanted.pszText) == 0;
  }

  static void send(TVITEMW& update) {
    HWND tree = panelTreeView();
    if (tree == nullptr || update.hItem == nullptr) return;
    SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&update));
  }
};

// A document opened again goes back to its folder the way a drop moves it.
class PanelMover final : public EntryMover {
 public:
  void runMove(const std::function<MovePlan()>& move, std::int32_t from, std::int32_t to) override {
    runPanelMove(move, from, to);
  }
};

HostDocuments hostDocuments;
PanelItems panelItems;
PanelMover panelMover;

DocumentSync& documentSync() {
  static DocumentSync sync(hostDocuments, panelItems, currentView, syncSelecting, &panelMover);
  return sync;
}

}  // namespace

void syncActiveDocument(std::uintptr_t buffer, int view, bool opened) {
  documentSync().syncActiveDocument(buffer, view, opened);
}
void removeClosedFile(std::uintptr_t buffer, int view) {
  documentSync().removeClosedFile(buffer, view);
}
void closeDocument(std::uintptr_t buffer) { documentSync().closeDocument(buffer); }
void resolveViewChange(std::uintptr_t buffer) { documentSync().resolveViewChange(buffer); }
void renameFile(std::uintptr_t buffer) { documentSync().renameFile(buffer); }
void onFileSaved(std::uintptr_t buffer) { documentSync().onFileSaved(buffer); }
void onReadOnlyChanged(std::uintptr_t buffer, bool readOnly) {
  documentSync().onReadOnlyChanged(buffer, readOnly);
}
void onSavePoint(std::uintptr_t buffer, bool reached, int sourceView) {
  documentSync().onSavePoint(buffer, reached, sourceView);
}
void refreshFileItem(std::uintptr_t buffer, int view) {
  documentSync().refreshFileItem(buffer, view);
}

void bindBufferIds() { bindOpenDocuments(openDocuments(hostDocuments)); }
std::vector<OpenDocument> hostOpenDocuments() { return openDocuments(hostDocuments); }
bool mergeOpenDocuments(const std::vector<OpenDocument>& documents, std::vector<AddedDocument>* added) {
  return reconcileWithOpenDocuments(documents, vData.sessionFiles, added);
}
bool mergeOpenDocuments(std::vector<AddedDocument>* added) {
  return mergeOpenDocuments(hostOpenDocuments(), added);
}
void dropReplacedEntries(std::uintptr_t opened, int view) {
  documentSync().dropReplacedEntries(opened, view);
}
void dropHiddenViewEntries(int view) { documentSync().dropHiddenViewEntries(view); }

}  // namespace quorvel
