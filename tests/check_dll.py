#!/usr/bin/env python3
"""Checks the surface of the built plugin DLL: what the editor loads and calls.

Usage: check_dll.py <Quorvel.dll> <expected file version, e.g. 1.0.0.0>

The DLL must be x64, export exactly the six plugin functions under their plain names, import
nothing but Windows system DLLs (the C++ runtime is linked in statically), and carry a version
resource with the expected file version and the product name "Quorvel".
"""
import sys

import pefile

EXPORTS = {"setInfo", "getName", "getFuncsArray", "beNotified", "messageProc", "isUnicode"}

# DLLs that every Windows installation has; anything else would have to ship beside the plugin.
SYSTEM_DLLS = {
    "kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "comdlg32.dll", "uxtheme.dll",
    "shell32.dll", "shlwapi.dll", "version.dll", "msvcrt.dll", "advapi32.dll", "ole32.dll",
    "oleaut32.dll", "dwmapi.dll", "imm32.dll", "cabinet.dll",
}


def version_resource(pe):
    fixed = pe.VS_FIXEDFILEINFO[0]
    numbers = (fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF,
               fixed.FileVersionLS >> 16, fixed.FileVersionLS & 0xFFFF)
    strings = {}
    for info in getattr(pe, "FileInfo", []):
        for entry in info:
            for table in getattr(entry, "StringTable", []):
                for key, value in table.entries.items():
                    strings[key.decode()] = value.decode()
    return ".".join(str(n) for n in numbers), strings


def main():
    path, expected_version = sys.argv[1], sys.argv[2]
    pe = pefile.PE(path)
    problems = []

    if pe.FILE_HEADER.Machine != pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"]:
        problems.append("not an x64 image")

    exported = []
    if hasattr(pe, "DIRECTORY_ENTRY_EXPORT"):
        exported = [(s.name.decode() if s.name else f"#{s.ordinal}")
                    for s in pe.DIRECTORY_ENTRY_EXPORT.symbols]
    if sorted(exported) != sorted(EXPORTS):
        problems.append(f"exports {sorted(exported)}, expected {sorted(EXPORTS)}")

    imported = [entry.dll.decode() for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])]
    foreign = [name for name in imported if name.lower() not in SYSTEM_DLLS]
    if foreign:
        problems.append(f"imports DLLs that are not part of Windows: {foreign}")

    pe.parse_data_directories(
        directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    if not hasattr(pe, "VS_FIXEDFILEINFO"):
        problems.append("no version resource")
    else:
        version, strings = version_resource(pe)
        if version != expected_version:
            problems.append(f"file version {version}, expected {expected_version}")
        if strings.get("ProductName") != "Quorvel":
            problems.append(f"product name {strings.get('ProductName')!r}, expected 'Quorvel'")

    print(f"{path}: exports {', '.join(sorted(exported))}; imports {', '.join(imported)}")
    for problem in problems:
        print(f"FAIL: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
