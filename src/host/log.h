// Diagnostic lines for the debugger output. Every line the plugin writes goes through
// writeDebugOutput, so the Win32 layer can send it to OutputDebugStringA and tests can record it.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace quorvel {

inline constexpr std::string_view logPrefix = "***** COFFER LOG ***** : ";

using DebugOutputSink = std::function<void(const std::string& text)>;

// Replaces the sink; an empty sink restores the default (standard error on the native build,
// OutputDebugStringA once the Win32 layer has installed its own).
void setDebugOutputSink(DebugOutputSink sink);

// Writes text as it stands: no prefix, no line end added.
void writeDebugOutput(const std::string& text);

template <typename... Args>
void debugLog(fmt::format_string<Args...> format, Args&&... args) {
  std::string line(logPrefix);
  line += fmt::format(format, std::forward<Args>(args)...);
  line += '\n';
  writeDebugOutput(line);
}

}  // namespace quorvel
