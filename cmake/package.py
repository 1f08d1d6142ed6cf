#!/usr/bin/env python3
"""Writes the plugin package and the entry a maintainer submits to the editor's plugin list.

Usage: package.py --dll Quorvel.dll --source <repository> --dist <folder> --version 1.0.0
                  --epoch <seconds>

The zip is built so that the same inputs always give the same bytes: entries in a fixed order,
every entry time taken from the epoch (the time of the last commit), fixed permissions, no extra
fields (no owner ids, no access times). Anybody who rebuilds the commit can compare the zip's
SHA-256 with the "id" of the entry.
"""
import argparse
import hashlib
import json
import pathlib
import re
import shutil
import sys
import time
import zipfile

# The files beside Quorvel.dll, from the repository root, and where they go in the package.
DOCUMENTS = [
    ("CHANGELOG.md", "CHANGELOG.md"),
    ("LICENSE.txt", "LICENSE.txt"),
    ("README.md", "README.md"),
    ("docs/user-guide.md", "user-guide.md"),
]

DISPLAY_NAME = "Quorvel"
AUTHOR = "The Quorvel developers"
DESCRIPTION = ("Organise your open documents into folder trees of your own in a docked panel, "
               "without touching the filesystem.")


def project_address(source):
    """The project's repository address: the one the corruption report also uses."""
    settings = (source / "src/diagnostics/report_settings.h").read_text(encoding="utf-8")
    found = re.search(r'reportRepositoryAddress\s*=\s*u"([^"]+)"', settings)
    if not found:
        sys.exit("package.py: no reportRepositoryAddress in src/diagnostics/report_settings.h")
    return found.group(1)


def download_address(address, version, zip_name):
    return f"{address}/releases/download/v{version}/{zip_name}"


def zip_time(epoch):
    # A zip entry holds a local date from 1980 on, in steps of two seconds; the commit time is
    # written as UTC.
    return time.gmtime(max(epoch, 315532800))[:6]


def package_entries(dll, source):
    entries = [("Quorvel.dll", dll)]
    entries += [(inside, source / outside) for outside, inside in DOCUMENTS]
    languages = sorted((source / "src/resources/localization").glob("*.xml"))
    entries += [(f"localization/{path.name}", path) for path in languages]
    return entries


def write_zip(target, entries, epoch):
    stamp = zip_time(epoch)
    with zipfile.ZipFile(target, "w") as archive:
        for inside, path in entries:
            info = zipfile.ZipInfo(inside, date_time=stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 0  # MS-DOS: no Unix mode bits from the build machine
            info.external_attr = 0x20  # the archive attribute only
            archive.writestr(info, path.read_bytes(), compresslevel=9)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dll", required=True, type=pathlib.Path)
    parser.add_argument("--source", required=True, type=pathlib.Path)
    parser.add_argument("--dist", required=True, type=pathlib.Path)
    parser.add_argument("--version", required=True)
    parser.add_argument("--epoch", required=True, type=int)
    args = parser.parse_args()

    args.dist.mkdir(parents=True, exist_ok=True)
    shutil.copyfile(args.dll, args.dist / "Quorvel.dll")
    zip_name = f"Quorvel-{args.version}-x64.zip"
    for old in args.dist.glob("Quorvel-*-x64.zip"):
        old.unlink()
    target = args.dist / zip_name
    write_zip(target, package_entries(args.dll, args.source), args.epoch)

    address = project_address(args.source)
    entry = {
        "folder-name": "Quorvel",
        "display-name": DISPLAY_NAME,
        # The editor compares this with the DLL's file version, which has four numbers.
        "version": f"{args.version}.0",
        "id": hashlib.sha256(target.read_bytes()).hexdigest(),
        "repository": download_address(address, args.version, zip_name),
        "description": DESCRIPTION,
        "author": AUTHOR,
        "homepage": address,
    }
    (args.dist / "plugin-list-entry.json").write_text(
        json.dumps(entry, indent=4) + "\n", encoding="utf-8", newline="\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
