#include "settings/win32/startup.h"

#include <windows.h>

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

// NPPM_GETPLUGINSCONFIGDIR: the length first, then the text.
std::wstring pluginConfigFolder() {
  const LRESULT length = sendToHost(npp::NPPM_GETPLUGINSCONFIGDIR, 0, 0);
  if (length <= 0) return {};
  std::wstring folder(static_cast<std::size_t>(length) + 1, L'\0');
  sendToHost(npp::NPPM_GETPLUGINSCONFIGDIR, static_cast<WPARAM>(length) + 1,
             reinterpret_cast<LPARAM>(folder.data()));
  folder.resize(wcsnlen(folder.c_str(), folder.size()));
  return folder;
}

// The folder exists afterwards, or the configuration is neither read nor written.
bool ensureFolder(const std::wstring& folder) {
  if (folder.empty()) return false;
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
  const std::wstring folder = pluginConfigFolder();
  if (!ensureFolder(folder)) return;
  loadConfiguration(toUtf8(folder));
}

void savePluginConfiguration() { saveConfiguration(); }

}  // namespace quorvel
