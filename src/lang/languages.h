// The reload of the three language instances, with the host's answers behind a small interface
// so the choice of files can be exercised without a host.
#pragma once

#include <string>
#include <string_view>

#include "lang/localizer.h"

namespace quorvel {

// What the reload asks of the host, in the order it asks. Paths are UTF-8.
class LanguageHost {
 public:
  virtual ~LanguageHost() = default;
  virtual std::string pluginHomeFolder() = 0;
  // The host's language file name (narrow text); may be empty.
  virtual std::string nativeLanguageFileName() = 0;
  // Asked only when the language file name has no folder in it.
  virtual std::string programFolder() = 0;
  virtual std::string pluginConfigFolder() = 0;
  // The built-in document with this resource number.
  virtual Localizer builtInLanguage(int resourceId) = 0;
};

struct Languages {
  Localizer plugin;     // the plugin's own texts
  Localizer host;       // the host's command names
  Localizer shortcuts;  // the user's shortcut texts
};

// Keys that came after the first language files: a user's file written before them lacks them,
// and their labels then show the built-in English text rather than nothing.
bool takesEnglishWhenMissing(std::string_view id);

// Rebuilds host, shortcuts and plugin, in this order; each is replaced only once its successor
// is complete.
void reloadLanguages(LanguageHost& host, const KeyNamer& keyNamer, Languages& languages);

}  // namespace quorvel
