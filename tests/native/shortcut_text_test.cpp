// Choosing the shortcut text of a host command: the host's answer, the user's shortcuts file,
// then the default.
#include "lang/shortcut_text.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// Keys other than the two named ones are spelled in decimal, so 0x41 appears as "Key65" and 0x70
// as "Key112" in the expected texts.
std::string fakeKeyName(std::uint32_t key) {
  if (key == 0x22) return "Page Down";
  if (key == 0x21) return "Page Up";
  return "Key" + std::to_string(key);
}

// Whether the host answered is decided by the flag alone, not by the content of the shortcut. An
// answer without modifiers and key gives an empty text even though a default exists, and without
// an answer the shortcut's fields are ignored.
TEST(ShortcutText, TheHostsAnswerWinsThenTheUsersTextThenTheDefault) {
  struct Case {
    const char* name;
    bool answered;
    HostShortcut shortcut;
    std::string userText;
    std::string text;
  };
  // The three flags of HostShortcut are Control, Alt and Shift, in the order in which they are
  // written.
  const Case cases[] = {
      {"Ctrl+Shift+Next", true, {true, false, true, 0x22}, "Alt+X", "Ctrl+Shift+Page Down"},
      {"every modifier in the fixed order", true, {true, true, true, 0x21}, "", "Ctrl+Alt+Shift+Page Up"},
      {"Alt alone", true, {false, true, false, 0x41}, "", "Alt+Key65"},
      {"a key without modifiers", true, {false, false, false, 0x70}, "", "Key112"},
      {"Control and no key", true, {true, false, false, 0}, "Ctrl+Page Down", "Ctrl+"},
      {"an answer with nothing at all is empty, not the default", true, {}, "", ""},
      {"no answer: the user's file", false, {true, true, true, 0x22}, "Alt+Page Down", "Alt+Page Down"},
      {"no answer and no user text: the default", false, {true, false, false, 0x22}, "", "Ctrl+PageDown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(chooseShortcutText(c.answered, c.shortcut, fakeKeyName, c.userText, "Ctrl+PageDown"),
              c.text);
  }
}

// Key 0 means no key: the naming function must not be called for it, and the text ends with the
// plus sign of the last modifier.
TEST(ShortcutText, TheKeyIsNamedOnlyWhenThereIsOne) {
  int asked = 0;
  auto counting = [&asked](std::uint32_t key) {
    ++asked;
    return fakeKeyName(key);
  };
  EXPECT_EQ(hostShortcutText({false, false, true, 0}, counting), "Shift+");
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(hostShortcutText({false, false, true, 0x22}, counting), "Shift+Page Down");
  EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace quorvel
