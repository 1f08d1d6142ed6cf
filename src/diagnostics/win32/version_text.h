// The file version of a loaded module as the report and the about dialog show it.
#pragma once

#include <windows.h>

#include <string>

namespace quorvel {

// "major.minor.patch.build" from the module file's fixed version information; empty when the
// path, the version block or its root entry cannot be had.
std::wstring moduleVersionText(HMODULE module);

}  // namespace quorvel
