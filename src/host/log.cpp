/*
 * Passes debug text to a replaceable sink, or to standard error while none is set.
 */
#include "host/log.h"

#include <cstdio>

namespace quorvel {
namespace {

// Constructed at first use, whatever the initialisation order.
DebugOutputSink& currentSink() {
  static DebugOutputSink sink;
  return sink;
}

}  // namespace

void setDebugOutputSink(DebugOutputSink sink) { currentSink() = std::move(sink); }

void writeDebugOutput(const std::string& text) {
  if (currentSink()) {
    currentSink()(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace quorvel
