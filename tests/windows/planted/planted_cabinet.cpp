// A DLL with the Compression API's entry points that "compresses" everything into a marker. It
// lies beside the test program, where a planted DLL would lie beside the editor: the report
// must never take its compressor from there.
#include <windows.h>

#include <cstring>

namespace {
const char marker[] = "planted";
int handle = 0;
}  // namespace

extern "C" __declspec(dllexport) BOOL WINAPI CreateCompressor(DWORD, void*, void** out) {
  *out = &handle;
  return TRUE;
}

extern "C" __declspec(dllexport) BOOL WINAPI Compress(void*, const void*, SIZE_T, void* buffer,
                                                      SIZE_T bufferSize, SIZE_T* written) {
  *written = sizeof marker - 1;
  if (buffer == nullptr || bufferSize < sizeof marker - 1) return FALSE;
  std::memcpy(buffer, marker, sizeof marker - 1);
  return TRUE;
}

extern "C" __declspec(dllexport) BOOL WINAPI CloseCompressor(void*) { return TRUE; }

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
