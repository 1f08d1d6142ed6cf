#include "host/win32/shell/plugin.h"

#include <commctrl.h>

#include "host/win32/command_ids.h"
#include "host/win32/debug_output.h"
#include "host/win32/fault_guard.h"
#include "host/win32/host_context.h"
#include "host/win32/menu_requests.h"
#include "host/win32/shell/notifications.h"
#include "host/win32/shell/plugin_menu.h"
#include "panel/win32/open_document.h"
#include "panel/win32/panel_font.h"
#include "host/win32/windows_file_system.h"
#include "lang/win32/command_labels.h"
#include "lang/win32/languages_win.h"
#include "model/tree.h"
#include "panel/win32/panel.h"
#include "panel/win32/panel_save.h"
#include "settings/config.h"
#include "settings/win32/settings_dialog.h"
#include "settings/win32/tab_override.h"
#include "settings/win32/startup.h"
#include "sync/win32/document_sync.h"

namespace quorvel {
namespace {

// The name the host's docking manager knows the panel's tab by.
constexpr const wchar_t* panelTabName = L"Quorvel";

// Step 3 of building the table: a panel that already exists takes the new title.
void retitlePanel() {
  HWND panel = panelWindow();
  if (panel == nullptr) return;
  SetWindowTextW(panel, pluginLanguage().wideText("IDM_PLUGIN_TITLE").c_str());
}

// Step 5: the configuration asked for the override, so the toggle installs it; the toggle sets
// the flag again. Answers whether the configuration asked for it.
bool installConfiguredOverride() {
  if (!shortcutOverride) return false;
  shortcutOverride = false;
  toggleOverride();
  return true;
}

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

}  // namespace

void onProcessAttach(HINSTANCE module) {
  hostContext.module = module;
  isBusy = false;
  fileOpening = false;
  shuttingDown = true;
  installDebuggerOutput();
  installWindowsFileSystem();
  answerPluginMenuRequests({&checkPanelEntry, &relabelFontEntries, &relabelPluginMenu});
  walkTabsWith(&stepDocument);
  applyFontWith(&applyPanelFont);
}

void onProcessDetach() {
  writeOwedTreeAtDetach();
  removeOverrideAtUnload();
}

void onProcessEnd() { writeOwedTreeAtDetach(); }

void onSetInfo(const npp::NppData& data) {
  hostContext.host = data._nppHandle;
  hostContext.mainView = data._scintillaMainHandle;
  hostContext.secondView = data._scintillaSecondHandle;
  const LRESULT function =
      SendMessageW(hostContext.mainView, npp::SCI_GETDIRECTSTATUSFUNCTION, 0, 0);
  hostContext.link.setFunction(reinterpret_cast<npp::SciFnDirectStatus>(function));
}

npp::FuncItem* onGetFuncsArray(int* count) {
  runAtHostEdge(hostContext.host, [] {
    loadPluginConfiguration();
    loadLanguages();
    retitlePanel();
    const bool overrideOn = installConfiguredOverride();
    labelCommandTable(commandTable, commandCount, fontSizeSetting().get(), overrideOn);
    applyPanelFont();
  });
  if (count != nullptr) *count = commandCount;
  return commandTable;
}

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

}  // namespace quorvel
