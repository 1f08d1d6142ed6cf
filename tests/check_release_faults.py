#!/usr/bin/env python3
"""Spoils a copy of the built release one way at a time and expects check_release.py to say so.

Usage: check_release_faults.py <source folder> <Quorvel.dll> <dist folder> <version> <epoch>

The unspoilt copy must pass; each fault below must be reported with its own message. This keeps
the release check from passing a package that the editor's Plugins Admin would refuse.
"""
import hashlib
import json
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import check_release  # noqa: E402

SOURCE_FILES = ["CHANGELOG.md", "README.md", "docs/user-guide.md",
                "src/diagnostics/report_settings.h"]


def edit_entry(key, value):
    def spoil(case):
        path = case.dist / "plugin-list-entry.json"
        entry = json.loads(path.read_text())
        entry[key] = value
        path.write_text(json.dumps(entry))
    return spoil


def rewrite_zip(change):
    """Rebuilds the zip entry by entry; change(info, data) returns the new pair or None."""
    def spoil(case):
        package = next(case.dist.glob("Quorvel-*.zip"))
        with zipfile.ZipFile(package) as archive:
            items = [(info, archive.read(info)) for info in archive.infolist()]
        with zipfile.ZipFile(package, "w") as archive:
            for info, data in items:
                changed = change(info, data)
                if changed:
                    archive.writestr(*changed)
        # Keep the entry's hash right so that only the layout is wrong.
        edit_entry("id", hashlib.sha256(package.read_bytes()).hexdigest())(case)
    return spoil


def into_folder(info, data):
    if info.filename == "Quorvel.dll":
        info.filename = "Quorvel/Quorvel.dll"
    return info, data


def without_guide(info, data):
    return None if info.filename == "user-guide.md" else (info, data)


def dated_now(info, data):
    return zipfile.ZipInfo(info.filename, date_time=(2030, 1, 2, 3, 4, 6)), data


def with_unix_mode(info, data):
    info.external_attr = 0o664 << 16
    return info, data


def changelog_top(version):
    def spoil(case):
        path = case.source / "CHANGELOG.md"
        text = path.read_text()
        path.write_text(text.replace("## ", f"## {version} (unreleased)\n\n- next\n\n## ", 1))
    return spoil


def guide_names(version):
    def spoil(case):
        path = case.source / "docs/user-guide.md"
        path.write_text(path.read_text() + f"\nDownload Quorvel-{version}-x64.zip.\n")
    return spoil


def rename_zip(case):
    package = next(case.dist.glob("Quorvel-*.zip"))
    package.rename(case.dist / "Quorvel-0.9.0-x64.zip")


def restamp(epoch):
    def spoil(case):
        subprocess.run([sys.executable, str(case.stamper), str(case.dll), str(epoch)], check=True)
    return spoil


def unsummed(case):
    data = bytearray(case.dll.read_bytes())
    header = struct.unpack_from("<I", data, 0x3C)[0]
    struct.pack_into("<I", data, header + 8, 12345)  # the stamp changed, the checksum left
    case.dll.write_bytes(data)


def other_project_address(case):
    path = case.source / "src/diagnostics/report_settings.h"
    path.write_text(path.read_text().replace('u"https://github.com/', 'u"https://github.com/someone-else-'))


# (what is wrong, how to spoil the copy, the version the check is told, a text of the message)
CASES = [
    ("CHANGELOG.md starts with another version", changelog_top("9.9.9"), None, "CHANGELOG.md"),
    ("the user guide names an older package", guide_names("0.9.0"), None, "user-guide.md names"),
    ("the project version moved on, the build did not", None, "1.0.1", "DLL fixed file version"),
    ("entry version differs from the DLL", edit_entry("version", "1.0.1.0"), None, "entry version"),
    ("entry hash is not the zip's", edit_entry("id", "0" * 64), None, "entry id"),
    ("entry hash in upper case", lambda case: edit_entry("id", hashlib.sha256(
        next(case.dist.glob("*.zip")).read_bytes()).hexdigest().upper())(case), None, "entry id"),
    ("entry names another folder", edit_entry("folder-name", "quorvel-plugin"), None, "folder-name"),
    ("entry lacks a description", edit_entry("description", " "), None, "without a value"),
    ("download address of another version", edit_entry(
        "repository", "https://github.com/example/quorvel/releases/download/v0.9.0/Quorvel-0.9.0-x64.zip"),
     None, "repository"),
    ("project address changed, entry not rebuilt", other_project_address, None, "homepage"),
    ("zip named with another version", rename_zip, None, "dist holds"),
    ("DLL in a folder inside the zip", rewrite_zip(into_folder), None, "zip holds"),
    ("user guide missing from the zip", rewrite_zip(without_guide), None, "zip holds"),
    ("zip entries dated with the clock", rewrite_zip(dated_now), None, "dated"),
    ("zip entries with Unix permissions", rewrite_zip(with_unix_mode), None, "Unix permissions"),
    ("DLL stamped with the clock", restamp(1999999999), None, "time stamp"),
    ("DLL checksum not updated", unsummed, None, "checksum"),
]


class Case:
    def __init__(self, folder, source, dll, dist):
        self.source = folder / "source"
        self.dist = folder / "dist"
        self.dll = self.dist / "Quorvel.dll"
        self.stamper = source / "cmake/stamp_pe.py"
        for name in SOURCE_FILES:
            (self.source / name).parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(source / name, self.source / name)
        shutil.copytree(source / "src/resources/localization",
                        self.source / "src/resources/localization")
        shutil.copytree(dist, self.dist)
        shutil.copyfile(dll, self.dll)


def main():
    source, dll, dist = (pathlib.Path(arg) for arg in sys.argv[1:4])
    version, epoch = sys.argv[4], int(sys.argv[5])
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        clean = Case(pathlib.Path(scratch) / "clean", source, dll, dist)
        problems = check_release.check(clean.source, clean.dll, clean.dist, version, epoch)
        if problems:
            failures.append(f"the unspoilt copy fails: {problems}")
        for number, (what, spoil, told_version, expected) in enumerate(CASES):
            case = Case(pathlib.Path(scratch) / str(number), source, dll, dist)
            if spoil:
                spoil(case)
            problems = check_release.check(case.source, case.dll, case.dist,
                                           told_version or version, epoch)
            if not any(expected in problem for problem in problems):
                failures.append(f"{what}: no problem mentioning {expected!r} in {problems}")
    print(f"{len(CASES)} spoilt packages checked")
    for failure in failures:
        print(f"FAIL: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
