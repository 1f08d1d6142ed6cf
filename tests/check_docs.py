#!/usr/bin/env python3
"""Checks that every picture and every local link of the README and the user guide exists.

Usage: check_docs.py <source folder>

A picture must be a PNG file inside the repository (what a broken screenshot script or a renamed
file would break); a local link must name an existing file. Web links are not followed.
"""
import pathlib
import re
import sys

DOCUMENTS = ["README.md", "docs/user-guide.md"]
IMAGE = re.compile(r"!\[[^\]]*\]\(([^)\s]+)[^)]*\)")
LINK = re.compile(r"(?<!!)\[[^\]]*\]\(([^)\s]+)[^)]*\)")
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def check(source):
    problems = []
    pictures = 0
    for name in DOCUMENTS:
        document = source / name
        if not document.exists():
            problems.append(f"{name} is missing")
            continue
        text = document.read_text(encoding="utf-8")
        for target in IMAGE.findall(text):
            pictures += 1
            path = (document.parent / target).resolve()
            if not path.is_relative_to(source.resolve()):
                problems.append(f"{name}: picture {target} lies outside the repository")
            elif not path.is_file():
                problems.append(f"{name}: picture {target} does not exist")
            elif path.read_bytes()[:8] != PNG_SIGNATURE:
                problems.append(f"{name}: picture {target} is not a PNG file")
        for target in LINK.findall(text):
            if re.match(r"^[a-z]+:", target) or target.startswith("#"):
                continue
            path = document.parent / target.split("#")[0]
            if not path.exists():
                problems.append(f"{name}: link {target} leads nowhere")
    if pictures == 0:
        problems.append("no pictures found in the README and the user guide")
    return problems, pictures


def main():
    source = pathlib.Path(sys.argv[1])
    problems, pictures = check(source)
    print(f"{pictures} pictures referenced from {', '.join(DOCUMENTS)}")
    for problem in problems:
        print(f"FAIL: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
