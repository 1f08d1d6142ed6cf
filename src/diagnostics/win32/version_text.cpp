/*
 * Finds the module's file path, loads that file's version block and formats the four numbers in
 * its root entry, giving an empty string as soon as a step fails.
 */
#include "diagnostics/win32/version_text.h"

#include <cwchar>
#include <vector>

namespace quorvel {

std::wstring moduleVersionText(HMODULE module) {
  wchar_t path[MAX_PATH] = {};
  if (GetModuleFileNameW(module, path, MAX_PATH) == 0) return {};

  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
  if (size == 0) return {};
  std::vector<unsigned char> block(size, 0);
  if (!GetFileVersionInfoW(path, 0, size, block.data())) return {};

  void* value = nullptr;
  UINT length = 0;
  // The root entry is a VS_FIXEDFILEINFO, and the length is checked before the cast. The pointer
  // leads into block, which must outlive its use.
  if (!VerQueryValueW(block.data(), L"\\", &value, &length) || value == nullptr ||
      length < sizeof(VS_FIXEDFILEINFO)) {
    return {};
  }
  const auto* info = static_cast<const VS_FIXEDFILEINFO*>(value);

  wchar_t text[64] = {};
  std::swprintf(text, sizeof text / sizeof text[0], L"%d.%d.%d.%d",
                static_cast<int>(HIWORD(info->dwFileVersionMS)),
                static_cast<int>(LOWORD(info->dwFileVersionMS)),
                static_cast<int>(HIWORD(info->dwFileVersionLS)),
                static_cast<int>(LOWORD(info->dwFileVersionLS)));
  return text;
}

}  // namespace quorvel
