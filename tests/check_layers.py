#!/usr/bin/env python3
"""Checks that the plugin's includes run one way: from the wiring on top down to the resources.

Usage: check_layers.py <source folder> [--figures]

Every file under the source folder belongs to one layer (LAYERS, lowest first); a file may
include its own layer and those below it, never one above. Lists every include against that
order and fails. With --figures it also prints what a reader of the structure pays for: the
includes against the order, the pairs of files that include each other (a header and the
source that defines it count as one file), across layers and inside one, and the files over
LONG_FILE lines.
"""
import pathlib
import re
import sys

# Lowest first. A path belongs to the first layer whose prefix it starts with, in the order of
# PREFIXES below, so the shell is matched before the rest of host/.
LAYERS = [
    "resources",
    "host base",
    "model",
    "storage",
    "lang",
    "diagnostics",
    "settings",
    "sync",
    "panel",
    "host shell",
]

PREFIXES = [
    ("host/win32/shell/", "host shell"),
    ("host/win32/dll/", "host shell"),
    ("host/", "host base"),
    ("resources/", "resources"),
    ("model/", "model"),
    ("storage/", "storage"),
    ("lang/", "lang"),
    ("settings/", "settings"),
    ("diagnostics/", "diagnostics"),
    ("sync/", "sync"),
    ("panel/", "panel"),
]

LONG_FILE = 500

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(relative):
    for prefix, layer in PREFIXES:
        if relative.startswith(prefix):
            return layer
    return None


def sources(root):
    for path in sorted(root.rglob("*")):
        if path.suffix in {".cpp", ".h"}:
            yield path, path.relative_to(root).as_posix()


def includes_of(path):
    for line in path.read_text(encoding="utf-8").splitlines():
        match = INCLUDE.match(line)
        if match:
            yield match.group(1)


def against_order(root):
    found = []
    for path, relative in sources(root):
        own = layer_of(relative)
        for included in includes_of(path):
            theirs = layer_of(included)
            if own is None or theirs is None:
                continue
            if LAYERS.index(theirs) > LAYERS.index(own):
                found.append(f"{relative} -> {included}")
    return found


def mutual_pairs(root):
    """Pairs of units (a header with its source) where each includes the other's header."""
    reaches = {}
    headers = {relative for _, relative in sources(root) if relative.endswith(".h")}
    for path, relative in sources(root):
        unit = relative.rsplit(".", 1)[0]
        for included in includes_of(path):
            if included in headers:
                other = included.rsplit(".", 1)[0]
                if other != unit:
                    reaches.setdefault(unit, set()).add(other)
    pairs = set()
    for unit, others in reaches.items():
        for other in others:
            if unit in reaches.get(other, set()):
                pairs.add(tuple(sorted((unit, other))))
    return sorted(pairs)


def long_files(root):
    found = []
    for path, relative in sources(root):
        lines = len(path.read_text(encoding="utf-8").splitlines())
        if lines > LONG_FILE:
            found.append((relative, lines))
    return found


def main():
    root = pathlib.Path(sys.argv[1])
    figures = "--figures" in sys.argv[2:]
    found = against_order(root)
    if figures:
        pairs = mutual_pairs(root)
        long = long_files(root)
        print(f"includes against the layer order: {len(found)}")
        for entry in found:
            print(f"  {entry}")
        across = [pair for pair in pairs if layer_of(pair[0] + ".h") != layer_of(pair[1] + ".h")]
        print(f"pairs of files that include each other across layers: {len(across)}")
        for first, second in across:
            print(f"  {first} <-> {second}")
        print(f"pairs of files that include each other inside a layer: {len(pairs) - len(across)}")
        for first, second in pairs:
            if (first, second) not in across:
                print(f"  {first} <-> {second}")
        print(f"files over {LONG_FILE} lines: {len(long)}")
        for relative, lines in long:
            print(f"  {relative}: {lines}")
        return 0
    for entry in found:
        print(f"FAIL: includes a higher layer: {entry}")
    if not found:
        print(f"every include under {root} follows the layer order: {' < '.join(LAYERS)}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
