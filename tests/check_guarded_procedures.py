#!/usr/bin/env python3
"""Checks that every window, dialog and subclass procedure of the plugin reaches the system
through the fault guard's templates (src/host/win32/fault_guard.h) and no other way.

Usage: check_guarded_procedures.py <source folder>

A procedure registered with a raw call would run outside the guard, and a C++ exception or an
access violation in it would unwind into the editor. Lists every such call and fails.
"""
import pathlib
import re
import sys

GUARD = pathlib.PurePosixPath("host/win32/fault_guard.h")

# Calls and fields that hand a procedure to the system.
REGISTRATIONS = re.compile(
    r"\b(CreateDialog(Indirect)?Param[AW]?|DialogBox(Indirect)?Param[AW]?|CreateDialog[AW]?|"
    r"DialogBox[AW]?|SetWindowSubclass|SetWindowLongPtr[AW]?\s*\([^;]*(GWLP_WNDPROC|DWLP_DLGPROC)|"
    r"SetClassLongPtr[AW]?\s*\([^;]*GCLP_WNDPROC|lpfnWndProc|RegisterClass(Ex)?[AW]?)\b")


def main():
    source = pathlib.Path(sys.argv[1])
    problems = []
    for path in sorted(source.rglob("*")):
        if path.suffix not in {".cpp", ".h"} or "win32" not in path.parts:
            continue
        relative = pathlib.PurePosixPath(path.relative_to(source).as_posix())
        if relative == GUARD:
            continue
        text = path.read_text(encoding="utf-8")
        for number, line in enumerate(text.splitlines(), start=1):
            code = line.split("//", 1)[0]
            if REGISTRATIONS.search(code):
                problems.append(f"{relative}:{number}: {line.strip()}")
    for problem in problems:
        print(f"FAIL: registered outside the fault guard: {problem}")
    if not problems:
        print(f"every procedure under {source} is registered through {GUARD}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
