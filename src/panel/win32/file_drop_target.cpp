#include "panel/win32/file_drop_target.h"

#include <ole2.h>
#include <shellapi.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "host/log.h"
#include "host/win32/fault_guard.h"
#include "host/win32/host_context.h"
#include "panel/win32/drag_state.h"
#include "panel/win32/file_drop_win.h"

namespace quorvel {
namespace {

struct PendingDrop {
  HWND tree = nullptr;
  std::vector<std::wstring> paths;
  POINT point{};  // tree-view client coordinates
};
std::deque<PendingDrop> pendingDrops;

FORMATETC fileListFormat() {
  FORMATETC format{};
  format.cfFormat = CF_HDROP;
  format.dwAspect = DVASPECT_CONTENT;
  format.lindex = -1;
  format.tymed = TYMED_HGLOBAL;
  return format;
}

bool offersFiles(IDataObject* data) {
  if (data == nullptr) return false;
  FORMATETC format = fileListFormat();
  return data->QueryGetData(&format) == S_OK;
}

// The source lets the files be copied (opened): that is the one thing a drop here does with
// them. Anywhere over the tree, empty space included: a drop there opens them at the tree's end.
DWORD effectFor(bool files, DWORD allowed) {
  return files && (allowed & DROPEFFECT_COPY) != 0 ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

// Runs body under the panel's fault guard: a failure ends in the guard's box and answers
// failed, never an exception into the drag source's loop.
template <typename Body>
HRESULT guarded(Body&& body, HRESULT failed) {
  long long result = 0;
  auto call = [](void* context) -> long long {
    return static_cast<long long>((*static_cast<Body*>(context))());
  };
  if (!runGuarded(hostContext.host, call, &body, result)) return failed;
  return static_cast<HRESULT>(result);
}

// One object for the tree, which lives as long as the module: the system's reference counting
// never frees it, and revoking the target before the tree goes is what ends its use.
class TreeDropTarget final : public IDropTarget {
 public:
  void attach(HWND tree) { tree_ = tree; }
  HWND tree() const { return tree_; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropTarget)) {
      *object = static_cast<IDropTarget*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(InterlockedDecrement(&references_)); }

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL point, DWORD* effect) override {
    if (effect == nullptr) return E_INVALIDARG;
    const DWORD allowed = *effect;
    *effect = DROPEFFECT_NONE;
    return guarded([&]() -> HRESULT {
      files_ = offersFiles(data);
      if (files_) showFilesOverTree(tree_, POINT{point.x, point.y});
      *effect = effectFor(files_, allowed);
      return S_OK;
    }, E_UNEXPECTED);
  }

  HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL point, DWORD* effect) override {
    if (effect == nullptr) return E_INVALIDARG;
    const DWORD allowed = *effect;
    *effect = DROPEFFECT_NONE;
    return guarded([&]() -> HRESULT {
      if (files_) showFilesOverTree(tree_, POINT{point.x, point.y});
      *effect = effectFor(files_, allowed);
      return S_OK;
    }, E_UNEXPECTED);
  }

  HRESULT STDMETHODCALLTYPE DragLeave() override {
    return guarded([&]() -> HRESULT {
      files_ = false;
      clearFilesOverTree(tree_);
      return S_OK;
    }, E_UNEXPECTED);
  }

  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL point, DWORD* effect) override {
    if (effect == nullptr) return E_INVALIDARG;
    const DWORD allowed = *effect;
    *effect = DROPEFFECT_NONE;
    return guarded([&]() -> HRESULT {
      files_ = false;
      clearFilesOverTree(tree_);
      if (!offersFiles(data) || (allowed & DROPEFFECT_COPY) == 0) return S_OK;
      FORMATETC format = fileListFormat();
      STGMEDIUM medium{};
      if (data->GetData(&format, &medium) != S_OK) return S_OK;
      PendingDrop drop{tree_, {}, POINT{point.x, point.y}};
      if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal != nullptr) {
        drop.paths = filesInDrop(static_cast<HDROP>(medium.hGlobal));
      }
      ReleaseStgMedium(&medium);
      ScreenToClient(tree_, &drop.point);
      pendingDrops.push_back(std::move(drop));
      PostMessageW(tree_, treeFileDropMessage, 0, 0);
      *effect = DROPEFFECT_COPY;
      return S_OK;
    }, E_UNEXPECTED);
  }

 private:
  HWND tree_ = nullptr;
  bool files_ = false;  // the data over the tree holds a list of files
  LONG references_ = 0;
};

TreeDropTarget dropTarget;

}  // namespace

bool registerFileDropTarget(HWND tree) {
  if (dropTarget.tree() != nullptr) revokeFileDropTarget(dropTarget.tree());
  const HRESULT result = RegisterDragDrop(tree, &dropTarget);
  if (FAILED(result)) {
    debugLog("Drop target not registered: [{:#x}]; dropped files come as WM_DROPFILES",
             static_cast<unsigned long>(result));
    return false;
  }
  dropTarget.attach(tree);
  return true;
}

void revokeFileDropTarget(HWND tree) {
  if (tree == nullptr || dropTarget.tree() != tree) return;
  RevokeDragDrop(tree);
  dropTarget.attach(nullptr);
}

void onTreeFileDropMessage(HWND tree) {
  while (!pendingDrops.empty()) {
    PendingDrop drop = std::move(pendingDrops.front());
    pendingDrops.pop_front();
    if (drop.tree == tree && !drop.paths.empty()) openDroppedFiles(tree, drop.paths, drop.point);
  }
}

}  // namespace quorvel
