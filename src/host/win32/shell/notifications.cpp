// beNotified: which notification reaches which handler, and the flags that hold some back.
#include "host/win32/shell/notifications.h"

#include <windows.h>

#include "host/win32/fault_guard.h"
#include "host/win32/host_context.h"
#include "host/win32/shell/plugin_menu.h"
#include "lang/win32/languages_win.h"
#include "model/tree.h"
#include "panel/win32/panel.h"
#include "panel/win32/panel_menus.h"
#include "panel/win32/panel_save.h"
#include "panel/win32/tree_edit.h"
#include "panel/win32/tree_items.h"
#include "settings/config.h"
#include "settings/win32/startup.h"
#include "sync/win32/document_sync.h"

namespace quorvel {

DocumentSync& documentSync() {
  static DocumentSync sync(hostDocuments(), panelItems(), currentView, syncSelecting, &panelMover());
  return sync;
}

namespace {

using Buffer = std::uintptr_t;

// Attaches the link to the current view and answers which one that is.
int attachCurrentView() {
  const int view = currentScintillaView();
  hostContext.link.attach(viewWindow(view));
  return view;
}

// NPPN_GLOBALMODIFIED carries a buffer where the source window would be: attach each view
// whose current document is that buffer, the main view first.
void onGlobalModified(const npp::SCNotification& notification) {
  const auto buffer = reinterpret_cast<Buffer>(notification.hwndFrom);
  for (int view = 0; view <= 1; ++view) {
    const LRESULT index = sendToHost(npp::NPPM_GETCURRENTDOCINDEX, 0, view);
    if (index < 0) continue;
    const auto shown = static_cast<Buffer>(
        sendToHost(npp::NPPM_GETBUFFERIDFROMPOS, static_cast<WPARAM>(index), view));
    if (shown == buffer) hostContext.link.attach(viewWindow(view));
  }
}

// The name the host's docking manager knows the panel's tab by.
constexpr const wchar_t* panelTabName = L"Quorvel";

// Last step of the host's start: each folder's button follows its stored state.
void restoreFolderExpansion() {
  HWND tree = panelTreeView();
  if (tree == nullptr) return;
  for (const Coffer* folder : allFolders(vData.rootCoffer)) {
    const bool expand = folder->isExpanded && folder->treeItem != nullptr;
    SendMessageW(tree, TVM_EXPAND, expand ? TVE_EXPAND : TVE_COLLAPSE,
                 reinterpret_cast<LPARAM>(folder->treeItem));
  }
}

// The tail of NPPN_READY. Blocks the GUI thread for about 300 ms.
void onHostReady() {
  Sleep(100);
  vData.pluginReady = true;
  Sleep(200);
  if (tabSelectedSetting().get()) {
    sendToHost(npp::NPPM_DMMVIEWOTHERTAB, 0, reinterpret_cast<LPARAM>(panelTabName));
  }
  if (panelTreeView() != nullptr) {
    mergePanelWithEditor();
  } else {
    bindBufferIds();
  }
  loadLanguages();
  const auto buffer = static_cast<std::uintptr_t>(sendToHost(npp::NPPM_GETCURRENTBUFFERID));
  documentSync().syncActiveDocument(buffer, currentScintillaView());
  restoreFolderExpansion();
}

void onReady(Buffer buffer) {
  sendToHost(npp::NPPM_ADDSCNMODIFIEDFLAGS, 0, npp::scnModifiedInsertDelete);
  shuttingDown = false;
  hostReady = true;
  const int view = attachCurrentView();
  documentSync().syncActiveDocument(buffer, view);
  onHostReady();
}

void onFileOpened(Buffer buffer) {
  fileOpening = false;
  const int view = currentScintillaView();
  documentSync().syncActiveDocument(buffer, view, true);
  documentSync().dropReplacedEntries(buffer, view);
}

void onFileClosed(Buffer buffer) {
  if (!vData.pluginReady || shuttingDown) return;
  const LRESULT position = sendToHost(npp::NPPM_GETPOSFROMBUFFERID, buffer, 0);
  if (position == -1) {
    // The buffer is freed: a document that later gets the same id starts at its save point.
    vData.savePointStates.erase(buffer);
    documentSync().closeDocument(buffer);
  } else {
    documentSync().resolveViewChange(buffer);
  }
}

void onShutdown() {
  HWND panel = panelWindow();
  tabSelectedSetting().set(panel != nullptr && IsWindowVisible(panel));
  savePluginConfiguration();
  // Whatever the configuration's save decided: the editor may end the process from here on.
  writeOwedTreeNow();
}

void onBufferActivated(Buffer buffer) {
  if (shuttingDown || fileOpening) return;
  const int view = attachCurrentView();
  documentSync().syncActiveDocument(buffer, view);
  documentSync().dropHiddenViewEntries(view);
}

void onDarkModeChanged() {
  HWND panel = panelWindow();
  if (panel == nullptr || !IsWindow(panel)) return;
  sendToHost(npp::NPPM_DARKMODESUBCLASSANDTHEME, npp::darkModeThemeOnChange,
             reinterpret_cast<LPARAM>(panel));
  SetWindowPos(panel, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  layoutPanel();
}

void onNativeLanguageChanged() {
  loadLanguages();
  // The panel's menus and its caption take the new texts; the caption only while it shows.
  if (HWND panel = panelWindow(); panel != nullptr && IsWindow(panel)) {
    buildMenus(panel);  // relabels the plugin's entries as well
  } else {
    relabelPluginMenu();
  }
}

void dispatchHostNotification(const npp::SCNotification& notification) {
  const Buffer buffer = notification.idFrom;
  switch (notification.code) {
    case npp::NPPN_READY: onReady(buffer); break;
    case npp::NPPN_FILEOPENED: onFileOpened(buffer); break;
    case npp::NPPN_FILECLOSED: onFileClosed(buffer); break;
    case npp::NPPN_FILEBEFOREOPEN: fileOpening = true; break;
    case npp::NPPN_FILESAVED: documentSync().onFileSaved(buffer); break;
    case npp::NPPN_SHUTDOWN: onShutdown(); break;
    case npp::NPPN_BUFFERACTIVATED: onBufferActivated(buffer); break;
    case npp::NPPN_BEFORESHUTDOWN: shuttingDown = true; break;
    case npp::NPPN_CANCELSHUTDOWN: shuttingDown = false; break;
    case npp::NPPN_FILERENAMED: documentSync().renameFile(buffer); break;
    case npp::NPPN_DARKMODECHANGED: onDarkModeChanged(); break;
    case npp::NPPN_NATIVELANGCHANGED: onNativeLanguageChanged(); break;
    default: break;
  }
}

void dispatchScintillaNotification(const npp::SCNotification& notification, HWND view) {
  switch (notification.code) {
    case npp::SCN_SAVEPOINTREACHED:
      hostContext.link.attach(view);
      documentSync().onSavePoint(notification.idFrom, true, view == hostContext.mainView ? 0 : 1);
      break;
    case npp::SCN_SAVEPOINTLEFT:
      hostContext.link.attach(view);
      documentSync().onSavePoint(notification.idFrom, false, view == hostContext.mainView ? 0 : 1);
      break;
    case npp::SCN_UPDATEUI:
    case npp::SCN_MODIFIED:
    case npp::SCN_ZOOM:
      hostContext.link.attach(view);
      break;
    default: break;
  }
}

void dispatch(const npp::SCNotification& notification) {
  if (notification.code == npp::NPPN_GLOBALMODIFIED) {
    onGlobalModified(notification);
    return;
  }
  // Like the one above, recognised by its code: its source field carries the buffer.
  if (notification.code == npp::NPPN_READONLYCHANGED) {
    documentSync().onReadOnlyChanged(reinterpret_cast<std::uintptr_t>(notification.hwndFrom),
                      (notification.idFrom & npp::readOnlyStatusBit) != 0);
    return;
  }
  const auto source = static_cast<HWND>(notification.hwndFrom);
  if (source == nullptr) return;
  if (source == hostContext.host) {
    dispatchHostNotification(notification);
  } else if (source == hostContext.mainView || source == hostContext.secondView) {
    dispatchScintillaNotification(notification, source);
  }
}

}  // namespace

void onNotification(const npp::SCNotification* notification) {
  if (isBusy) return;  // dropped, not queued
  BusyScope busy;
  if (notification == nullptr) return;
  runAtHostEdge(hostContext.host, [notification] { dispatch(*notification); });
}

}  // namespace quorvel
