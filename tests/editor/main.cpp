// The real-editor test program. Without the editor folder there is nothing to test: the run
// says so and ends with the code CTest counts as skipped.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "editor_files.h"

int main(int argc, char** argv) {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  testing::InitGoogleTest(&argc, argv);
  const std::wstring folder = quorvel::editor::editorFolder();
  // Listing the cases (CTest does it before every run) needs no editor.
  if (!::testing::GTEST_FLAG(list_tests) &&
      GetFileAttributesW((folder + L"\\notepad++.exe").c_str()) == INVALID_FILE_ATTRIBUTES) {
    std::printf("Skipped: no Notepad++ at %s (set QUORVEL_EDITOR_DIR to its folder)\n",
                quorvel::editor::utf8(folder).c_str());
    return QUORVEL_EDITOR_SKIPPED;
  }
  return RUN_ALL_TESTS();
}
