#!/usr/bin/env python3
"""Draws the paint library's seven tool cursors (32x32 monochrome .cur files)
and the pen and eraser width strips (4-bit, each picture the line width it
chooses, on the light grey the drop-downs show through). The files are small
and kept in the repository; run this script again after changing a drawing.
The tool palette and the text bar are rendered by the build from the icon
theme (tools.icons, text-bar.icons).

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


# The width strips: '#' black, '.' light grey (the face colour that shows
# through).
STRIP_COLOURS = {"#": 0, ".": 1}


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


def width_cells(widths, cell_width, height):
    cells = blank(cell_width * len(widths), height)
    for i, w in enumerate(widths):
        top = (height - w) // 2
        for y in range(top, top + w):
            hline(cells, i * cell_width + 2, (i + 1) * cell_width - 3, y)
    return cells


STRIPS = {
    28131: lambda: ["".join(r) for r in width_cells([1, 2, 3, 4, 5], 32, 16)],
    28132: lambda: ["".join(r) for r in width_cells([4, 6, 8, 10], 16, 16)],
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
    write_strips(folder)


if __name__ == "__main__":
    main()
