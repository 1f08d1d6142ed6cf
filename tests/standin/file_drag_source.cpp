#include "file_drag_source.h"

#include <ole2.h>
#include <shlobj.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <utility>

namespace quorvel::filedrag {
namespace {

// What the file manager hands a drop target: the files as CF_HDROP in global memory, a fresh
// copy for every GetData, since the target releases what it gets. It lives on the caller's
// stack for the drag's time, so its reference count is never what frees it.
class FileListData final : public IDataObject {
 public:
  explicit FileListData(std::vector<std::wstring> paths) : paths_(std::move(paths)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDataObject)) {
      *object = static_cast<IDataObject*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = dropFilesMemory(POINT{}, paths_);
    medium->pUnkForRelease = nullptr;
    return medium->hGlobal != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    return format != nullptr && format->cfFormat == CF_HDROP && (format->tymed & TYMED_HGLOBAL) != 0
               ? S_OK
               : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  std::vector<std::wstring> paths_;
};

// The drag source: the drag goes on while the left button is down, drops when it goes up and
// ends at Esc. The system asks it for feedback after each of its checks of the drag; once the
// pointer has rested at the spot a step asked for, look sees what the target answered there.
class ScriptedSource final : public IDropSource {
 public:
  std::atomic<LONG> wantedX{0}, wantedY{0};
  std::atomic<DWORD> movedAt{0};
  std::atomic<DWORD> rest{200};
  std::atomic<bool> waiting{false};
  HANDLE seen = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  std::function<void(DWORD effect)> look;

  ~ScriptedSource() { CloseHandle(seen); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropSource)) {
      *object = static_cast<IDropSource*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
    if (escape) return DRAGDROP_S_CANCEL;
    if ((keys & MK_LBUTTON) == 0) return DRAGDROP_S_DROP;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override {
    POINT cursor{};
    GetCursorPos(&cursor);
    // The system checks the drag every few tens of milliseconds as well as at each move, so
    // after the rest the target has seen the pointer at the spot.
    if (waiting && cursor.x == wantedX && cursor.y == wantedY && GetTickCount() - movedAt >= rest) {
      waiting = false;
      if (look) look(effect);
      SetEvent(seen);
    }
    return DRAGDROP_S_USEDEFAULTCURSORS;
  }
};

void sendInput(INPUT input) { SendInput(1, &input, sizeof(input)); }

void key(WORD code, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = code;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  sendInput(input);
}

}  // namespace

std::vector<char> dropFilesBlock(POINT point, const std::vector<std::wstring>& paths) {
  std::size_t characters = 1;
  for (const std::wstring& path : paths) characters += path.size() + 1;
  std::vector<char> bytes(sizeof(DROPFILES) + characters * sizeof(wchar_t), 0);
  DROPFILES header{};
  header.pFiles = sizeof(DROPFILES);
  header.pt = point;
  header.fWide = TRUE;
  std::memcpy(bytes.data(), &header, sizeof header);
  std::size_t at = sizeof(DROPFILES);
  for (const std::wstring& path : paths) {
    std::memcpy(bytes.data() + at, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
    at += (path.size() + 1) * sizeof(wchar_t);
  }
  return bytes;
}

HGLOBAL dropFilesMemory(POINT point, const std::vector<std::wstring>& paths) {
  const std::vector<char> bytes = dropFilesBlock(point, paths);
  HGLOBAL memory = GlobalAlloc(GHND, bytes.size());
  if (memory == nullptr) return nullptr;
  std::memcpy(GlobalLock(memory), bytes.data(), bytes.size());
  GlobalUnlock(memory);
  return memory;
}

void pointerTo(POINT screen) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = static_cast<LONG>((static_cast<long long>(screen.x) * 65536 + width - 1) / width);
  input.mi.dy = static_cast<LONG>((static_cast<long long>(screen.y) * 65536 + height - 1) / height);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  sendInput(input);
}

void leftButton(bool down) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  sendInput(input);
}

DragResult dragFiles(const std::vector<std::wstring>& files, const std::vector<POINT>& spots,
                     DWORD rest, Ending ending, const std::function<void(DWORD effect)>& look) {
  FileListData data(files);
  ScriptedSource source;
  source.rest = rest;
  source.look = look;
  // The user's hand: a thread of its own, since DoDragDrop holds this one until the drag ends.
  std::thread user([&] {
    for (const POINT spot : spots) {
      source.wantedX = spot.x;
      source.wantedY = spot.y;
      source.movedAt = GetTickCount();
      source.waiting = true;
      pointerTo(spot);
      if (WaitForSingleObject(source.seen, rest + 5000) != WAIT_OBJECT_0) break;
    }
    if (ending == Ending::escape) {
      key(VK_ESCAPE, false);
      key(VK_ESCAPE, true);
      Sleep(100);
    }
    leftButton(false);
  });
  DragResult outcome;
  outcome.result = DoDragDrop(&data, &source, DROPEFFECT_COPY | DROPEFFECT_LINK, &outcome.effect);
  user.join();
  return outcome;
}

}  // namespace quorvel::filedrag
