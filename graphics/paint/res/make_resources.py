#!/usr/bin/env python3
"""Draws the paint library's seven tool cursors (32x32 monochrome .cur files)
and the text bar's six button bitmaps (16x16, 4-bit, light grey background,
which the bar shows in the button-face colour). The files are small and kept
in the repository; run this script again after changing a drawing.

usage: make_resources.py [OUTPUT_FOLDER]
"""
import os
import struct
import sys

BLACK, WHITE, CLEAR = 0, 1, 2

# name: (hot spot, drawing function)
def cross(p):
    for i in range(4, 29):
        if abs(i - 16) > 2:
            p[16][i] = p[i][16] = BLACK

def picker(p):
    for i in range(12):
        x, y = 8 + i, 23 - i
        for d in (-1, 0, 1):
            p[y][x + d] = BLACK
    for y in range(6, 14):
        for x in range(18, 26):
            if (x - 22) ** 2 + (y - 10) ** 2 <= 12:
                p[y][x] = BLACK

def pen(p):
    for i in range(14):
        x, y = 13 + i, 24 - i
        p[y][x] = p[y][x + 1] = p[y - 1][x + 1] = BLACK
        if 0 < i < 13:
            p[y - 1][x] = WHITE

def magnify(p):
    for y in range(32):
        for x in range(32):
            d = (x - 14) ** 2 + (y - 13) ** 2
            if 36 <= d <= 56:
                p[y][x] = BLACK
            elif d < 36:
                p[y][x] = WHITE
    for i in range(8):
        p[19 + i][19 + i] = p[19 + i][20 + i] = BLACK

def airbrush(p):
    for y in range(14, 28):
        for x in range(12, 20):
            p[y][x] = BLACK if x in (12, 19) or y in (14, 27) else WHITE
    for (x, y) in ((7, 22), (5, 18), (9, 17), (4, 24), (8, 26)):
        p[y][x] = BLACK

def fill(p):
    for y in range(10, 22):
        for x in range(10, 24):
            p[y][x] = BLACK if x in (10, 23) or y in (10, 21) else WHITE
    for y in range(14, 23):
        p[y][8] = BLACK

def eraser(p):
    for y in range(12, 20):
        for x in range(8, 22):
            p[y][x] = BLACK if x in (8, 21) or y in (12, 19) else WHITE

CURSORS = {
    28145: ((16, 16), cross), 28146: ((8, 23), picker), 28147: ((13, 24), pen),
    28148: ((14, 13), magnify), 28149: ((7, 22), airbrush), 28150: ((8, 22), fill),
    28151: ((8, 19), eraser),
}


def cur_bytes(pixels, hotspot):
    xor_rows, and_rows = [], []
    for row in reversed(pixels):
        xor_bits = and_bits = 0
        for x, v in enumerate(row):
            bit = 1 << (31 - x)
            if v == WHITE:
                xor_bits |= bit
            elif v == CLEAR:
                and_bits |= bit
        xor_rows.append(struct.pack(">I", xor_bits))
        and_rows.append(struct.pack(">I", and_bits))
    masks = b"".join(xor_rows) + b"".join(and_rows)
    info = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 1, 0, len(masks), 0, 0, 2, 0)
    image = info + bytes((0, 0, 0, 0, 255, 255, 255, 0)) + masks
    entry = struct.pack("<BBBBHHII", 32, 32, 2, 0, hotspot[0], hotspot[1], len(image), 22)
    return struct.pack("<HHH", 0, 2, 1) + entry + image


# Button bitmaps: '#' black, '.' light grey.
def lines(widths, align):
    rows = ["." * 16 for _ in range(16)]
    for i, w in enumerate(widths):
        y = 3 + 2 * i
        start = {"left": 2, "centre": (16 - w) // 2, "right": 14 - w}[align]
        rows[y] = "." * start + "#" * w + "." * (16 - start - w)
    return rows

GLYPHS = {
    28134: lines([12, 8, 12, 6, 10], "left"),
    28135: lines([12, 8, 12, 6, 10], "centre"),
    28136: lines([12, 8, 12, 6, 10], "right"),
    28137: ["................", "................", "...#######......", "....##...##.....", "....##...##.....",
            "....##...##.....", "....######......", "....##....##....", "....##....##....", "....##....##....",
            "...########.....", "................", "................", "................", "................",
            "................"],
    28138: ["................", "................", "......#####.....", "........#.......", "........#.......",
            ".......#........", ".......#........", "......#.........", "......#.........", ".....#..........",
            "...#####........", "................", "................", "................", "................",
            "................"],
    28139: ["................", "................", "....##....##....", "....##....##....", "....##....##....",
            "....##....##....", "....##....##....", "....##....##....", ".....##..##.....", "......####......",
            "................", "...##########...", "................", "................", "................",
            "................"],
}


def bmp_bytes(rows):
    palette = [(0, 0, 0), (192, 192, 192)] + [(0, 0, 0)] * 14
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    bits = b""
    for row in reversed(rows):
        nibbles = [0 if c == "#" else 1 for c in row]
        bits += bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, 16, 2))
    info = struct.pack("<IiiHHIIiiII", 40, 16, 16, 1, 4, 0, len(bits), 0, 0, 16, 0)
    offset = 14 + len(info) + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset)
    return header + info + table + bits


# The tool palette's strips: '#' black, '.' light grey (the face colour that
# shows through), 'r' red (the face colour of the two colour pickers).
STRIP_COLOURS = {"#": 0, ".": 1, "r": 2}


def strip_bmp_bytes(rows):
    palette = [(0, 0, 0), (192, 192, 192), (255, 0, 0)] + [(0, 0, 0)] * 13
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    width, height = len(rows[0]), len(rows)
    stride = ((width * 4 + 31) // 32) * 4
    bits = b""
    for row in reversed(rows):
        nibbles = [STRIP_COLOURS[c] for c in row] + [1] * (stride * 2 - width)
        bits += bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, stride * 2, 2))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(bits), 0, 0, 16, 0)
    offset = 14 + len(info) + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset)
    return header + info + table + bits


def blank(width, height):
    return [["."] * width for _ in range(height)]


def hline(cells, x0, x1, y, c="#"):
    for x in range(x0, x1 + 1):
        cells[y][x] = c


def vline(cells, x, y0, y1, c="#"):
    for y in range(y0, y1 + 1):
        cells[y][x] = c


def frame(cells, x0, y0, x1, y1, filled=False, rounded=False):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            edge = x in (x0, x1) or y in (y0, y1)
            corner = rounded and x in (x0, x1) and y in (y0, y1)
            if (edge or filled) and not corner:
                cells[y][x] = "#"


def ellipse(cells, x0, y0, x1, y1, filled=False):
    cx, cy, rx, ry = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
            if d <= 1.05 and (filled or d >= 0.55):
                cells[y][x] = "#"


def tool_glyph(index):
    """One 16 x 15 picture of the palette's button `index`."""
    g = blank(16, 15)
    shapes = {
        21: lambda: frame(g, 2, 3, 13, 11),
        22: lambda: frame(g, 2, 3, 13, 11, rounded=True),
        23: lambda: ellipse(g, 2, 3, 13, 11),
        24: lambda: frame(g, 2, 3, 13, 11, filled=True),
        25: lambda: frame(g, 2, 3, 13, 11, filled=True, rounded=True),
        26: lambda: ellipse(g, 2, 3, 13, 11, filled=True),
        17: lambda: [g[y].__setitem__(y + 1, "#") for y in range(1, 14)],
        18: lambda: [hline(g, 3, 12, y) for y in (4, 5, 8, 9, 10)],
        19: lambda: [hline(g, 2, 13, 3), hline(g, 2, 13, 6), hline(g, 2, 13, 7), hline(g, 2, 13, 10),
                     hline(g, 2, 13, 11), hline(g, 2, 13, 12)],
        27: lambda: [hline(g, 3, 12, y, "r") for y in range(4, 11)],
        28: lambda: [frame(g, 3, 4, 12, 10), hline(g, 4, 11, 7, "r")],
    }
    if index in shapes:
        shapes[index]()
    else:
        # A distinct mark per command: a frame with the index as dots.
        frame(g, 1, 1, 14, 13)
        for bit in range(5):
            if index & (1 << bit):
                frame(g, 3 + 2 * bit, 6, 4 + 2 * bit, 8, filled=True)
    return g


def width_cells(widths, cell_width, height):
    cells = blank(cell_width * len(widths), height)
    for i, w in enumerate(widths):
        top = (height - w) // 2
        for y in range(top, top + w):
            hline(cells, i * cell_width + 2, (i + 1) * cell_width - 3, y)
    return cells


def join(pictures):
    return ["".join("".join(p[y]) for p in pictures) for y in range(len(pictures[0]))]


STRIPS = {
    28131: lambda: ["".join(r) for r in width_cells([1, 2, 3, 4, 5], 32, 16)],
    28132: lambda: ["".join(r) for r in width_cells([4, 6, 8, 10], 16, 16)],
    28133: lambda: join([tool_glyph(i) for i in range(29)]),
}


def write_strips(folder):
    for number, draw in STRIPS.items():
        with open(os.path.join(folder, "strip%d.bmp" % number), "wb") as out:
            out.write(strip_bmp_bytes(draw()))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for number, (hotspot, draw) in CURSORS.items():
        pixels = [[CLEAR] * 32 for _ in range(32)]
        draw(pixels)
        with open(os.path.join(folder, "cursor%d.cur" % number), "wb") as out:
            out.write(cur_bytes(pixels, hotspot))
    for number, rows in GLYPHS.items():
        assert len(rows) == 16 and all(len(r) == 16 for r in rows), number
        with open(os.path.join(folder, "button%d.bmp" % number), "wb") as out:
            out.write(bmp_bytes(rows))
    write_strips(folder)


if __name__ == "__main__":
    main()
