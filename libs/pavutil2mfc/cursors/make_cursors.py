#!/usr/bin/env python3
"""Draws the ten frames of the busy cursor as 32x32 monochrome .cur files.

Each frame is an hourglass outline whose sand runs from the upper bulb into
the lower one, a tenth more per frame. The files are small and kept in the
repository; run this script again after changing the drawing.

usage: make_cursors.py [OUTPUT_FOLDER]
"""
import os
import struct
import sys

SIZE = 32
FRAMES = 10
HOTSPOT = (16, 16)

BLACK, WHITE, CLEAR = 0, 1, 2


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
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for frame in range(FRAMES):
        with open(os.path.join(folder, "busy%d.cur" % frame), "wb") as out:
            out.write(cur_bytes(draw(frame)))


if __name__ == "__main__":
    main()
