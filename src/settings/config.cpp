#include "settings/config.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <optional>

#include "diagnostics/placement.h"
#include "host/log.h"
#include "host/platform.h"
#include "host/save_notice.h"

namespace quorvel {
namespace {

using nlohmann::json;

constexpr std::int64_t intMin = std::numeric_limits<int>::min();
constexpr std::int64_t intMax = std::numeric_limits<int>::max();

// A JSON number as a 32-bit integer: fractions cut toward zero, values beyond the range held at
// its ends (a plain cast of a huge value would be undefined or wrap to something small).
int numberToInt(const json& number) {
  if (number.is_number_unsigned()) {
    const std::uint64_t value = number.get<std::uint64_t>();
    return value > static_cast<std::uint64_t>(intMax) ? static_cast<int>(intMax) : static_cast<int>(value);
  }
  if (number.is_number_integer()) {
    const std::int64_t value = number.get<std::int64_t>();
    return static_cast<int>(value < intMin ? intMin : value > intMax ? intMax : value);
  }
  const double value = std::trunc(number.get<double>());
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(intMin)) return static_cast<int>(intMin);
  if (value >= static_cast<double>(intMax)) return static_cast<int>(intMax);
  return static_cast<int>(value);
}

// The deepest nesting of arrays and objects in a JSON text (comments allowed), found without
// recursion. Stops counting once past limit.
int nestingDepth(std::string_view text, int limit) {
  int depth = 0;
  int deepest = 0;
  for (std::size_t i = 0; i < text.size() && deepest <= limit; ++i) {
    const char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\') ++i;
      }
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      i = text.find('\n', i);
      if (i == std::string_view::npos) break;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      i = text.find("*/", i + 2);
      if (i == std::string_view::npos) break;
      ++i;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

PluginConfig theConfig;
ConfigSetting<int> fontSize("fontSize", 10, &theConfig.document);
ConfigSetting<std::string> fontFamily("fontFamily", "Segoe UI", &theConfig.document);
ConfigSetting<bool> tabSelected("QuorvelTabSelected", false, &theConfig.document);
ConfigSetting<bool> overrideShortcuts("overrideShortcuts", false, &theConfig.document);
ConfigSetting<bool> rememberFolders("rememberFolders", true, &theConfig.document);
// The dialogs' remembered places are members of the same document.
[[maybe_unused]] const bool placementsKept = (keepDialogPlacementsIn(theConfig.document), true);
FinalTreeSave finalTreeSave;
SaveFailureNotice saveNotice;

// The message that refuses the parsed file, or nothing when the file is ours.
const char* refusal(const json& file) {
  if (file.is_discarded()) return configTexts::notJson;
  if (!file.is_object()) return configTexts::notOurs;
  const auto owner = file.find("*ConfigurationFor*");
  if (owner == file.end() || !owner->is_string() || owner->get_ref<const std::string&>() != "Quorvel") {
    return configTexts::notOurs;
  }
  const auto compatible = file.find("*ConfigurationCompatibleVersion*");
  if (compatible != file.end() && (!compatible->is_number() || numberToInt(*compatible) > 1)) {
    return configTexts::newerVersion;
  }
  return nullptr;
}

// The members the load applies itself before the merge. A member of the wrong type is left to
// the merge and then reads as its default: one bad value must not cost the user the rest.
void applyKnownMembers(const json& file) {
  const auto override = file.find("overrideShortcuts");
  if (override != file.end() && override->is_boolean()) shortcutOverride = override->get<bool>();
  const auto size = file.find("fontSize");
  if (size != file.end()) {
    int value = 0;
    if (readMember(*size, value)) fontSize.set(value);
  }
}

std::int64_t stampOf(const std::string& path) {
  return fileSystem().lastWriteTime(path).value_or(unreadableStamp);
}

}  // namespace

bool shortcutOverride = false;

PluginConfig& pluginConfig() { return theConfig; }
ConfigSetting<int>& fontSizeSetting() { return fontSize; }
ConfigSetting<std::string>& fontFamilySetting() { return fontFamily; }
ConfigSetting<bool>& tabSelectedSetting() { return tabSelected; }
ConfigSetting<bool>& overrideShortcutsSetting() { return overrideShortcuts; }
ConfigSetting<bool>& rememberFoldersSetting() { return rememberFolders; }

bool readMember(const json& member, int& value) {
  if (member.is_number()) {
    value = numberToInt(member);
    return true;
  }
  if (member.is_boolean()) {
    value = member.get<bool>() ? 1 : 0;
    return true;
  }
  return false;
}

bool readMember(const json& member, bool& value) {
  if (!member.is_boolean()) return false;
  value = member.get<bool>();
  return true;
}

bool readMember(const json& member, std::string& value) {
  if (!member.is_string()) return false;
  value = member.get<std::string>();
  return true;
}

void setFinalTreeSave(FinalTreeSave save) { finalTreeSave = std::move(save); }

void resetConfiguration() {
  theConfig = PluginConfig{};
  fontSize.reset();
  fontFamily.reset();
  tabSelected.reset();
  overrideShortcuts.reset();
  rememberFolders.reset();
  shortcutOverride = false;
}

void loadConfiguration(const std::string& folder) {
  PluginConfig& config = theConfig;
  config.filePath = folder + "\\Quorvel.json";
  saveNotice.reset();
  removeLeftoverTemporary(config.filePath);
  const std::optional<std::string> bytes = fileSystem().readFile(config.filePath);
  if (!bytes && fileSystem().pathState(config.filePath) == PathState::missing) return;
  config.existedAtStart = true;
  config.startStamp = stampOf(config.filePath);
  if (!bytes) {
    // There but unusable (locked, no permission): overwriting it at shutdown must be asked.
    userPrompts().warning(configTexts::title, configTexts::unreadable);
    config.ignoredAtStart = true;
    return;
  }

  // The merge below and the save's writing walk the document recursively: a hand-made file
  // nested thousands of levels deep would exhaust the stack at every start. Such a file is no
  // settings file and is refused before anything recursive sees it.
  const json file = nestingDepth(*bytes, maxConfigurationDepth) > maxConfigurationDepth
                        ? json(json::value_t::discarded)
                        : json::parse(*bytes, nullptr, false, true);
  if (const char* message = refusal(file)) {
    userPrompts().warning(configTexts::title, message);
    config.ignoredAtStart = true;
    return;
  }
  applyKnownMembers(file);
  config.document.merge_patch(file);
}

void saveConfiguration() {
  PluginConfig& config = theConfig;
  if (config.filePath.empty()) return;
  if (config.existedAtStart) {
    if (config.ignoredAtStart) {
      if (!userPrompts().askYesNo(configTexts::title, configTexts::saveOverIgnored, true)) return;
    } else if (stampOf(config.filePath) != config.startStamp) {
      if (!userPrompts().askYesNo(configTexts::title, configTexts::saveOverEdited, false)) return;
    }
  }

  json& document = config.document;
  if (!document.is_object()) document = json::object();
  document["*ConfigurationFor*"] = "Quorvel";
  document["*ConfigurationVersion*"] = 1;
  document["*ConfigurationCompatibleVersion*"] = 1;
  document["overrideShortcuts"] = shortcutOverride;
  document["fontSize"] = fontSize.get();

  std::string error;
  if (!fileSystem().replaceFile(config.filePath, configurationText(document), error)) {
    debugLog("Failed to save configuration file [{}]: {}", config.filePath, error);
    saveNotice.failed(saveTexts::title, saveTexts::settingsNotSaved(config.filePath, error));
    return;
  }
  if (finalTreeSave) finalTreeSave();
}

std::string configurationText(const json& document) {
  // Replace rather than throw on a string that is not UTF-8: the settings must still be saved.
  return document.dump(4, ' ', false, json::error_handler_t::replace);
}

}  // namespace quorvel
