/*
 * Runs the plugin's life as the editor drives it: attaching keeps the module and installs the
 * services, onSetInfo stores the editor's windows, and onGetFuncsArray builds the command table
 * from configuration and texts. They must run in that order, because hostContext carries the
 * module and the host window into the later steps. An unload writes the owed tree and removes the
 * shortcut override, while the end of the process only writes the tree.
 */
#include "host/win32/shell/plugin.h"

#include "host/win32/command_ids.h"
#include "host/win32/debug_output.h"
#include "host/win32/fault_guard.h"
#include "host/win32/host_context.h"
#include "host/win32/menu_requests.h"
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

namespace quorvel {
namespace {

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

}  // namespace

void onProcessAttach(HINSTANCE module) {
  hostContext.module = module;
  isBusy = false;
  fileOpening = false;
  shuttingDown = true;
  installDebuggerOutput();
  // reloadLanguages tests paths through fileSystem(), so this must be in force before
  // onGetFuncsArray loads the texts.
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

// The texts must be loaded before the title and the labels use them, and the configuration before
// its override flag is read. The override is installed ahead of the labelling because its answer
// decides that entry's initial check mark.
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

}  // namespace quorvel
