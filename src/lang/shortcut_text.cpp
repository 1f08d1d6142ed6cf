/*
 * Builds the display text of a host shortcut, Ctrl and K giving "Ctrl+K", and picks which source
 * the settings dialog shows.
 */
#include "lang/shortcut_text.h"

namespace quorvel {

std::string hostShortcutText(const HostShortcut& shortcut,
                             const std::function<std::string(std::uint32_t)>& keyName) {
  std::string text;
  if (shortcut.ctrl) text += "Ctrl+";
  if (shortcut.alt) text += "Alt+";
  if (shortcut.shift) text += "Shift+";
  if (shortcut.key != 0 && keyName) text += keyName(shortcut.key);
  return text;
}

std::string chooseShortcutText(bool hostAnswered, const HostShortcut& shortcut,
                               const std::function<std::string(std::uint32_t)>& keyName,
                               const std::string& userText, const std::string& fallback) {
  // A host answer wins even when it yields no text, so a record without flags and key hides
  // userText and fallback.
  if (hostAnswered) return hostShortcutText(shortcut, keyName);
  if (!userText.empty()) return userText;
  return fallback;
}

}  // namespace quorvel
