#!/usr/bin/env python3
"""Draws the ten frames of the busy cursor as 32x32 monochrome .cur files.

Each frame is an hourglass outline whose sand runs from the upper bulb into
the lower one, a tenth more per frame. The files are small and kept in the
repository; run this script again after changing the drawing.

usage: make_cursors.py [OUTPUT_FOLDER]
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "scripts"))
from cursor32 import BLACK, CLEAR, SIZE, WHITE, cur_bytes  # noqa: E402

FRAMES = 10
HOTSPOT = (16, 16)


def half_width(y):
    """Half the inner width of the glass on row y (0 at the waist)."""
    return max(1, abs(y - 16) * 10 // 13)


def draw(frame):
    pixels = [[CLEAR] * SIZE for _ in range(SIZE)]
    for x in range(4, 28):  # caps
        for y in (1, 2, 29, 30):
            pixels[y][x] = BLACK
    sand_top = 4 + frame  # upper sand shrinks from the top down
    sand_bottom = 28 - frame  # lower sand grows from the bottom up
    for y in range(3, 29):
        w = half_width(y)
        left, right = 16 - w - 1, 16 + w
        pixels[y][left] = pixels[y][right] = BLACK
        for x in range(left + 1, right):
            upper_sand = y < 16 and y >= sand_top + 3
            lower_sand = y > 16 and y >= sand_bottom
            pixels[y][x] = BLACK if (upper_sand or lower_sand) else WHITE
    if frame % 2 == 0:  # the falling grain blinks through the waist
        pixels[16][15] = pixels[17][15] = BLACK
    return pixels


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for frame in range(FRAMES):
        with open(os.path.join(folder, "busy%d.cur" % frame), "wb") as out:
            out.write(cur_bytes(draw(frame), HOTSPOT))


if __name__ == "__main__":
    main()
