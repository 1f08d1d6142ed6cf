// Decoding helpers for the report tests: they read a link back the way its receiver would.
#pragma once

#include <windows.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::reporttest {

// Whether this system's Cabinet.dll has the Compression API (Wine's has not).
inline bool systemHasCompressionApi() {
  HMODULE cabinet = LoadLibraryW(L"Cabinet.dll");
  const bool hasApi = cabinet != nullptr &&
                      GetProcAddress(cabinet, "CreateCompressor") != nullptr &&
                      GetProcAddress(cabinet, "Compress") != nullptr &&
                      GetProcAddress(cabinet, "CloseCompressor") != nullptr;
  if (cabinet != nullptr) FreeLibrary(cabinet);
  return hasApi;
}

inline bool isUnreservedLinkCharacter(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
         c == L'-' || c == L'.' || c == L'_' || c == L'~';
}

inline int hexValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;  // lower-case digits are not what the encoder writes
}

// The bytes behind a percent-encoded value; nothing when it holds a character that the encoder
// never leaves as it is, or a broken escape.
inline std::optional<std::string> percentDecode(std::wstring_view value) {
  std::string bytes;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const wchar_t c = value[i];
    if (isUnreservedLinkCharacter(c)) {
      bytes += static_cast<char>(c);
      continue;
    }
    if (c != L'%' || i + 2 >= value.size()) return std::nullopt;
    const int high = hexValue(value[i + 1]);
    const int low = hexValue(value[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return bytes;
}

inline std::optional<std::string> base64Decode(std::string_view text) {
  constexpr std::string_view alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  if (text.size() % 4 != 0) return std::nullopt;
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    unsigned group = 0;
    int padding = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      const char c = text[i + j];
      unsigned sextet = 0;
      if (c == '=' && i + 4 == text.size() && j >= 2) {
        ++padding;
      } else if (padding > 0) {
        return std::nullopt;
      } else {
        const auto position = alphabet.find(c);
        if (position == std::string_view::npos) return std::nullopt;
        sextet = static_cast<unsigned>(position);
      }
      group = (group << 6) | sextet;
    }
    bytes += static_cast<char>((group >> 16) & 0xFF);
    if (padding < 2) bytes += static_cast<char>((group >> 8) & 0xFF);
    if (padding < 1) bytes += static_cast<char>(group & 0xFF);
  }
  return bytes;
}

// Every name and path of a stored folder document (and of its documents' entries, backup
// paths included) is the placeholder of that node's order; writes the first offence to why.
inline bool onlyPlaceholders(const nlohmann::json& folder, std::string& why) {
  auto placeholderOf = [](const nlohmann::json& node) {
    return "xxx " + std::to_string(node.at("order").get<long long>());
  };
  auto check = [&](const nlohmann::json& node, const char* key) {
    if (!node.contains(key) || node.at(key) != placeholderOf(node)) {
      why = std::string(key) + " of " + node.dump();
      return false;
    }
    return true;
  };
  if (!check(folder, "name") || !check(folder, "path")) return false;
  for (const auto& file : folder.at("fileList")) {
    if (!check(file, "name") || !check(file, "path") || !check(file, "backupFilePath")) {
      return false;
    }
  }
  for (const auto& sub : folder.at("folderList")) {
    if (!onlyPlaceholders(sub, why)) return false;
  }
  return true;
}

}  // namespace quorvel::reporttest
