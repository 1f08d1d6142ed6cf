#include "host/win32/menu_requests.h"

namespace quorvel {
namespace {

PluginMenuAnswers installed;

}  // namespace

void answerPluginMenuRequests(const PluginMenuAnswers& answers) { installed = answers; }

void requestPanelEntryCheck(bool panelShown) {
  if (installed.checkPanelEntry != nullptr) installed.checkPanelEntry(panelShown);
}

void requestFontEntriesRelabel(int fontSize) {
  if (installed.relabelFontEntries != nullptr) installed.relabelFontEntries(fontSize);
}

void requestPluginMenuRelabel() {
  if (installed.relabelPluginMenu != nullptr) installed.relabelPluginMenu();
}

}  // namespace quorvel
