#!/usr/bin/env python3
"""Draws picture 183 of the status bar: a small panel (15 x 15) on the button
face grey, at 24 bits per pixel. Run it from this folder to write
status_pane.bmp."""
import struct

W = H = 15
FACE, DARK, SCREEN, KEY, LIGHT = (192, 192, 192), (64, 64, 64), (32, 96, 160), (128, 128, 128), (220, 220, 220)
px = [[FACE] * W for _ in range(H)]
for y in range(1, 14):
    for x in range(1, 14):
        px[y][x] = DARK if x in (1, 13) or y in (1, 13) else LIGHT
for y in range(3, 9):
    for x in range(3, 12):
        px[y][x] = SCREEN
for x in (3, 6, 9):
    for y in (10, 11):
        px[y][x] = KEY
        px[y][x + 1] = KEY
stride = (W * 3 + 3) & ~3
rows = []
for line in reversed(px):
    b = b"".join(bytes((c[2], c[1], c[0])) for c in line)
    rows.append(b + b"\0" * (stride - len(b)))
data = b"".join(rows)
header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
with open("status_pane.bmp", "wb") as out:
    out.write(header + info + data)
