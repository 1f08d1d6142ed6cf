#!/usr/bin/env python3
"""Checks a built release against itself: one version everywhere, the plugin-list entry, the zip.

Usage: check_release.py <source folder> <Quorvel.dll> <dist folder> <project version> <epoch>

The project version (from CMake) must be the one of the DLL's version resource (fixed and string
file and product versions), of the zip's name, of the entry and of the top entry of
CHANGELOG.md. The entry's "id" must be the SHA-256 of the zip, its addresses must follow from the
project address, the README and the guide may name no other version, and the zip must hold the DLL that was built at its root, the documents beside
it and the language files; every entry dated with the source date. The DLL's header carries the
source date as its time stamp, with a valid checksum.
"""
import hashlib
import json
import pathlib
import re
import sys
import time
import zipfile

import pefile

ENTRY_KEYS = {"folder-name", "display-name", "version", "id", "repository", "description",
              "author", "homepage"}
ROOT_FILES = ["Quorvel.dll", "CHANGELOG.md", "LICENSE.txt", "README.md", "user-guide.md"]


def resource_versions(pe):
    """The versions the editor and the About dialog read: the fixed record and the strings."""
    found = {}
    fixed = pe.VS_FIXEDFILEINFO[0]
    for name, high, low in (("fixed file version", fixed.FileVersionMS, fixed.FileVersionLS),
                            ("fixed product version", fixed.ProductVersionMS,
                             fixed.ProductVersionLS)):
        found[name] = f"{high >> 16}.{high & 0xFFFF}.{low >> 16}.{low & 0xFFFF}"
    for info in getattr(pe, "FileInfo", []):
        for entry in info:
            for table in getattr(entry, "StringTable", []):
                for key in (b"FileVersion", b"ProductVersion"):
                    if key in table.entries:
                        found[key.decode()] = table.entries[key].decode()
    return found


def changelog_version(source):
    for line in (source / "CHANGELOG.md").read_text(encoding="utf-8").splitlines():
        if line.startswith("## "):
            return line[3:].split()[0]
    return None


def version_mentions(source):
    """Versions that the README and the user guide name in prose: zip names, "version X.Y.Z"."""
    found = []
    for name in ("README.md", "docs/user-guide.md"):
        text = (source / name).read_text(encoding="utf-8")
        for match in re.finditer(r"Quorvel-(\d+\.\d+\.\d+)-x64\.zip|describes version (\d+\.\d+\.\d+)",
                                 text):
            found.append((name, match.group(1) or match.group(2)))
    return found


def project_address(source):
    text = (source / "src/diagnostics/report_settings.h").read_text(encoding="utf-8")
    found = re.search(r'reportRepositoryAddress\s*=\s*u"([^"]+)"', text)
    return found.group(1) if found else None


def check(source, dll, dist, version, epoch):
    problems = []
    four = f"{version}.0"
    zip_name = f"Quorvel-{version}-x64.zip"

    pe = pefile.PE(str(dll))
    pe.parse_data_directories(
        directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    versions = resource_versions(pe) if hasattr(pe, "VS_FIXEDFILEINFO") else {}
    for name in ("fixed file version", "fixed product version", "FileVersion", "ProductVersion"):
        if versions.get(name) != four:
            problems.append(f"DLL {name} is {versions.get(name)!r}, the project's is {four}")
    if pe.FILE_HEADER.TimeDateStamp != epoch:
        problems.append(f"DLL time stamp {pe.FILE_HEADER.TimeDateStamp}, source date {epoch}")
    if pe.OPTIONAL_HEADER.CheckSum != pe.generate_checksum():
        problems.append(f"DLL checksum {pe.OPTIONAL_HEADER.CheckSum:#x}, "
                        f"the image's is {pe.generate_checksum():#x}")

    top = changelog_version(source)
    if top != version:
        problems.append(f"CHANGELOG.md's top entry is {top!r}, the project version is {version}")

    for name, mentioned in version_mentions(source):
        if mentioned != version:
            problems.append(f"{name} names version {mentioned}, the project version is {version}")

    zips = sorted(path.name for path in dist.glob("Quorvel-*.zip"))
    if zips != [zip_name]:
        problems.append(f"dist holds {zips}, expected only {zip_name}")
    package = dist / zip_name
    entry_path = dist / "plugin-list-entry.json"
    if not entry_path.exists() or not package.exists():
        problems.append("no plugin-list-entry.json or no package in dist")
        return problems

    entry = json.loads(entry_path.read_text(encoding="utf-8"))
    if set(entry) != ENTRY_KEYS:
        problems.append(f"entry keys {sorted(entry)}, expected {sorted(ENTRY_KEYS)}")
    empty = [key for key in sorted(ENTRY_KEYS) if not str(entry.get(key, "")).strip()]
    if empty:
        problems.append(f"entry fields without a value: {empty}")
    if entry.get("folder-name") != dll.stem:
        problems.append(f"folder-name {entry.get('folder-name')!r}, the DLL is {dll.name}")
    if entry.get("version") != versions.get("fixed file version"):
        problems.append(f"entry version {entry.get('version')!r}, "
                        f"the DLL's is {versions.get('fixed file version')!r}")
    digest = hashlib.sha256(package.read_bytes()).hexdigest()
    if entry.get("id") != digest:
        problems.append(f"entry id {entry.get('id')!r}, the zip's SHA-256 is {digest}")
    address = project_address(source)
    if entry.get("homepage") != address:
        problems.append(f"homepage {entry.get('homepage')!r}, the project address is {address!r}")
    expected_download = f"{address}/releases/download/v{version}/{zip_name}"
    if entry.get("repository") != expected_download:
        problems.append(f"repository {entry.get('repository')!r}, expected {expected_download}")

    with zipfile.ZipFile(package) as archive:
        infos = archive.infolist()
        names = [info.filename for info in infos]
        languages = sorted(path.name for path in
                           (source / "src/resources/localization").glob("*.xml"))
        expected = ROOT_FILES + [f"localization/{name}" for name in languages]
        if names != expected:
            problems.append(f"zip holds {names}, expected {expected} in this order")
        if "Quorvel.dll" in names and archive.read("Quorvel.dll") != dll.read_bytes():
            problems.append("the zip's Quorvel.dll is not the DLL that was built")
        if "user-guide.md" in names and (archive.read("user-guide.md") !=
                                         (source / "docs/user-guide.md").read_bytes()):
            problems.append("the zip's user-guide.md is not docs/user-guide.md")
        stamp = time.gmtime(max(epoch, 315532800))[:6]
        stamp = stamp[:5] + (stamp[5] - stamp[5] % 2,)  # a zip time counts in steps of 2 s
        for info in infos:
            if info.date_time != stamp:
                problems.append(f"{info.filename} dated {info.date_time}, source date {stamp}")
            if info.extra:
                problems.append(f"{info.filename} carries extra fields {info.extra!r}")
            if info.external_attr >> 16:
                problems.append(f"{info.filename} carries Unix permissions of the build machine")
    return problems


def main():
    source, dll, dist = (pathlib.Path(arg) for arg in sys.argv[1:4])
    version, epoch = sys.argv[4], int(sys.argv[5])
    problems = check(source, dll, dist, version, epoch)
    print(f"{dist}: version {version}, source date {epoch}")
    for problem in problems:
        print(f"FAIL: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
