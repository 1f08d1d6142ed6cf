// Do-nothing bodies of the handlers declared in seams.h. Each is filled in by the panel, sync,
// settings or about code, which then deletes it here.
#include "host/win32/seams.h"

namespace quorvel {

// Filled in by the settings and about code.
void showSettingsDialog() {}
void showAboutDialog() {}

}  // namespace quorvel
