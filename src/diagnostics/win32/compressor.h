// The system's MSZIP compressor for the report, taken from "Cabinet.dll" at run time so that the
// plugin still loads (and reports uncompressed) where the Compression API is missing.
#pragma once

#include <windows.h>

#include <string>

#include "diagnostics/report.h"

namespace quorvel {

inline constexpr DWORD compressAlgorithmMszip = 2;

// The three entry points of the Compression API that the report uses. A handle is opaque.
struct CompressionApi {
  using CreateCompressorFn = BOOL(WINAPI*)(DWORD algorithm, void* allocationRoutines,
                                           void** handle);
  using CompressFn = BOOL(WINAPI*)(void* handle, const void* data, SIZE_T dataSize, void* buffer,
                                   SIZE_T bufferSize, SIZE_T* compressedSize);
  using CloseCompressorFn = BOOL(WINAPI*)(void* handle);

  CreateCompressorFn createCompressor = nullptr;
  CompressFn compress = nullptr;
  CloseCompressorFn closeCompressor = nullptr;

  bool complete() const {
    return createCompressor != nullptr && compress != nullptr && closeCompressor != nullptr;
  }
};

// Compresses with the given entry points, which must all be present. Throws CompressionError
// with "Failed to create compressor" or "Compression failed"; the compressor is closed on
// every path.
std::string compressWith(const CompressionApi& api, const std::string& bytes);

// Loads library, looks the three entry points up and compresses. A library that does not load
// or lacks one of them gives the bytes back unchanged. The library is freed on every path.
std::string compressReport(const std::string& bytes, const wchar_t* library = L"Cabinet.dll");

// The compressor that the send actions use.
class CabinetCompressor final : public ReportCompressor {
 public:
  std::string compress(const std::string& bytes) override { return compressReport(bytes); }
};

// Compresses with fixed entry points instead of the library's, for tests.
class InjectedCompressor final : public ReportCompressor {
 public:
  explicit InjectedCompressor(const CompressionApi& api) : api_(api) {}
  std::string compress(const std::string& bytes) override { return compressWith(api_, bytes); }

 private:
  CompressionApi api_;
};

}  // namespace quorvel
