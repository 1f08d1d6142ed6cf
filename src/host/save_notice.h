// A file that cannot be saved must not lose the user's changes without a word, nor show a box at
// every change: the first failure of a run is told once, in a warning owned by the editor window,
// and the later ones only go to the debugger output while the saves keep being tried.
#pragma once

#include <string>

namespace quorvel {

class SaveFailureNotice {
 public:
  // A save failed; text says which file, why, and that changes are not being saved. Shown the
  // first time in the run only.
  void failed(const std::string& title, const std::string& text);
  // A new run (a new load of the file): the next failure is told again.
  void reset() { told_ = false; }
  bool told() const { return told_; }

 private:
  bool told_ = false;
};

// The texts of the notices. Each names the file and the reason as the file system gave it.
namespace saveTexts {
inline constexpr const char* title = "Quorvel";
std::string treeNotSaved(const std::string& path, const std::string& reason);
std::string damagedNotKept(const std::string& path, const std::string& copy,
                           const std::string& reason);
std::string settingsNotSaved(const std::string& path, const std::string& reason);
}  // namespace saveTexts

}  // namespace quorvel
