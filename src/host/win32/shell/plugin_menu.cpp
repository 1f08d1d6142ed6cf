/*
 * Keeps the plugin's submenu in step with the current language, font size and check marks. Each
 * relabelling looks the submenu up anew by its label and then rewrites entries by position, taking
 * the command ids from commandTable; without a submenu it changes nothing. The panel's mark is
 * remembered between calls so that a full relabelling can restore it.
 */
#include "host/win32/shell/plugin_menu.h"

#include "host/win32/command_ids.h"
#include "host/win32/host_context.h"
#include "lang/win32/command_labels.h"
#include "lang/win32/languages_win.h"
#include "settings/config.h"

namespace quorvel {

// The whole label must equal pluginName, and the first match wins. The buffer starts zeroed for
// each item, so an item without text compares as an empty label.
HMENU findPluginSubmenu() {
  const auto plugins = reinterpret_cast<HMENU>(sendToHost(npp::NPPM_GETMENUHANDLE, 0, 0));
  if (plugins == nullptr) return nullptr;
  const int count = GetMenuItemCount(plugins);
  for (int position = 0; position < count; ++position) {
    wchar_t label[256] = {};
    GetMenuStringW(plugins, static_cast<UINT>(position), label, 256, MF_BYPOSITION);
    if (std::wstring(label) == pluginName) return GetSubMenu(plugins, position);
  }
  return nullptr;
}

namespace {

// The relabelling writes each entry's state anew, so the panel's mark is kept here.
bool panelEntryChecked = false;

// The index into commandTable is also the position in the submenu, so both must keep the same
// order. ModifyMenuW replaces the id and the state along with the text: the id is passed again,
// and the default state of 0 leaves the entry unchecked.
void relabel(HMENU submenu, int entry, const std::wstring& text, UINT state = 0) {
  ModifyMenuW(submenu, static_cast<UINT>(entry), MF_BYPOSITION | MF_STRING | state,
              static_cast<UINT_PTR>(commandTable[entry]._cmdID), text.c_str());
}

}  // namespace

void relabelPluginEntry(int entry, const std::wstring& text) {
  if (HMENU submenu = findPluginSubmenu()) relabel(submenu, entry, text);
}

void relabelFontEntries(int fontSize) {
  relabelPluginEntry(increaseFontCommand, fontEntryLabel(true, fontSize));
  relabelPluginEntry(decreaseFontCommand, fontEntryLabel(false, fontSize));
}

void relabelPluginMenu() {
  HMENU submenu = findPluginSubmenu();
  if (submenu == nullptr) return;
  const Localizer& texts = pluginLanguage();
  const int size = fontSizeSetting().get();
  relabel(submenu, overrideCommand, texts.wideText("IDM_SHORTCUT_OVERRIDE"),
          shortcutOverride ? MF_CHECKED : MF_UNCHECKED);
  sendToHost(npp::NPPM_SETMENUITEMCHECK, static_cast<WPARAM>(commandTable[overrideCommand]._cmdID),
             shortcutOverride ? 1 : 0);
  relabel(submenu, increaseFontCommand, fontEntryLabel(true, size));
  relabel(submenu, decreaseFontCommand, fontEntryLabel(false, size));
  relabel(submenu, aboutCommand, texts.wideText("IDM_ABOUT"));
  relabel(submenu, settingsCommand, texts.wideText("IDM_SETTINGS"));
  relabel(submenu, panelCommandIndex, texts.wideText("IDM_SHOW_QUORVEL_PANEL"),
          panelEntryChecked ? MF_CHECKED : MF_UNCHECKED);
}

void checkPanelEntry(bool panelShown) {
  // Stored before the host is told, so the next relabelPluginMenu writes the same mark.
  panelEntryChecked = panelShown;
  sendToHost(npp::NPPM_SETMENUITEMCHECK, static_cast<WPARAM>(commandTable[panelCommandIndex]._cmdID),
             panelShown ? 1 : 0);
}

}  // namespace quorvel
