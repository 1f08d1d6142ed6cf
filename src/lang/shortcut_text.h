// The text of one host command's keyboard shortcut, as the settings dialog shows it beside the
// command's name: the host's own answer first, then the user's shortcuts file, then a default.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace quorvel {

// The host's shortcut record as NPPM_GETSHORTCUTBYCMDID fills it.
struct HostShortcut {
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
  std::uint8_t key = 0;  // virtual-key code; 0 when the shortcut has no key
};

// "Ctrl+", "Alt+" and "Shift+" for the set flags, in this order, then keyName(key) unless key
// is 0. keyName gives the key's name already in the text's encoding.
std::string hostShortcutText(const HostShortcut& shortcut,
                             const std::function<std::string(std::uint32_t)>& keyName);

// What the dialog shows: hostShortcutText when the host answered, else the user's text for the
// command, else fallback.
std::string chooseShortcutText(bool hostAnswered, const HostShortcut& shortcut,
                               const std::function<std::string(std::uint32_t)>& keyName,
                               const std::string& userText, const std::string& fallback);

}  // namespace quorvel
