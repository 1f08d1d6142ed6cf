// The display scale of the test prefix: Wine takes the screen's DPI from LogPixels under
// HKCU\Control Panel\Desktop when a process starts, so a value written here holds for the
// processes started after it (the editor, or a test program run again) and none before.
#pragma once

#include <windows.h>

#include <optional>

namespace quorvel::standin {

// Writes LogPixels while it lives and puts back what was there (or nothing) when it goes.
class LogPixelsWritten {
 public:
  explicit LogPixelsWritten(int dpi) {
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0,
                        KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_, nullptr) != ERROR_SUCCESS) {
      key_ = nullptr;
      return;
    }
    DWORD value = 0;
    DWORD size = sizeof value;
    DWORD type = 0;
    if (RegQueryValueExW(key_, L"LogPixels", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
            ERROR_SUCCESS &&
        type == REG_DWORD) {
      previous_ = value;
    }
    const DWORD wanted = static_cast<DWORD>(dpi);
    written_ = RegSetValueExW(key_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&wanted),
                              sizeof wanted) == ERROR_SUCCESS;
  }
  ~LogPixelsWritten() {
    if (key_ == nullptr) return;
    if (previous_) {
      RegSetValueExW(key_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*previous_),
                     sizeof(DWORD));
    } else {
      RegDeleteValueW(key_, L"LogPixels");
    }
    RegCloseKey(key_);
  }
  LogPixelsWritten(const LogPixelsWritten&) = delete;
  LogPixelsWritten& operator=(const LogPixelsWritten&) = delete;
  bool written() const { return written_; }

 private:
  HKEY key_ = nullptr;
  std::optional<DWORD> previous_;
  bool written_ = false;
};

}  // namespace quorvel::standin
