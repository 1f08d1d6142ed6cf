// A module with no version information, for the version text's empty answer.
#include <windows.h>

extern "C" __declspec(dllexport) int quorvelUnversionedProbe() { return 1; }

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
