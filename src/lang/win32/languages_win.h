// The three language instances of the running plugin and their reload from the host's files.
#pragma once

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
const Localizer& hostLanguage();
const Localizer& userShortcuts();

// pluginLanguage's text for a menu entry; for a key newer than the user's file, the built-in
// English text when the file lacks it.
std::wstring menuText(const std::string& id);

// A Localizer read from an RCDATA resource of the plugin module.
Localizer localizerFromResource(int resourceId);

// The key's name in the current keyboard layout, or "Unknown".
std::wstring keyName(std::uint32_t virtualKey);

// text in the code page of the current editing view; throws Scintilla::Failure when the link
// has no direct function or reports an error status.
std::string toEditorCodePage(std::wstring_view text);

}  // namespace quorvel
