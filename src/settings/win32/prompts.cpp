/*
 * Converts each prompt's title and text to wide strings and blocks in a modal message box, so the
 * calling load or save waits for the user.
 */
#include "settings/win32/prompts.h"

#include <windows.h>

#include "host/win32/host_context.h"
#include "host/win32/text.h"

namespace quorvel {

void MessageBoxPrompts::warning(const std::string& title, const std::string& text) {
  MessageBoxW(hostContext.host, toWide(text).c_str(), toWide(title).c_str(), MB_OK | MB_ICONWARNING);
}

bool MessageBoxPrompts::askYesNo(const std::string& title, const std::string& text, bool yesIsDefault) {
  const UINT style = MB_ICONWARNING | MB_YESNO | (yesIsDefault ? MB_DEFBUTTON1 : MB_DEFBUTTON2);
  // A box that cannot be shown returns 0, so failure counts as No even when yesIsDefault is true.
  return MessageBoxW(hostContext.host, toWide(text).c_str(), toWide(title).c_str(), style) == IDYES;
}

}  // namespace quorvel
