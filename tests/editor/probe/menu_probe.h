// What the menu probe answers about one item of the editor's Plugins menu. The probe is a plugin
// built only for the real-editor tests and installed beside Quorvel in a scenario's editor copy:
// under Wine a menu can be read only in the process that made it, so the probe reads it there.
//
// The test finds the probe's message-only window by its class and sends it WM_COPYDATA with
// dwData = menuProbeAskItem and the item's text (UTF-16, no terminator needed; an "&" and a
// shortcut after a tab are not part of the text compared). The answer is menuProbeNotFound, or
// the packed fields below.
#pragma once

#include <cstdint>

namespace quorvel::editor {

inline constexpr const wchar_t* menuProbeWindowClass = L"QuorvelTestMenuProbe";
inline constexpr std::uintptr_t menuProbeAskItem = 0x51504D31;  // "QPM1"
inline constexpr std::intptr_t menuProbeNotFound = -1;

struct MenuProbeAnswer {
  bool checked = false;
  int submenu = 0;    // the position in the Plugins menu of the submenu that holds the item
  int position = 0;   // the item's position in that submenu
  int command = 0;    // the item's command id
};

inline std::intptr_t packMenuProbeAnswer(const MenuProbeAnswer& answer) {
  return (answer.checked ? 1 : 0) | (static_cast<std::intptr_t>(answer.submenu & 0xFF) << 8) |
         (static_cast<std::intptr_t>(answer.position & 0xFF) << 16) |
         (static_cast<std::intptr_t>(answer.command & 0xFFFF) << 24);
}

inline MenuProbeAnswer unpackMenuProbeAnswer(std::intptr_t packed) {
  MenuProbeAnswer answer;
  answer.checked = (packed & 1) != 0;
  answer.submenu = static_cast<int>((packed >> 8) & 0xFF);
  answer.position = static_cast<int>((packed >> 16) & 0xFF);
  answer.command = static_cast<int>((packed >> 24) & 0xFFFF);
  return answer;
}

}  // namespace quorvel::editor
