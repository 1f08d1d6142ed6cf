/*
 * Connects the portable language loading to the editor and to Windows. loadLanguages lets
 * reloadLanguages question the host through HostLanguageQueries and fills one shared set of texts,
 * which the look-up functions then read. Built-in documents come from the plugin module's
 * resources, so hostContext.module must be set before the first load. Key names and the conversion
 * to the editor's code page are also answered here.
 */
#include "lang/win32/languages_win.h"

#include <windows.h>

#include <optional>
#include <string>

#include "host/win32/host_context.h"
#include "host/win32/text.h"
#include "lang/language_paths.h"
#include "lang/languages.h"

namespace quorvel {
namespace {

// The accessors hand out references into this object; a reload assigns to its members, so a held
// reference stays valid but shows the new texts.
Languages loaded;

std::string keyNameUtf8(std::uint32_t virtualKey) { return toUtf8(keyName(virtualKey)); }

// The host's answers to the questions of the reload.
class HostLanguageQueries final : public LanguageHost {
 public:
  std::string pluginHomeFolder() override { return folderAnswer(npp::NPPM_GETPLUGINHOMEPATH); }

  // The first call only asks for the length. For "english.xml" that is 11, so the buffer and the
  // second call use 12, and position 11 is set to zero. Returning through c_str cuts the text at
  // its first terminator.
  std::string nativeLanguageFileName() override {
    const LRESULT length = sendToHost(npp::NPPM_GETNATIVELANGFILENAME, 0, 0);
    if (length <= 0) return {};
    std::string name(static_cast<std::size_t>(length) + 1, '\0');
    sendToHost(npp::NPPM_GETNATIVELANGFILENAME, static_cast<WPARAM>(length) + 1,
               reinterpret_cast<LPARAM>(name.data()));
    name[static_cast<std::size_t>(length)] = '\0';
    return name.c_str();
  }

  std::string programFolder() override { return utf8OrEmpty(hostProgramFolder()); }

  std::string pluginConfigFolder() override { return folderAnswer(npp::NPPM_GETPLUGINSCONFIGDIR); }

  Localizer builtInLanguage(int resourceId) override { return localizerFromResource(resourceId); }

 private:
  // Empty when the host names no folder; the reload then leaves out what lives there.
  static std::string folderAnswer(UINT message) { return utf8OrEmpty(hostFolder(message)); }
  static std::string utf8OrEmpty(const std::optional<std::wstring>& folder) {
    return folder ? toUtf8(*folder) : std::string();
  }
};

// The keys whose names would otherwise be those of their numeric-keypad twins.
bool isExtendedNavigationKey(std::uint32_t virtualKey) {
  // The range from VK_PRIOR to VK_DOWN covers Page Up, Page Down, End, Home and the four arrows.
  return (virtualKey >= VK_PRIOR && virtualKey <= VK_DOWN) || virtualKey == VK_INSERT ||
         virtualKey == VK_DELETE;
}

}  // namespace

std::wstring Localizer::wideText(const std::string& id) const { return toWide(text(id)); }

void loadLanguages() {
  HostLanguageQueries host;
  reloadLanguages(host, keyNameUtf8, loaded);
}

const Localizer& pluginLanguage() { return loaded.plugin; }

std::string hostLanguageFileName() { return HostLanguageQueries().nativeLanguageFileName(); }

// The loaded text wins. Only keys listed as later additions fall back to English; any other
// missing key stays empty.
std::string pluginText(const std::string& id) {
  std::string text = loaded.plugin.text(id);
  if (!text.empty() || !takesEnglishWhenMissing(id)) return text;
  // Built at the first fall-back and kept across reloads, since the embedded document does not
  // change.
  static const Localizer english = localizerFromResource(builtInLanguageResource("english.xml"));
  return english.text(id);
}

std::wstring menuText(const std::string& id) { return toWide(pluginText(id)); }

void setDialogText(HWND dialog, const DialogText& text) {
  SetDlgItemTextW(dialog, text.controlId, menuText(text.key).c_str());
}
const Localizer& hostLanguage() { return loaded.host; }
const Localizer& userShortcuts() { return loaded.shortcuts; }

Localizer localizerFromResource(int resourceId) {
  const void* data = nullptr;
  std::size_t size = 0;
  HMODULE module = hostContext.module;
  if (HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(10))) {
    if (HGLOBAL handle = LoadResource(module, resource)) {
      size = SizeofResource(module, resource);
      // The bytes belong to the loaded module and are not freed here. If any step fails, data
      // stays null and fromResource handles the missing document.
      data = LockResource(handle);
    }
  }
  return Localizer::fromResource(resourceId, data, size, keyNameUtf8);
}

// GetKeyNameTextW expects the scan code in bits 16 to 23 and the extended flag in bit 24. With
// scan code 0x53, Delete becomes 0x01530000; without the flag it would get the keypad key's name.
std::wstring keyName(std::uint32_t virtualKey) {
  const UINT scanCode = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
  LONG parameter = static_cast<LONG>(scanCode << 16);
  if (isExtendedNavigationKey(virtualKey)) parameter |= 1L << 24;
  wchar_t name[64] = {};
  const int length = GetKeyNameTextW(parameter, name, 64);
  if (length <= 0) return L"Unknown";
  return std::wstring(name, static_cast<std::size_t>(length));
}

std::string toEditorCodePage(std::wstring_view text) {
  // The link throws Scintilla::Failure without a direct function or on an error status; a
  // warning status lets the conversion go on.
  const auto codePage = static_cast<UINT>(hostContext.link.call(npp::SCI_GETCODEPAGE));
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  // The first call measures and the second converts. The explicit length keeps a terminator out of
  // the count: "é" in UTF-8 gives 2 bytes.
  const int bytes = WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string result(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(codePage, 0, text.data(), length, result.data(), bytes, nullptr, nullptr);
  return result;
}

}  // namespace quorvel
