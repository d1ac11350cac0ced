#!/usr/bin/env python3
"""Draws the copy cursor of object drags as a 32x32 monochrome .cur file.

The cursor is the arrow with a small boxed plus below and right of its tip,
the hot spot on the tip. The file is small and kept in the repository; run
this script again after changing the drawing.

usage: make_copy_cursor.py [OUTPUT_FILE]
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "scripts"))
from cursor32 import BLACK, CLEAR, SIZE, WHITE, cur_bytes  # noqa: E402

HOTSPOT = (0, 0)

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


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "CopyCursor.cur")
    with open(target, "wb") as out:
        out.write(cur_bytes(draw(), HOTSPOT))


if __name__ == "__main__":
    main()
