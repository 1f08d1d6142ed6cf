#!/usr/bin/env python3
"""Draws the panel's 16x16 icons and writes them as 32-bit .ico files with an AND mask.

Each picture is a grid of palette letters; '.' is transparent. Run it again after changing a
picture: python3 src/resources/icons/make_icons.py
"""
import os
import struct

PALETTE = {
    "K": (0x20, 0x20, 0x20),  # near-black outline
    "G": (0x60, 0x60, 0x60),  # dark grey lines
    "g": (0xA8, 0xA8, 0xA8),  # light grey lines
    "W": (0xFF, 0xFF, 0xFF),
    "w": (0xE6, 0xE6, 0xE6),  # folded corner on light pages
    "Y": (0xF5, 0xC5, 0x42),  # folder body
    "y": (0xE0, 0xA8, 0x20),  # folder tab and shade
    "O": (0x9A, 0x6A, 0x08),  # folder outline
    "R": (0xD8, 0x30, 0x30),  # edited page
    "r": (0x9C, 0x16, 0x16),  # edited page outline
    "p": (0xF4, 0xA0, 0xA0),  # edited page lines
    "B": (0x26, 0x5E, 0xC8),  # second-view square
    "b": (0x17, 0x3C, 0x86),  # its border
    "S": (0xC8, 0xC8, 0xC8),  # white padlock shade
}

FOLDER = """
................
................
.OOOOO..........
OyyyyyO.........
OyyyyyyOOOOOO...
OYYYYYYYYYYYYO..
OYYYYYYYYYYYYO..
OYYYYYYYYYYYYO..
OYYYYYYYYYYYYO..
OYYYYYYYYYYYYO..
OYYYYYYYYYYYYO..
OYYYYYYYYYYYYO..
OyyyyyyyyyyyyO..
.OOOOOOOOOOOO...
................
................
"""

# A page with a folded corner; L is the outline, F the page, C the corner, T the text lines.
# The pictures keep the two columns on the right free: the tree view draws the label right
# after the image, and the gap keeps icon and text apart.
PAGE = """
................
.LLLLLLLLL......
.LFFFFFFFLL.....
.LFFFFFFFLCL....
.LFFFFFFFLCCL...
.LFFFFFFFLLLLL..
.LFTTTTTTTTFFL..
.LFFFFFFFFFFFL..
.LFTTTTTTTTFFL..
.LFFFFFFFFFFFL..
.LFTTTTTTTTFFL..
.LFFFFFFFFFFFL..
.LFTTTTTTFFFFL..
.LFFFFFFFFFFFL..
.LLLLLLLLLLLLL..
................
"""

PADLOCK = """
................
.....LLLLLL.....
....LL....LL....
...LL......LL...
...L........L...
...L........L...
..LLLLLLLLLLLL..
..LFFFFFFFFFFL..
..LFFFFFFFFFFL..
..LFFFFTTFFFFL..
..LFFFFTTFFFFL..
..LFFFFFTFFFFL..
..LFFFFFFFFFFL..
..LFFFFFFFFFFL..
..LLLLLLLLLLLL..
................
"""

SECOND_VIEW = """
................
.bbbbbbbbbbbbbb.
.bBBBBBBBBBBBBb.
.bBBBBWWWWBBBBb.
.bBBBWWBBWWBBBb.
.bBBBBBBBWWBBBb.
.bBBBBBBBWWBBBb.
.bBBBBBBWWBBBBb.
.bBBBBBWWBBBBBb.
.bBBBBWWBBBBBBb.
.bBBBWWBBBBBBBb.
.bBBBWWWWWWBBBb.
.bBBBBBBBBBBBBb.
.bBBBBBBBBBBBBb.
.bbbbbbbbbbbbbb.
................
"""


def recolour(picture, mapping):
    return "".join(mapping.get(c, c) for c in picture)


ICONS = {
    "folder.ico": FOLDER,
    # Light theme: white page, dark outline and grey text lines.
    "file_light.ico": recolour(PAGE, {"L": "K", "F": "W", "C": "w", "T": "G"}),
    # Dark theme: a white page with light lines, readable on a dark background.
    "file_dark.ico": recolour(PAGE, {"L": "W", "F": "W", "C": "g", "T": "g"}),
    # Unsaved changes, either theme.
    "file_edited.ico": recolour(PAGE, {"L": "r", "F": "R", "C": "p", "T": "p"}),
    # Read-only, light theme: a black padlock with a white keyhole.
    "readonly_light.ico": recolour(PADLOCK, {"L": "K", "F": "K", "T": "W"}),
    # Read-only, dark theme: a white padlock with a dark keyhole.
    "readonly_dark.ico": recolour(PADLOCK, {"L": "W", "F": "W", "T": "K"}),
    "second_view.ico": SECOND_VIEW,
}


def rows(picture):
    lines = [line for line in picture.strip("\n").split("\n")]
    assert len(lines) == 16 and all(len(line) == 16 for line in lines), picture
    return lines


def ico_bytes(picture):
    lines = rows(picture)
    xor = bytearray()
    mask = bytearray()
    for line in reversed(lines):  # bitmaps are stored bottom-up
        bits = 0
        for x, c in enumerate(line):
            if c == ".":
                xor += bytes((0, 0, 0, 0))
                bits |= 1 << (15 - x)
            else:
                r, g, b = PALETTE[c]
                xor += bytes((b, g, r, 0xFF))
        mask += struct.pack(">H", bits) + b"\0\0"  # rows padded to 32 bits
    header = struct.pack("<IiiHHIIiiII", 40, 16, 32, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + bytes(xor) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", 16, 16, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + entry + image


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, picture in ICONS.items():
        with open(os.path.join(here, name), "wb") as f:
            f.write(ico_bytes(picture))


if __name__ == "__main__":
    main()
