// What the panel and the settings ask of the plugin's entries in the editor's Plugins menu.
// Those entries belong to the shell on top, which installs the answers when the DLL is loaded;
// the subsystems below only ask, so none of them reaches up into the shell.
#pragma once

namespace quorvel {

struct PluginMenuAnswers {
  void (*checkPanelEntry)(bool panelShown) = nullptr;
  void (*relabelFontEntries)(int fontSize) = nullptr;
  void (*relabelPluginMenu)() = nullptr;
};

// Every later request goes to these; an empty answer makes its request do nothing.
void answerPluginMenuRequests(const PluginMenuAnswers& answers);

// The show-panel entry is checked exactly while the panel shows.
void requestPanelEntryCheck(bool panelShown);
// The two font entries name the font size that is now set.
void requestFontEntriesRelabel(int fontSize);
// Every entry anew, in the current language and with its check marks.
void requestPluginMenuRelabel();

}  // namespace quorvel
