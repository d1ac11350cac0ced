#!/usr/bin/env python3
"""Draws bitmap 1201 of the tag selection list: one row of three 22 x 17 icons
(closed folder, open folder, tag) in a 68 x 17 strip of 4 bits per pixel.
Palette entry 0 is the background: the list replaces it with its window colour.
Run it from this folder to write tag_icons.bmp."""
import struct

WIDTH, HEIGHT, CELL = 68, 17, 22
PALETTE = [(0xFF, 0x00, 0xFF), (0, 0, 0), (0x80, 0x80, 0x80), (0xFF, 0xFF, 0xFF),
           (0xFF, 0xD8, 0x40), (0xC0, 0x98, 0x20), (0x40, 0x80, 0xE0), (0x20, 0x50, 0xA0)]
PALETTE += [(0, 0, 0)] * (16 - len(PALETTE))
BACK, BLACK, GREY, WHITE, YELLOW, DARK_YELLOW, BLUE, DARK_BLUE = range(8)

pixels = [[BACK] * WIDTH for _ in range(HEIGHT)]  # row 0 is the top


def rect(x0, y0, x1, y1, colour, outline=BLACK):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            edge = x in (x0, x1) or y in (y0, y1)
            pixels[y][x] = outline if edge else colour


def closed_folder(left):
    rect(left + 2, 3, left + 9, 6, YELLOW)           # tab
    rect(left + 2, 5, left + 19, 14, YELLOW)         # body


def open_folder(left):
    rect(left + 2, 3, left + 9, 6, DARK_YELLOW)
    rect(left + 2, 5, left + 17, 14, DARK_YELLOW)
    for y in range(8, 15):                           # the front flap, slanted
        shift = (14 - y) // 2
        for x in range(left + 4 + shift, left + 20 + shift - 3):
            pixels[y][x] = BLACK if y in (8, 14) else YELLOW
        pixels[y][left + 4 + shift] = BLACK
        pixels[y][left + 16 + shift] = BLACK


def tag(left):
    rect(left + 6, 4, left + 19, 12, BLUE)
    for y in range(4, 13):                           # the pointed end
        depth = 4 - abs(8 - y)
        for x in range(left + 6 - depth, left + 6):
            pixels[y][x] = BLUE
        pixels[y][left + 6 - depth] = BLACK
    pixels[8][left + 8] = WHITE                      # the hole
    for x in range(left + 11, left + 18):
        pixels[8][x] = DARK_BLUE


closed_folder(0)
open_folder(CELL)
tag(2 * CELL)

stride = ((WIDTH * 4 + 31) // 32) * 4
rows = b""
for y in reversed(range(HEIGHT)):                    # bottom-up
    line = bytearray(stride)
    for x in range(WIDTH):
        line[x // 2] |= pixels[y][x] << (0 if x % 2 else 4)
    rows += bytes(line)
palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 4, 0, len(rows), 2835, 2835, 16, 0)
offset = 14 + len(info) + len(palette)
with open("tag_icons.bmp", "wb") as out:
    out.write(b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset) + info + palette + rows)
