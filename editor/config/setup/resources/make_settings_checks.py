#!/usr/bin/env python3
"""Draws settings-checks.bmp: the four state images of the settings check
list (unchecked and checked, disabled then enabled), 16 x 16 each, on green,
the list's mask colour."""
import struct

W, H, N = 16, 16, 4
GREEN, WHITE, BLACK, GREY, LIGHT = (0, 255, 0), (255, 255, 255), (0, 0, 0), (128, 128, 128), (224, 224, 224)
TICK = [(4, 7), (5, 8), (6, 9), (7, 8), (8, 7), (9, 6), (10, 5), (11, 4),
        (4, 8), (5, 9), (6, 10), (7, 9), (8, 8), (9, 7), (10, 6), (11, 5)]


def image(checked, enabled):
    rows = [[GREEN] * W for _ in range(H)]
    frame, fill, mark = (BLACK, WHITE, BLACK) if enabled else (GREY, LIGHT, GREY)
    for y in range(2, 14):
        for x in range(2, 14):
            rows[y][x] = frame if x in (2, 13) or y in (2, 13) else fill
    if checked:
        for x, y in TICK:
            rows[y][x] = mark
    return rows


images = [image(False, False), image(True, False), image(False, True), image(True, True)]
stride = (W * N * 3 + 3) & ~3
pixels = bytearray()
for y in reversed(range(H)):
    line = bytearray()
    for picture in images:
        for r, g, b in picture[y]:
            line += bytes((b, g, r))
    pixels += line + bytes(stride - len(line))
header = struct.pack("<IiiHHIIiiII", 40, W * N, H, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
with open("settings-checks.bmp", "wb") as out:
    out.write(b"BM" + struct.pack("<IHHI", 14 + len(header) + len(pixels), 0, 0, 54) + header + pixels)
