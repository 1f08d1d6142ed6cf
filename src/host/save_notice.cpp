/*
 * Shows the first save failure since construction or reset() through the current user prompts and
 * drops later ones, and builds the message texts that callers pass in.
 */
#include "host/save_notice.h"

#include "host/platform.h"

namespace quorvel {

void SaveFailureNotice::failed(const std::string& title, const std::string& text) {
  if (told_) return;
  // Set before the warning: a message box can run its own message loop, and another failure
  // arriving meanwhile must not open a second box.
  told_ = true;
  userPrompts().warning(title, text);
}

namespace saveTexts {

std::string treeNotSaved(const std::string& path, const std::string& reason) {
  return "Quorvel could not save the folder tree to\n" + path + "\n\n" + reason +
         "\n\nYour changes to the tree are not being saved. Quorvel tries again at every change "
         "and saves normally as soon as it can.";
}

std::string damagedNotKept(const std::string& path, const std::string& copy,
                           const std::string& reason) {
  return "The folder tree file\n" + path + "\nwas damaged, and Quorvel could not keep a copy of it as\n" +
         copy + "\n\n" + reason +
         "\n\nSo that the damaged file is not lost, your changes to the tree are not being saved. "
         "Quorvel tries again at every change and saves normally as soon as the copy is made.";
}

// Unlike the tree texts, this one promises no further attempt.
std::string settingsNotSaved(const std::string& path, const std::string& reason) {
  return "Quorvel could not save its settings to\n" + path + "\n\n" + reason +
         "\n\nThe settings changed in this session are not being saved.";
}

}  // namespace saveTexts
}  // namespace quorvel
