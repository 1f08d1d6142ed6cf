// The configuration file: a file is either refused with one of the refusal texts, or taken, and
// then the shutdown writes a file of ours that the next start takes without a word and writes
// back byte for byte. Placements read from it always land inside the work area.
#include "fuzz_support.h"
#include "targets.h"

#include "diagnostics/placement.h"
#include "host/platform.h"
#include "memory_files.h"
#include "settings/config.h"

#include <cstring>
#include <vector>

namespace quorvel::fuzz {
namespace {

constexpr const char* folder = "C:\\config";
constexpr const char* filePath = "C:\\config\\Quorvel.json";

class Prompts final : public UserPrompts {
 public:
  Prompts() { setUserPrompts(this); }
  ~Prompts() override { setUserPrompts(nullptr); }
  Prompts(const Prompts&) = delete;
  Prompts& operator=(const Prompts&) = delete;
  void warning(const std::string&, const std::string& text) override { warnings.push_back(text); }
  bool askYesNo(const std::string&, const std::string& text, bool) override {
    questions.push_back(text);
    return true;
  }
  std::vector<std::string> warnings;
  std::vector<std::string> questions;
};

bool isRefusal(const std::string& text) {
  return text == configTexts::notJson || text == configTexts::notOurs ||
         text == configTexts::newerVersion;
}

// The dialog must land inside the work area, with area, however odd the stored rectangle.
void checkPlacements() {
  const Rect workAreas[] = {{0, 0, 1280, 1024}, {-1920, -200, 0, 880}, {1, 1, 2, 2}};
  for (DialogPlacement* placement :
       {&corruptionDialogPlacement(), &renameDialogPlacement(), &settingsDialogPlacement()}) {
    placement->known = false;
    if (!loadDialogPlacement(*placement)) continue;
    for (const Rect& area : workAreas) {
      const Rect placed = fitIntoWorkArea(placement->rect, area);
      require(placed.left >= area.left && placed.right <= area.right && placed.top >= area.top &&
                  placed.bottom <= area.bottom,
              "a placed dialog leaves the work area");
      require(placed.left <= placed.right && placed.top <= placed.bottom,
              "a placed dialog has a negative size");
    }
  }
}

}  // namespace

void configurationFile(std::string_view input) {
  QuietLog quiet;
  fakes::MemoryFiles files;
  Prompts prompts;
  resetConfiguration();
  files.put(filePath, std::string(input));

  loadConfiguration(folder);
  require(prompts.warnings.size() <= 1, "more than one warning at load");
  const bool refused = !prompts.warnings.empty();
  if (refused) require(isRefusal(prompts.warnings.front()), "a warning that is no refusal");
  require(refused == pluginConfig().ignoredAtStart, "a refusal not remembered, or one unsaid");
  fontSizeSetting().get();
  fontFamilySetting().get();
  tabSelectedSetting().get();
  overrideShortcutsSetting().get();
  checkPlacements();

  saveConfiguration();
  require(prompts.questions.size() == (refused ? 1u : 0u), "the question before overwriting");
  const std::string written = files.textOf(filePath);
  const nlohmann::json reread = nlohmann::json::parse(written, nullptr, false);
  require(reread.is_object(), "the written file is not a JSON object");
  // A kept document grows only by the plugin's own members and the indentation of its values,
  // which the nesting limit bounds.
  require(written.size() <= input.size() * (4 * maxConfigurationDepth + 16) + 1024,
          "the written file is out of proportion");

  // The next start takes it without a word and the next shutdown writes the same bytes.
  resetConfiguration();
  prompts.warnings.clear();
  prompts.questions.clear();
  loadConfiguration(folder);
  require(prompts.warnings.empty(), "the plugin's own file is refused");
  saveConfiguration();
  require(prompts.questions.empty(), "a question before overwriting the plugin's own file");
  require(files.textOf(filePath) == written, "the second save writes other bytes");
  resetConfiguration();
}

}  // namespace quorvel::fuzz
