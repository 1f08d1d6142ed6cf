#include "settings/win32/startup.h"

#include <windows.h>

#include <optional>
#include <string>

#include "host/log.h"
#include "host/platform.h"
#include "host/win32/host_context.h"
#include "host/win32/text.h"
#include "settings/config.h"
#include "settings/win32/prompts.h"
#include "storage/storage.h"

namespace quorvel {
namespace {

MessageBoxPrompts hostPrompts;

// The folder exists afterwards, or the configuration is neither read nor written.
bool ensureFolder(const std::wstring& folder) {
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return true;
  if (CreateDirectoryW(folder.c_str(), nullptr)) return true;
  debugLog("Cannot create the configuration folder [{}], error {}", toUtf8(folder), GetLastError());
  return false;
}

}  // namespace

void loadPluginConfiguration() {
  setUserPrompts(&hostPrompts);
  // The shutdown save ends with the tree, so both files leave the session together.
  setFinalTreeSave([] { saveTree(); });
  resetConfiguration();
  // Without a folder the configuration is neither read nor written: a relative path would put
  // it into the editor's working folder.
  const std::optional<std::wstring> folder = hostFolder(npp::NPPM_GETPLUGINSCONFIGDIR);
  if (!folder || !ensureFolder(*folder)) return;
  loadConfiguration(toUtf8(*folder));
}

void savePluginConfiguration() { saveConfiguration(); }

}  // namespace quorvel
