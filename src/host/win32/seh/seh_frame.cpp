// The outermost frame of the panel's dialog procedure. It catches every structured exception
// (an access violation above all) that the C++ handlers inside cannot. Kept free of headers and
// of C++ exceptions so that it compiles the same with clang for mingw and with MSVC.
// A pointer-sized integer on every Windows x64 compiler, spelled without a header.
using StructuredFrameResult = long long;
static_assert(sizeof(StructuredFrameResult) == sizeof(void*), "x64 only");

extern "C" int quorvelRunInStructuredFrame(StructuredFrameResult (*body)(void* context),
                                           void* context, StructuredFrameResult* result) {
  __try {
    *result = body(context);
    return 0;
  } __except (1 /* EXCEPTION_EXECUTE_HANDLER */) {
    return 1;
  }
}
