#!/usr/bin/env python3
"""Draws the data exchanger's splash picture as a 24-bit BMP file.

Plain artwork of our own: a vertical gradient with a frame, sized so that
the title, version and footer rectangles of the splash window fit in it.
Generated at configure time, so the repository holds no binaries.

usage: make_splash.py OUTPUT_FOLDER
"""
import os
import struct
import sys

WIDTH, HEIGHT = 350, 310
TOP, BOTTOM = (205, 215, 235), (120, 140, 190)


def pixel(x, y):
    if x in (0, WIDTH - 1) or y in (0, HEIGHT - 1):
        return (0, 0, 0)
    t = y / (HEIGHT - 1)
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(TOP, BOTTOM))


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    row_size = (WIDTH * 3 + 3) & ~3
    rows = bytearray()
    for y in range(HEIGHT - 1, -1, -1):
        row = bytearray()
        for x in range(WIDTH):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (row_size - len(row))
        rows += row
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(os.path.join(folder, "zedoderodizur_splash.bmp"), "wb") as out:
        out.write(header + info + rows)


if __name__ == "__main__":
    main()
