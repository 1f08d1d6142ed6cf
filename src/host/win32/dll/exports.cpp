#include <windows.h>
extern "C" __declspec(dllexport) const wchar_t* getName() { return L"Quorvel"; }
BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
