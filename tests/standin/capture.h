// What the plugin writes: its debugger output (OutputDebugStringA) and the C runtime's standard
// output and error, which the DLL shares with the test program (both use msvcrt).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::standin {

// Records every OutputDebugStringA call of the process, one entry per call with its exact
// bytes. One capture at a time.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> outputs() const;
  std::string text() const;  // every output, concatenated
  bool contains(std::string_view output) const;  // an output equal to this
  std::size_t count(std::string_view output) const;
  void clear();

  // The bytes of a debugLog line: the prefix, the message and a line feed.
  static std::string logLine(std::string_view message);
};

// Points the C runtime's descriptors 1 and 2 at files until stop() or destruction.
class StreamCapture {
 public:
  StreamCapture();
  ~StreamCapture();
  StreamCapture(const StreamCapture&) = delete;
  StreamCapture& operator=(const StreamCapture&) = delete;

  std::string standardOutput();  // everything written to descriptor 1 so far
  std::string standardError();
  // Restores the descriptors; what was captured stays readable.
  void stop();
  // Writes what was captured to the restored descriptors (used when a test failed).
  void replay();

 private:
  struct Stream {
    int original = -1;
    int file = -1;
    std::wstring path;
    std::string kept;
  };
  void begin(Stream& stream, int descriptor, const wchar_t* tag);
  std::string read(Stream& stream);
  void end(Stream& stream, int descriptor);
  Stream out_;
  Stream err_;
  bool active_ = false;
};

}  // namespace quorvel::standin
