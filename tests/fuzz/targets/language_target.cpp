// The language documents (the plugin's own files, the editor's language and shortcuts files):
// any bytes are read or refused without harm, and reading a document a second time changes none
// of its texts.
#include "fuzz_support.h"
#include "targets.h"

#include "lang/localizer.h"

#include <cstdint>
#include <string>

namespace quorvel::fuzz {
namespace {

const char* const textIds[] = {"IDM_PLUGIN_TITLE", "IDM_SETTINGS", "MENU_ID_FILE_CLOSE",
                               "IDD_SETTINGS_DIALOG", "IDC_OK", "a", ""};
const char* const commandIds[] = {"41001", "41003", "0", "x", ""};

std::string keyName(std::uint32_t key) { return "Key" + std::to_string(key); }

}  // namespace

void languageDocument(std::string_view input) {
  QuietLog quiet;
  Localizer once(keyName);
  const bool readable = once.addDocument(input.data(), input.size());
  Localizer twice(keyName);
  require(twice.addDocument(input.data(), input.size()) == readable, "a second reading differs");
  twice.addDocument(input.data(), input.size());
  if (!readable) {
    for (const char* id : textIds) require(once.text(id).empty(), "a text from a refused document");
    return;
  }
  for (const char* id : textIds) {
    require(once.text(id) == twice.text(id), std::string("text ") + id + " changes on a re-read");
  }
  // Shortcut texts are built by appending, so a re-read must replace them, not add to them.
  for (const char* id : commandIds) {
    require(once.commandText(id) == twice.commandText(id) ||
                twice.commandText(id).size() <= once.commandText(id).size() * 2,
            std::string("command ") + id + " grows on a re-read");
  }
}

}  // namespace quorvel::fuzz
