#!/usr/bin/env python3
"""Draws the panel's icons and writes each as one .ico file holding every size the panel asks for.

The tree's images follow the display scale (16 pixels at 96 DPI, 24 at 144, 32 at 192), so each
icon carries 16, 20, 24, 32, 40 and 48 pixels. The 16-pixel pictures are grids of palette letters
drawn by hand ('.' is transparent); the larger ones are drawn here for their own size: edges fall
on whole pixels and lines are a whole number of pixels wide, and only slanted and round edges are
smoothed. Each image is 32-bit with an alpha channel and an AND mask.
Run it again after changing a picture: python3 src/resources/icons/make_icons.py
"""
import math
import os
import struct

SIZES = (16, 20, 24, 32, 40, 48)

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


# The 16-pixel pictures, drawn by hand pixel for pixel.
SMALL = {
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


def small_image(picture):
    """The hand-drawn picture as rows of (r, g, b, a), top row first."""
    return [[(0, 0, 0, 0) if c == "." else PALETTE[c] + (255,) for c in line] for line in rows(picture)]


class Canvas:
    """A square of straight-alpha pixels; shapes are painted over one another in order."""

    SAMPLES = 8  # per pixel and axis, for the smoothed edges

    def __init__(self, size):
        self.size = size
        self.pixels = [[(0.0, 0.0, 0.0, 0.0)] * size for _ in range(size)]

    def _over(self, x, y, colour, coverage):
        if coverage <= 0:
            return
        r, g, b = (c / 255 for c in PALETTE[colour])
        pr, pg, pb, pa = self.pixels[y][x]
        a = coverage + pa * (1 - coverage)
        if a == 0:
            return
        mix = lambda top, under: (top * coverage + under * pa * (1 - coverage)) / a
        self.pixels[y][x] = (mix(r, pr), mix(g, pg), mix(b, pb), a)

    def rect(self, left, top, right, bottom, colour):
        """Whole pixels from left to right - 1 and top to bottom - 1."""
        for y in range(max(top, 0), min(bottom, self.size)):
            for x in range(max(left, 0), min(right, self.size)):
                self._over(x, y, colour, 1.0)

    def shape(self, inside, colour):
        """Every pixel as much as the point test covers it; points are in pixels, (0, 0) the
        top left corner of the top left pixel."""
        n = self.SAMPLES
        for y in range(self.size):
            for x in range(self.size):
                hits = sum(inside(x + (i + 0.5) / n, y + (j + 0.5) / n) for i in range(n) for j in range(n))
                self._over(x, y, colour, hits / (n * n))

    def image(self):
        return [[tuple(round(c * 255) for c in (r, g, b)) + (round(a * 255),) for (r, g, b, a) in line]
                for line in self.pixels]


def near_segment(px, py, ax, ay, bx, by, half):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy) <= half


def in_polygon(px, py, points):
    inside = False
    for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
        if (ay > py) != (by > py) and px < ax + (py - ay) * (bx - ax) / (by - ay):
            inside = not inside
    return inside


def grid(size):
    """Places on the 16-unit grid of the small pictures at this size, and the line width."""
    # A quarter pixel more keeps 24 pixels at one-pixel lines and makes 32 and 40 two.
    return (lambda units: round(units * size / 16)), max(1, int(size / 16 + 0.25))


def draw_folder(size, colours):
    at, line = grid(size)
    c = Canvas(size)
    left, right, top, bottom = at(0), at(14), at(2), at(14)
    tab_right, body_top = at(7), at(4)
    # The outline: the tab and the body, their outer corners cut.
    c.rect(left + line, top, tab_right - line, top + line, "O")
    c.rect(left, top + line, tab_right, body_top + line, "O")
    c.rect(left, body_top + line, right, bottom - line, "O")
    c.rect(tab_right - line, body_top, right - line, body_top + line, "O")
    c.rect(left + line, bottom - line, right - line, bottom, "O")
    # The tab and the shade at the bottom in the darker yellow, the body between in the lighter.
    c.rect(left + line, top + line, tab_right - line, body_top + line, "y")
    c.rect(left + line, body_top + line, right - line, bottom - line, "y")
    c.rect(left + line, body_top + line, right - line, bottom - 2 * line, "Y")
    return c.image()


def draw_page(size, colours):
    at, line = grid(size)
    c = Canvas(size)
    outline, page, corner, text = (colours[k] for k in "LFCT")
    left, top, right, bottom = at(1), at(1), at(14), at(15)
    fold = at(5) - at(1)
    outer = [(left, top), (right - fold, top), (right, top + fold), (right, bottom), (left, bottom)]
    slant = line * (math.sqrt(2) - 1)
    inner = [(left + line, top + line), (right - fold - slant, top + line),
             (right - line, top + fold + slant), (right - line, bottom - line), (left + line, bottom - line)]
    c.shape(lambda x, y: in_polygon(x, y, outer), outline)
    c.shape(lambda x, y: in_polygon(x, y, inner), page)
    # The folded corner: its triangle, then the fold's two edges.
    c.shape(lambda x, y: in_polygon(x, y, [(right - fold, top), (right, top + fold),
                                            (right - fold, top + fold)]), corner)
    c.rect(right - fold - line, top, right - fold, top + fold + line, outline)
    c.rect(right - fold - line, top + fold, right, top + fold + line, outline)
    # The text: a line every two units below the fold, the last one shorter.
    for units in (6, 8, 10, 12):
        y = at(units)
        c.rect(at(3), y, at(9) if units == 12 else at(11), y + line, text)
    return c.image()


def draw_padlock(size, colours):
    at, line = grid(size)
    c = Canvas(size)
    outline, body, keyhole = (colours[k] for k in "LFT")
    left, right, body_top, bottom = at(2), at(14), at(6), at(15)
    # The shackle: a half ring over the body and its two legs down to it.
    cx, cy = (left + right) / 2, at(6)
    outer_radius = (at(13) - at(3)) / 2
    inner_radius = outer_radius - 1.5 * line
    def shackle(x, y):
        d = math.hypot(x - cx, y - cy)
        return inner_radius <= d <= outer_radius and y <= cy or (
            cy < y <= body_top + line and abs(abs(x - cx) - (outer_radius + inner_radius) / 2) <= 0.75 * line)
    c.shape(shackle, outline)
    c.rect(left, body_top, right, bottom, outline)
    c.rect(left + line, body_top + line, right - line, bottom - line, body)
    # The keyhole: a round top and a slot below it.
    hx, hy = (left + right) / 2, at(9) + line / 2
    radius = max(1.0, line * 1.1)
    c.shape(lambda x, y: math.hypot(x - hx, y - hy) <= radius or (
        abs(x - hx) <= radius / 2 and hy <= y <= at(12)), keyhole)
    return c.image()


def draw_second_view(size, colours):
    at, line = grid(size)
    c = Canvas(size)
    left, top, right, bottom = at(1), at(1), at(15), at(15)
    c.rect(left, top, right, bottom, "b")
    c.rect(left + line, top + line, right - line, bottom - line, "B")
    # The "2": a bow over a slanted stroke and a flat foot, strokes two units wide.
    half = size / 16
    cx, cy, radius = at(8), at(5.75), at(2.25)
    foot_y = at(11.5) - half
    def two(x, y):
        angle = math.atan2(cy - y, x - cx)
        on_bow = abs(math.hypot(x - cx, y - cy) - radius) <= half and (angle >= -math.pi / 4 or angle <= -math.pi * 0.95)
        end = (cx + radius * math.cos(-math.pi / 4), cy + radius * math.sin(math.pi / 4))
        slant = near_segment(x, y, end[0], end[1], at(5) + half, foot_y, half)
        foot = at(5) <= x <= at(11) and abs(y - foot_y) <= half
        return on_bow or slant or foot
    c.shape(two, "W")
    return c.image()


PAGE_LIGHT = {"L": "K", "F": "W", "C": "w", "T": "G"}
PAGE_DARK = {"L": "W", "F": "W", "C": "g", "T": "g"}
PAGE_EDITED = {"L": "r", "F": "R", "C": "p", "T": "p"}

# Each file: its hand-drawn small picture, and how the larger sizes are drawn, in which colours.
LARGE = {
    "folder.ico": (draw_folder, {}),
    "file_light.ico": (draw_page, PAGE_LIGHT),
    "file_dark.ico": (draw_page, PAGE_DARK),
    "file_edited.ico": (draw_page, PAGE_EDITED),
    "readonly_light.ico": (draw_padlock, {"L": "K", "F": "K", "T": "W"}),
    "readonly_dark.ico": (draw_padlock, {"L": "W", "F": "W", "T": "K"}),
    "second_view.ico": (draw_second_view, {}),
}


def bitmap_bytes(image):
    size = len(image)
    xor = bytearray()
    mask = bytearray()
    mask_row = (size + 31) // 32 * 4
    for line in reversed(image):  # bitmaps are stored bottom-up
        bits = 0
        for x, (r, g, b, a) in enumerate(line):
            xor += bytes((b, g, r, a) if a else (0, 0, 0, 0))
            if a == 0:
                bits |= 1 << (mask_row * 8 - 1 - x)
        mask += bits.to_bytes(mask_row, "big")
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return header + bytes(xor) + bytes(mask)


def ico_bytes(images):
    bitmaps = [bitmap_bytes(image) for image in images]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for image, bitmap in zip(images, bitmaps):
        directory += struct.pack("<BBBBHHII", len(image), len(image), 0, 0, 1, 32, len(bitmap), offset)
        offset += len(bitmap)
    return directory + b"".join(bitmaps)


def icon_images(name):
    draw, colours = LARGE[name]
    return [small_image(SMALL[name]) if size == 16 else draw(size, colours) for size in SIZES]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name in SMALL:
        with open(os.path.join(here, name), "wb") as f:
            f.write(ico_bytes(icon_images(name)))


if __name__ == "__main__":
    main()
