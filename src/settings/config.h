// The plugin's settings: one JSON document read from "Quorvel.json" at load and written back at
// shutdown, with typed views onto its members.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>

namespace quorvel {

// startStamp when the file's last-write time could not be read.
inline constexpr std::int64_t unreadableStamp = std::numeric_limits<std::int64_t>::min();

struct PluginConfig {
  nlohmann::json document;  // null until anything is stored in it
  std::string filePath;     // UTF-8; empty when the configuration folder was not usable
  bool existedAtStart = false;
  bool ignoredAtStart = false;
  std::int64_t startStamp = unreadableStamp;
};

PluginConfig& pluginConfig();

// Arrays and objects nested deeper than this make a file that is not valid JSON to the plugin.
inline constexpr int maxConfigurationDepth = 64;

// Conversions of a document member to a setting's type; false leaves the setting's value alone.
bool readMember(const nlohmann::json& member, int& value);
bool readMember(const nlohmann::json& member, bool& value);
bool readMember(const nlohmann::json& member, std::string& value);

// A typed view onto one member of a document. The member is read on the first get, so a
// setting never read keeps whatever the file had.
template <typename T>
class ConfigSetting {
 public:
  ConfigSetting(std::string key, T defaultValue, nlohmann::json* document)
      : key_(std::move(key)), default_(defaultValue), value_(std::move(defaultValue)),
        document_(document) {}

  const T& get() {
    if (!loaded_ && document_ != nullptr && !key_.empty()) {
      if (document_->is_object()) {
        const auto member = document_->find(key_);
        if (member != document_->end()) readMember(*member, value_);
      }
      loaded_ = true;
    }
    return value_;
  }

  void set(T value) {
    value_ = std::move(value);
    loaded_ = true;
    if (document_ != nullptr && !key_.empty()) {
      if (document_->is_null()) *document_ = nlohmann::json::object();
      (*document_)[key_] = value_;
    }
  }

  // Back to the default, not yet read.
  void reset() {
    value_ = default_;
    loaded_ = false;
  }

  const std::string& key() const { return key_; }

 private:
  std::string key_;
  T default_;
  T value_;
  nlohmann::json* document_;
  bool loaded_ = false;
};

ConfigSetting<int>& fontSizeSetting();           // "fontSize", 10
ConfigSetting<std::string>& fontFamilySetting(); // "fontFamily", "Segoe UI" (UTF-8)
ConfigSetting<bool>& tabSelectedSetting();       // "QuorvelTabSelected", false
ConfigSetting<bool>& overrideShortcutsSetting(); // "overrideShortcuts", false
// Whether a document closed inside a folder goes back to that folder when it is opened again.
ConfigSetting<bool>& rememberFoldersSetting();   // "rememberFolders", true

// The tab-navigation override in force; loaded from and saved to "overrideShortcuts".
extern bool shortcutOverride;

// The user-visible texts of the load and the save, each written once.
namespace configTexts {
inline constexpr const char* title = "Quorvel";
inline constexpr const char* notJson =
    "A configuration file was found, but it does not contain valid JSON and will be ignored.";
inline constexpr const char* notOurs =
    "A configuration file was found, but it does not appear to be for this plugin and will be "
    "ignored.";
inline constexpr const char* newerVersion =
    "A configuration file was found, but it is for a newer version of this plugin and will be "
    "ignored.";
inline constexpr const char* unreadable =
    "A configuration file was found, but it could not be read and will be ignored.";
inline constexpr const char* saveOverIgnored =
    "A configuration file found at startup was ignored because this plugin could not use it.\n\n"
    "Do you want to save the current configuration settings? (If Yes, the old file will be "
    "overwritten.)";
inline constexpr const char* saveOverEdited =
    "It looks like the configuration file for this plugin was edited during this session.\n\n"
    "Do you want to save the current configuration settings? (If Yes, the edited file will be "
    "overwritten.)";
}  // namespace configTexts

// Called after the configuration file is written; the Win32 layer points it at the tree save.
using FinalTreeSave = std::function<void()>;
void setFinalTreeSave(FinalTreeSave save);

// Forgets the document, the file facts, the settings' values and the override flag.
void resetConfiguration();

// Reads "Quorvel.json" from folder (which must exist). A refused file, and one that is there but
// cannot be read, is reported through userPrompts().warning and leaves every default in force.
void loadConfiguration(const std::string& folder);

// Writes the document back (atomically), asking first when the file was refused at load or has
// changed since; then runs the final tree save. A failed write is told to the user once.
void saveConfiguration();

// The document as the file holds it: four-space indent, keys sorted, no line end at the end.
std::string configurationText(const nlohmann::json& document);

}  // namespace quorvel
