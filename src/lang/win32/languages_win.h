// The three language instances of the running plugin and their reload from the host's files.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "lang/localizer.h"

namespace quorvel {

// Reloads hostLanguage, userShortcuts and pluginLanguage, in this order.
void loadLanguages();

// The loaded instances. Before the first loadLanguages they answer every look-up with an empty
// text.
const Localizer& pluginLanguage();
// The editor's language file name as it reports it now ("turkish.xml"); empty when it names none.
std::string hostLanguageFileName();
const Localizer& hostLanguage();
const Localizer& userShortcuts();

// pluginLanguage's text for a menu entry or a dialog's label; for a key newer than the user's
// file, the built-in English text when the file lacks it.
std::string pluginText(const std::string& id);
std::wstring menuText(const std::string& id);

// One control of a dialog and the key of its text.
struct DialogText {
  int controlId;
  const char* key;
};

// Sets each control's text from pluginText, at a dialog's WM_INITDIALOG.
void setDialogText(HWND dialog, const DialogText& text);
template <std::size_t count>
void setDialogTexts(HWND dialog, const DialogText (&texts)[count]) {
  for (const DialogText& text : texts) setDialogText(dialog, text);
}

// A Localizer read from an RCDATA resource of the plugin module.
Localizer localizerFromResource(int resourceId);

// The key's name in the current keyboard layout, or "Unknown".
std::wstring keyName(std::uint32_t virtualKey);

// text in the code page of the current editing view; throws Scintilla::Failure when the link
// has no direct function or reports an error status.
std::string toEditorCodePage(std::wstring_view text);

}  // namespace quorvel
