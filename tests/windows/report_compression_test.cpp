// The system compressor behind the report and the module version text, with the Compression API
// replaced by fakes where the real one is absent (Wine).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "diagnostics/report.h"
#include "diagnostics/win32/compressor.h"
#include "diagnostics/win32/version_text.h"
#include "host.h"
#include "report_test_support.h"

namespace quorvel {
namespace {

// Records every call; the size query fails and reports the needed size, as the real API does.
struct RecordingApi {
  struct Call {
    bool sizeQuery;
    SIZE_T bufferSize;
    bool bufferZeroed;
  };
  static inline bool createSucceeds = true;
  static inline bool compressSucceeds = true;
  static inline DWORD algorithm = 0;
  static inline void* routines = reinterpret_cast<void*>(1);
  static inline std::vector<Call> calls;
  static inline int created = 0;
  static inline int closed = 0;
  static inline void* closedHandle = nullptr;
  static inline int handle = 0;
  // The output is shorter than the size the query asked for, as MSZIP's estimate often is.
  static inline std::string output = "compressed!";
  static constexpr SIZE_T queriedSize = 64;

  static void reset(bool create, bool compress) {
    createSucceeds = create;
    compressSucceeds = compress;
    algorithm = 0;
    routines = reinterpret_cast<void*>(1);
    calls.clear();
    created = closed = 0;
    closedHandle = nullptr;
  }
  static BOOL WINAPI createCompressor(DWORD a, void* r, void** out) {
    algorithm = a;
    routines = r;
    if (!createSucceeds) return FALSE;
    ++created;
    *out = &handle;
    return TRUE;
  }
  static BOOL WINAPI compress(void*, const void*, SIZE_T, void* buffer, SIZE_T size,
                              SIZE_T* written) {
    Call call{buffer == nullptr, size, true};
    if (buffer != nullptr) {
      for (SIZE_T i = 0; i < size; ++i) call.bufferZeroed &= static_cast<char*>(buffer)[i] == 0;
    }
    calls.push_back(call);
    if (buffer == nullptr) {
      *written = queriedSize;
      return FALSE;
    }
    if (!compressSucceeds) return FALSE;
    std::memcpy(buffer, output.data(), output.size());
    *written = output.size();
    return TRUE;
  }
  static BOOL WINAPI closeCompressor(void* h) {
    ++closed;
    closedHandle = h;
    return TRUE;
  }
  static CompressionApi api() { return {createCompressor, compress, closeCompressor}; }
};

TEST(ReportCompression, CompressesWithMsZipAfterASizeQueryAndClosesOnEveryPath) {
  struct Case {
    const char* what;
    bool createSucceeds;
    bool compressSucceeds;
    const char* error;  // null: the output comes back
    int compressCalls;
    int closes;
  };
  const Case cases[] = {
      {"success", true, true, nullptr, 2, 1},
      {"CreateCompressor fails", false, true, "Failed to create compressor", 0, 0},
      {"Compress fails", true, false, "Compression failed", 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingApi::reset(c.createSucceeds, c.compressSucceeds);
    InjectedCompressor compressor(RecordingApi::api());
    std::string result;
    std::string error;
    try {
      result = compressor.compress("{\"name\":\"xxx -1\"}");
    } catch (const CompressionError& e) {
      error = e.what();
    }

    EXPECT_EQ(RecordingApi::algorithm, 2u) << "COMPRESS_ALGORITHM_MSZIP";
    EXPECT_EQ(RecordingApi::routines, nullptr) << "default allocation";
    EXPECT_EQ(error, c.error != nullptr ? c.error : "");
    if (c.error == nullptr) {
      EXPECT_EQ(result, RecordingApi::output);
    }
    ASSERT_EQ(static_cast<int>(RecordingApi::calls.size()), c.compressCalls);
    if (c.compressCalls == 2) {
      EXPECT_TRUE(RecordingApi::calls[0].sizeQuery);
      EXPECT_EQ(RecordingApi::calls[0].bufferSize, 0u);
      EXPECT_FALSE(RecordingApi::calls[1].sizeQuery);
      EXPECT_EQ(RecordingApi::calls[1].bufferSize, RecordingApi::queriedSize);
      EXPECT_TRUE(RecordingApi::calls[1].bufferZeroed);
    }
    EXPECT_EQ(RecordingApi::closed, c.closes);
    if (c.closes > 0) {
      EXPECT_EQ(RecordingApi::closedHandle, &RecordingApi::handle);
    }
  }
}

TEST(ReportCompression, AMissingLibraryOrEntryPointLeavesTheBytesAsTheyAre) {
  const std::string json = "{\"fileList\":[],\"name\":\"xxx -1\"}";
  // kernel32 is there but has none of the three functions.
  for (const wchar_t* library : {L"quorvel-no-such-library.dll", L"kernel32.dll"}) {
    EXPECT_EQ(compressReport(json, library), json);
  }

  const bool hasApi = reporttest::systemHasCompressionApi();
  CabinetCompressor system;
  const std::string result = system.compress(json);
  if (hasApi) {
    EXPECT_NE(result, json);
    EXPECT_FALSE(result.empty());
  } else {
    EXPECT_EQ(result, json) << "Wine's Cabinet.dll: the plain JSON goes into the report";
  }
}

std::wstring windowsPath(const char* path) {
  std::wstring wide(path, path + std::strlen(path));
  if (!wide.empty() && wide[0] == L'/') wide = L"Z:" + wide;  // the build tree, seen from Wine
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  return wide;
}

class LoadedModule {
 public:
  explicit LoadedModule(const std::wstring& path) : module_(LoadLibraryW(path.c_str())) {}
  ~LoadedModule() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  HMODULE get() const { return module_; }

 private:
  HMODULE module_;
};

// A DLL of the compressor's name in the program's own folder (as a planted one would lie in the
// editor's) is not loaded: the report compresses with the system's library only.
TEST(ReportCompression, TakesNoDllFromTheProgramsFolder) {
  const std::wstring planted = windowsPath(QUORVEL_TEST_PLANTED_DLL);
  const std::wstring name = planted.substr(planted.find_last_of(L'\\') + 1);
  wchar_t program[MAX_PATH];
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  const std::wstring programFolder(program, std::wcsrchr(program, L'\\'));
  ASSERT_EQ(programFolder, planted.substr(0, planted.find_last_of(L'\\')))
      << "the planted DLL must lie beside the program";
  ASSERT_NE(LoadLibraryW(name.c_str()), nullptr) << "the default search finds it";
  FreeLibrary(GetModuleHandleW(name.c_str()));

  EXPECT_EQ(compressReport("{\"a\":1}", name.c_str()), "{\"a\":1}");
}

TEST(ModuleVersionText, IsTheFileVersionOfTheModuleOrEmpty) {
  // Quorvel.dll as the build copied it beside this program.
  const LoadedModule plugin(standin::defaultPluginPath());
  ASSERT_NE(plugin.get(), nullptr);
  EXPECT_EQ(moduleVersionText(plugin.get()), L"1.0.0.0");

  // The test program carries the plugin's resources, version block included.
  EXPECT_EQ(moduleVersionText(GetModuleHandleW(nullptr)), L"1.0.0.0");

  const LoadedModule unversioned(windowsPath(QUORVEL_TEST_UNVERSIONED_DLL));
  ASSERT_NE(unversioned.get(), nullptr) << QUORVEL_TEST_UNVERSIONED_DLL;
  EXPECT_EQ(moduleVersionText(unversioned.get()), L"");

  // No module at all: the path cannot be had.
  EXPECT_EQ(moduleVersionText(reinterpret_cast<HMODULE>(static_cast<INT_PTR>(0x10))), L"");
}

}  // namespace
}  // namespace quorvel
