/*
 * Compresses bytes with functions looked up in a library at run time. compressReport loads the
 * library and gathers the entry points; compressWith then creates a compressor, asks for the
 * output size and compresses. Two small owner classes release the library and the compressor when
 * their scope ends, also after an exception.
 */
#include "diagnostics/win32/compressor.h"

#include <utility>

namespace quorvel {
namespace {

class LoadedLibrary {
 public:
  // From the system folder only: the default search would take a planted copy of the DLL from
  // the editor's folder or the current one first.
  explicit LoadedLibrary(const wchar_t* name)
      : module_(LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {}
  ~LoadedLibrary() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  // A second owner of the same module would free it twice.
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  explicit operator bool() const { return module_ != nullptr; }

  template <typename Function>
  Function find(const char* name) const {
    // A missing name gives null here, which compressReport catches through complete() before it
    // calls anything.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }

 private:
  HMODULE module_;
};

class CompressorHandle {
 public:
  CompressorHandle(CompressionApi::CloseCompressorFn close, void* handle)
      : close_(close), handle_(handle) {}
  ~CompressorHandle() { close_(handle_); }
  CompressorHandle(const CompressorHandle&) = delete;
  CompressorHandle& operator=(const CompressorHandle&) = delete;

  void* get() const { return handle_; }

 private:
  CompressionApi::CloseCompressorFn close_;
  void* handle_;
};

}  // namespace

std::string compressWith(const CompressionApi& api, const std::string& bytes) {
  void* raw = nullptr;
  if (!api.createCompressor(compressAlgorithmMszip, nullptr, &raw)) {
    throw CompressionError(compressorCreationFailedMessage);
  }
  // Takes ownership only after creation has succeeded, so the destructor never closes the handle
  // of a failed creation.
  const CompressorHandle compressor(api.closeCompressor, raw);

  // The first call only tells how large the output will be; its own result says nothing more.
  SIZE_T needed = 0;
  api.compress(compressor.get(), bytes.data(), bytes.size(), nullptr, 0, &needed);
  std::string buffer(needed, '\0');
  SIZE_T written = 0;
  if (!api.compress(compressor.get(), bytes.data(), bytes.size(), buffer.data(), buffer.size(),
                    &written)) {
    throw CompressionError(compressionFailedMessage);
  }
  // The size asked for may exceed what was written; the surplus zero bytes are cut off.
  buffer.resize(written);
  return buffer;
}

std::string compressReport(const std::string& bytes, const wchar_t* library) {
  // Outlives the call to compressWith, so the compressor is closed while the library's code is
  // still loaded.
  const LoadedLibrary cabinet(library);
  if (!cabinet) return bytes;
  CompressionApi api;
  api.createCompressor = cabinet.find<CompressionApi::CreateCompressorFn>("CreateCompressor");
  api.compress = cabinet.find<CompressionApi::CompressFn>("Compress");
  api.closeCompressor = cabinet.find<CompressionApi::CloseCompressorFn>("CloseCompressor");
  if (!api.complete()) return bytes;
  return compressWith(api, bytes);
}

}  // namespace quorvel
