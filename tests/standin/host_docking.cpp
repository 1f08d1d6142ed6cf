// The docking manager: the container that hosts the panel, the editor's copy of each registered
// record, the caption built from it, the close button and the state read at shutdown.
#include "host_internal.h"

namespace quorvel::standin {

// Keeps the editor's side of docking. onDocking copies each registered record, builds its caption
// and, for the first registration, creates the container and moves the panel into it; later
// messages are matched against those copies. panel() is the client of the first registration, so
// showing, hiding, sizing and closing act on that one. readDockingStateAtShutdown follows the
// record's text pointers, so it must run while the plugin's buffers are still valid and before
// forgetRegistrations empties the list.
HWND Host::panel() const {
  return registrations_.empty() ? nullptr : registrations_.front().record.hClient;
}

bool Host::panelVisible() const {
  // IsWindowVisible also checks the ancestors, so a panel inside a hidden container counts as not
  // visible.
  HWND client = panel();
  return client != nullptr && IsWindow(client) && IsWindowVisible(client);
}

std::wstring Host::dockCaption() const {
  if (dockContainer_ == nullptr) return L"";
  wchar_t text[512] = {};
  GetWindowTextW(dockContainer_, text, 512);
  return text;
}

void Host::showPanel(bool show) {
  HWND client = panel();
  if (client == nullptr || dockContainer_ == nullptr) return;
  // SW_SHOWNA shows the window without activating it, so the window in use keeps its activation.
  ShowWindow(dockContainer_, show ? SW_SHOWNA : SW_HIDE);
  ShowWindow(client, show ? SW_SHOWNA : SW_HIDE);
  layout();
}

void Host::sendDockingNotification(HWND client, unsigned int code) {
  // The header can live on the stack because SendMessageW returns only after the client has
  // handled it; a caller can therefore read the client's answer right away.
  NMHDR header{window_, 0, code};
  SendMessageW(client, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
}

bool Host::clickPanelCloseButton() {
  HWND client = panel();
  if (client == nullptr || !IsWindow(client) || !IsWindowVisible(client)) return false;
  sendDockingNotification(client, npp::DMN_CLOSE);
  // The dialog manager clears the result before the dialog procedure runs; a procedure that
  // writes a nonzero one refuses the close.
  if (GetWindowLongPtrW(client, DWLP_MSGRESULT) != 0) return false;
  showPanel(false);
  return true;
}

namespace {

std::wstring textAt(const wchar_t* text) { return text != nullptr ? text : L""; }

// The caption as the container builds it from its copy of the record.
std::wstring captionOf(const npp::tTbData& record) {
  // With dockingAddInfo set, the name "Files" and the info "src" give "Files - src"; without the
  // flag, or with a null info pointer, the caption is just "Files".
  std::wstring caption = textAt(record.pszName);
  if ((record.uMask & npp::dockingAddInfo) != 0 && record.pszAddInfo != nullptr) {
    caption += L" - ";
    caption += record.pszAddInfo;
  }
  return caption;
}

}  // namespace

void Host::readDockingStateAtShutdown() {
  for (DockingRegistration& r : registrations_) {
    r.readAtShutdown = true;
    r.visibleAtShutdown = IsWindow(r.record.hClient) && IsWindowVisible(r.record.hClient);
    // Read through the registered pointers, so this is what the buffers hold now, whereas name and
    // moduleName were copied at registration.
    r.nameAtShutdown = textAt(r.record.pszName);
    r.moduleNameAtShutdown = textAt(r.record.pszModuleName);
  }
}

void Host::forgetRegistrations() {
  for (DockingRegistration& r : registrations_) {
    // The same test as at registration, so what is destroyed here is the duplicate made by
    // CopyIcon and not pluginIcon.
    if ((r.record.uMask & npp::dockingIconTab) != 0 && r.record.hIconTab != nullptr) {
      DestroyIcon(r.record.hIconTab);
    }
  }
  registrations_.clear();
}

LRESULT Host::onDocking(UINT message, WPARAM, LPARAM lParam) {
  if (message == npp::NPPM_DMMREGASDCKDLG) {
    auto* record = reinterpret_cast<npp::tTbData*>(lParam);
    if (record == nullptr) return FALSE;
    // The saved place is written into the plugin's struct; then the copy below is what the
    // editor works from.
    for (const SavedDockingPlace& place : savedPlaces_) {
      // The dialog id and the module name must both agree, and the first match wins. A record
      // without a module name gets no saved place.
      if (record->pszModuleName != nullptr && place.dlgID == record->dlgID &&
          lstrcmpiW(place.moduleName.c_str(), record->pszModuleName) == 0) {
        record->iPrevCont = place.previousContainer;
        record->rcFloat = place.floating;
        break;
      }
    }
    DockingRegistration registration;
    registration.record = *record;
    registration.address = record;
    if ((record->uMask & npp::dockingIconTab) != 0 && record->hIconTab != nullptr) {
      registration.pluginIcon = record->hIconTab;
      // The copy of the record owns its own duplicate. The plugin's handle is destroyed next, so
      // pluginIcon is from then on a value to compare, not an icon to draw.
      registration.record.hIconTab = CopyIcon(record->hIconTab);
      DestroyIcon(record->hIconTab);
    }
    registration.name = textAt(record->pszName);
    registration.addInfo = textAt(record->pszAddInfo);
    registration.moduleName = textAt(record->pszModuleName);
    registration.caption = captionOf(registration.record);
    // This has to come before the container is shown, because showPanel finds its client through
    // the first entry.
    registrations_.push_back(registration);
    if (registrations_.size() > 1) return TRUE;  // one container, for the first panel
    dockContainer_ = CreateWindowExW(0, dockClassName, registration.caption.c_str(),
                                     WS_CHILD | WS_CAPTION | WS_CLIPCHILDREN, 0, 0, 320, 600,
                                     window_, nullptr, GetModuleHandleW(nullptr), this);
    if (dockContainer_ != nullptr && record->hClient != nullptr) {
      SetParent(record->hClient, dockContainer_);
      showPanel(true);
      sendDockingNotification(record->hClient, npp::DMN_DOCK);  // container 0 in bits 16..31
    }
    return TRUE;
  }
  HWND window = reinterpret_cast<HWND>(lParam);
  DockingCall call{message, window, L""};
  if (message == npp::NPPM_DMMVIEWOTHERTAB) {
    // Here lParam carries a name, not a window, so the handle is cleared and the match can come
    // from the name only.
    window = nullptr;
    call.window = nullptr;
    call.name = lParam != 0 ? reinterpret_cast<const wchar_t*>(lParam) : L"";
  }
  DockingRegistration* match = nullptr;
  for (DockingRegistration& r : registrations_) {
    if ((window != nullptr && r.record.hClient == window) ||
        (message == npp::NPPM_DMMVIEWOTHERTAB && r.name == call.name)) {
      match = &r;
      break;
    }
  }
  if (message == npp::NPPM_DMMUPDATEDISPINFO && match != nullptr &&
      IsWindowVisible(match->record.hClient)) {
    // From the editor's copy: new texts in the registered buffers show, new pointers do not.
    match->caption = captionOf(match->record);
    call.name = match->caption;
    if (dockContainer_ != nullptr && match == &registrations_.front()) {
      SetWindowTextW(dockContainer_, match->caption.c_str());
    }
  }
  // Recorded even when nothing matched, and after the caption update so that the entry carries the
  // new caption.
  dockingCalls_.push_back(call);
  if (match == nullptr) return FALSE;
  if (message == npp::NPPM_DMMSHOW || message == npp::NPPM_DMMVIEWOTHERTAB) {
    showPanel(true);
    sendDockingNotification(match->record.hClient, npp::DMN_SWITCHIN);
  }
  if (message == npp::NPPM_DMMHIDE) showPanel(false);
  return TRUE;
}

LRESULT Host::onDockMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    HWND client = panel();
    // The coordinates are relative to the container, so the client is moved only once it is a
    // child of it.
    if (client != nullptr && GetParent(client) == dockContainer_) {
      MoveWindow(client, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
    }
    return 0;
  }
  if (message == WM_NCDESTROY) {
    // The member is cleared before the default processing, so later checks see no container; the
    // local keeps the handle for that last call.
    HWND gone = dockContainer_;
    dockContainer_ = nullptr;
    return DefWindowProcW(gone, message, wParam, lParam);
  }
  return DefWindowProcW(dockContainer_, message, wParam, lParam);
}

}  // namespace quorvel::standin
