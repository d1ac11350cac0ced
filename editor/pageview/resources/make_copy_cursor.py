#!/usr/bin/env python3
"""Draws the copy cursor of object drags as a 32x32 monochrome .cur file.

The cursor is the arrow with a small boxed plus below and right of its tip,
the hot spot on the tip. The file is small and kept in the repository; run
this script again after changing the drawing.

usage: make_copy_cursor.py [OUTPUT_FILE]
"""
import os
import struct
import sys

SIZE = 32
HOTSPOT = (0, 0)

BLACK, WHITE, CLEAR = 0, 1, 2

# The arrow: each row's white run after the black edge.
ARROW = [
    "X", "XX", "X.X", "X..X", "X...X", "X....X", "X.....X", "X......X",
    "X.......X", "X........X", "X.....XXXXX", "X..X..X", "X.X X..X",
    "XX  X..X", "X    X..X", "     X..X", "      XX",
]


def draw():
    pixels = [[CLEAR] * SIZE for _ in range(SIZE)]
    for y, row in enumerate(ARROW):
        for x, c in enumerate(row):
            if c == "X":
                pixels[y][x] = BLACK
            elif c == ".":
                pixels[y][x] = WHITE
    # The plus in its box, at (14, 17) to (24, 27).
    for y in range(17, 28):
        for x in range(14, 25):
            edge = y in (17, 27) or x in (14, 24)
            plus = (y == 22 and 16 <= x <= 22) or (x == 19 and 19 <= y <= 25)
            pixels[y][x] = BLACK if edge or plus else WHITE
    return pixels


def cur_bytes(pixels):
    stride = 4  # 32 one-bit pixels per row
    xor_rows, and_rows = [], []
    for row in reversed(pixels):  # bottom row first
        xor_bits = and_bits = 0
        for x, p in enumerate(row):
            bit = 1 << (31 - x)
            if p == WHITE:
                xor_bits |= bit
            elif p == CLEAR:
                and_bits |= bit
        xor_rows.append(struct.pack(">I", xor_bits))
        and_rows.append(struct.pack(">I", and_bits))
    masks = b"".join(xor_rows) + b"".join(and_rows)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 1, 0, len(masks), 0, 0, 2, 0)
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    image = info + palette + masks
    header = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 2, 0, HOTSPOT[0], HOTSPOT[1], len(image), 6 + 16)
    assert stride * SIZE * 2 == len(masks)
    return header + entry + image


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "CopyCursor.cur")
    with open(target, "wb") as out:
        out.write(cur_bytes(draw()))


if __name__ == "__main__":
    main()
