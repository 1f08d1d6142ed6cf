/*
 * Collects what the process writes, in two independent ways. Debug output reaches a vectored
 * exception handler, which appends each string to one process-wide list that LogCapture queries.
 * StreamCapture points descriptors 1 and 2 at temporary files, and stopping it moves their
 * contents into memory before the descriptors are restored.
 */
#include "capture.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>

#include "host/log.h"

namespace quorvel::standin {
namespace {

// OutputDebugStringA raises DBG_PRINTEXCEPTION_C with the text's length (terminator included)
// and address; a first vectored handler sees it in every module of the process, the plugin DLL
// included, whether or not a debugger is attached. Wine 8 raises it too, also for
// OutputDebugStringW after converting the text.
constexpr DWORD debugPrintException = 0x40010006;

// The handler runs on whichever thread raises the exception, so the mutex guards outputs. A
// non-null handler marks a live LogCapture.
struct LogState {
  std::mutex mutex;
  std::vector<std::string> outputs;
  PVOID handler = nullptr;
};

LogState& logState() {
  static LogState state;
  return state;
}

LONG CALLBACK onException(EXCEPTION_POINTERS* pointers) {
  const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
  if (record->ExceptionCode == debugPrintException && record->NumberParameters >= 2) {
    const char* text = reinterpret_cast<const char*>(record->ExceptionInformation[1]);
    std::size_t length = static_cast<std::size_t>(record->ExceptionInformation[0]);
    if (text != nullptr) {
      // The reported length counts the terminator: "ab" arrives with 3, and strnlen stops at 2. A
      // length of 0 falls back to the terminator alone.
      std::size_t size = length > 0 ? strnlen(text, length) : std::strlen(text);
      std::lock_guard<std::mutex> lock(logState().mutex);
      logState().outputs.emplace_back(text, size);
    }
  }
  return EXCEPTION_CONTINUE_SEARCH;  // OutputDebugStringA's own frame ends it as usual
}

}  // namespace

LogCapture::LogCapture() {
  LogState& state = logState();
  if (state.handler != nullptr) throw std::logic_error("one LogCapture at a time");
  // Clearing before registration means each capture starts empty; the destructor leaves the list
  // as it is.
  state.outputs.clear();
  state.handler = AddVectoredExceptionHandler(1, onException);
}

LogCapture::~LogCapture() {
  LogState& state = logState();
  RemoveVectoredExceptionHandler(state.handler);
  state.handler = nullptr;
}

std::vector<std::string> LogCapture::outputs() const {
  std::lock_guard<std::mutex> lock(logState().mutex);
  return logState().outputs;
}

std::string LogCapture::text() const {
  std::string all;
  for (const std::string& output : outputs()) all += output;
  return all;
}

bool LogCapture::contains(std::string_view output) const { return count(output) > 0; }

// Compares whole outputs, not substrings, so a logged message matches only with its prefix and
// line feed, as logLine builds it.
std::size_t LogCapture::count(std::string_view output) const {
  std::vector<std::string> all = outputs();
  return static_cast<std::size_t>(std::count(all.begin(), all.end(), output));
}

void LogCapture::clear() {
  std::lock_guard<std::mutex> lock(logState().mutex);
  logState().outputs.clear();
}

std::string LogCapture::logLine(std::string_view message) {
  std::string line(logPrefix);
  line += message;
  line += '\n';
  return line;
}

StreamCapture::StreamCapture() {
  begin(out_, 1, L"out");
  begin(err_, 2, L"err");
  active_ = true;
}

StreamCapture::~StreamCapture() { stop(); }

void StreamCapture::begin(Stream& stream, int descriptor, const wchar_t* tag) {
  wchar_t folder[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, folder);
  stream.path = std::wstring(folder) + L"quorvel-standin-" +
                std::to_wstring(GetCurrentProcessId()) + L"-" + tag + L".txt";
  // Text buffered earlier must still go to the original target, so it is flushed before the
  // descriptor is switched.
  std::fflush(descriptor == 1 ? stdout : stderr);
  stream.original = _dup(descriptor);
  stream.file = _wopen(stream.path.c_str(), _O_CREAT | _O_TRUNC | _O_RDWR | _O_BINARY,
                       _S_IREAD | _S_IWRITE);
  if (stream.original < 0 || stream.file < 0) throw std::runtime_error("cannot capture a stream");
  _dup2(stream.file, descriptor);
}

// While active, reads the file from its start through a separate stream, so repeated calls return
// everything so far and consume nothing. After the stop it returns the kept copy.
std::string StreamCapture::read(Stream& stream) {
  if (!active_) return stream.kept;
  std::fflush(stdout);
  std::fflush(stderr);
  std::ifstream in(std::filesystem::path(stream.path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void StreamCapture::end(Stream& stream, int descriptor) {
  // Flushed while the descriptor still points at the file; later, leftover text would land in the
  // original stream.
  std::fflush(descriptor == 1 ? stdout : stderr);
  _dup2(stream.original, descriptor);
  _close(stream.original);
  _close(stream.file);
  stream.original = stream.file = -1;
}

std::string StreamCapture::standardOutput() { return read(out_); }
std::string StreamCapture::standardError() { return read(err_); }

void StreamCapture::stop() {
  if (!active_) return;
  // Both reads come first, since read needs the files and active_ still set. Deletion waits until
  // end has closed the descriptors.
  out_.kept = read(out_);
  err_.kept = read(err_);
  end(out_, 1);
  end(err_, 2);
  active_ = false;
  DeleteFileW(out_.path.c_str());
  DeleteFileW(err_.path.c_str());
}

void StreamCapture::replay() {
  // Restores the descriptors first, so the writes reach the original targets. All standard output
  // precedes all standard error, whatever order they were written in.
  stop();
  if (!out_.kept.empty()) _write(1, out_.kept.data(), static_cast<unsigned>(out_.kept.size()));
  if (!err_.kept.empty()) _write(2, err_.kept.data(), static_cast<unsigned>(err_.kept.size()));
}

}  // namespace quorvel::standin
