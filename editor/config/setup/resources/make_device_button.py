#!/usr/bin/env python3
"""Draws device-button.bmp: the picture of the buttons that open a device's
settings on the external devices page, a small network plug with an
ellipsis, 20 x 14 on the button face colour."""
import struct

W, H = 20, 14
FACE, DARK, BLUE = (192, 192, 192), (0, 0, 0), (0, 64, 160)
rows = [[FACE] * W for _ in range(H)]
# The plug: a blue body with a dark cable below.
for y in range(2, 8):
    for x in range(2, 10):
        rows[y][x] = BLUE
for y in range(8, 12):
    rows[y][5] = rows[y][6] = DARK
# The ellipsis.
for x0 in (12, 15, 18):
    for y in (10, 11):
        for x in (x0, x0 + 1):
            if x < W:
                rows[y][x] = DARK
stride = (W * 3 + 3) & ~3
pixels = bytearray()
for y in reversed(range(H)):
    line = bytearray()
    for r, g, b in rows[y]:
        line += bytes((b, g, r))
    pixels += line + bytes(stride - len(line))
header = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
with open("device-button.bmp", "wb") as out:
    out.write(b"BM" + struct.pack("<IHHI", 14 + len(header) + len(pixels), 0, 0, 54) + header + pixels)
