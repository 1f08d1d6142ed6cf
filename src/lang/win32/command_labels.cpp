/*
 * Fills the host's command table with labels from the loaded plugin language, so the languages
 * must be loaded before it runs.
 */
#include "lang/win32/command_labels.h"

#include <algorithm>
#include <string>

#include "lang/win32/languages_win.h"

namespace quorvel {
namespace {

// Positions in the command table whose labels come from the language texts.
constexpr int panelEntry = 0;
constexpr int settingsEntry = 1;
constexpr int overrideEntry = 2;
constexpr int fontIncreaseEntry = 3;
constexpr int fontDecreaseEntry = 4;
constexpr int aboutEntry = 5;

// The host's label field holds 63 characters and the terminator.
void setLabel(npp::FuncItem& item, const std::wstring& text) {
  const std::size_t length = std::min<std::size_t>(text.size(), npp::menuItemSize - 1);
  // std::wstring::copy writes no terminator, so the next line adds it at index length, at most
  // menuItemSize - 1.
  text.copy(item._itemName, length);
  item._itemName[length] = L'\0';
}

}  // namespace

void labelCommandTable(npp::FuncItem* table, int count, int fontSize, bool overrideOn) {
  const Localizer& texts = pluginLanguage();
  const auto label = [&](int entry, const std::wstring& text) {
    // Entries beyond the table are skipped: with count 3, the font and about labels are not
    // written.
    if (entry < count) setLabel(table[entry], text);
  };
  label(panelEntry, texts.wideText("IDM_SHOW_QUORVEL_PANEL"));
  label(settingsEntry, texts.wideText("IDM_SETTINGS"));
  label(overrideEntry, texts.wideText("IDM_SHORTCUT_OVERRIDE"));
  label(aboutEntry, texts.wideText("IDM_ABOUT"));
  // This write bypasses label and so needs its own bound check.
  if (overrideOn && overrideEntry < count) table[overrideEntry]._init2Check = true;
  label(fontIncreaseEntry, fontEntryLabel(true, fontSize));
  label(fontDecreaseEntry, fontEntryLabel(false, fontSize));
}

std::wstring fontEntryLabel(bool increase, int fontSize) {
  // The number follows directly, so the localised prefix must end with its own space: "Size: " and
  // 12 give "Size: 12 px".
  return pluginLanguage().wideText(increase ? "IDM_FONT_INCREASE" : "IDM_FONT_DECREASE") +
         std::to_wstring(fontSize) + L" px";
}

}  // namespace quorvel
