#!/usr/bin/env python3
"""Draws the about-box and splash pictures as 24-bit BMP files.

The pictures are plain artwork of our own: a vertical colour gradient with a
lighter band where the texts go and a frame line. They are generated at
configure time, so the repository holds no large binaries.

usage: make_pictures.py OUTPUT_FOLDER
"""
import os
import struct
import sys

PICTURES = {
    # file name: (width, height, top colour, bottom colour)
    "pavabout_about.bmp": (440, 315, (18, 52, 110), (120, 170, 220)),
    "pavabout_splash.bmp": (480, 350, (30, 90, 60), (170, 220, 190)),
}


def blend(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def pixel(x, y, width, height, top, bottom):
    if x in (0, width - 1) or y in (0, height - 1):
        return (0, 0, 0)
    if x in (4, width - 5) or y in (4, height - 5):
        return (255, 255, 255)
    colour = blend(top, bottom, y / (height - 1))
    # A light band behind the texts, in the upper part (about box) and the
    # lower part (splash window).
    if height * 0.10 < y < height * 0.28 or height * 0.80 < y < height * 0.95:
        colour = blend(colour, (255, 255, 255), 0.6)
    return colour


def bmp_bytes(width, height, top, bottom):
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):  # bottom row first
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y, width, height, top, bottom)
            row += bytes((b, g, r))
        row += b"\0" * (stride - width * 3)
        rows.append(bytes(row))
    bits = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(bits), 3780, 3780, 0, 0)
    head = b"BM" + struct.pack("<IHHI", 14 + len(info) + len(bits), 0, 0, 14 + len(info))
    return head + info + bits


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, (width, height, top, bottom) in PICTURES.items():
        data = bmp_bytes(width, height, top, bottom)
        path = os.path.join(folder, name)
        if os.path.exists(path) and open(path, "rb").read() == data:
            continue
        with open(path, "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
