#!/usr/bin/env python3
"""Draws bitmap 176 of the new-project list: one 32 x 32 project icon (a page
with a panel screen on it) at 24 bits per pixel. Pure green (0, 255, 0) is the
mask colour the list makes transparent.
Run it from this folder to write new_project.bmp."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "scripts"))
from bmp24 import write_bmp24  # noqa: E402

SIZE = 32
GREEN, BLACK, WHITE, GREY, BLUE, CYAN = (0, 255, 0), (0, 0, 0), (255, 255, 255), (128, 128, 128), (32, 64, 160), (96, 200, 230)
pixels = [[GREEN] * SIZE for _ in range(SIZE)]  # row 0 is the top


def rect(x0, y0, x1, y1, colour, outline=BLACK):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            pixels[y][x] = outline if x in (x0, x1) or y in (y0, y1) else colour


rect(6, 2, 25, 29, WHITE)            # the page
rect(9, 6, 22, 17, BLUE, GREY)       # the panel's screen
rect(11, 8, 20, 15, CYAN, CYAN)
for x in range(9, 23, 3):            # the panel's keys
    rect(x, 20, x + 1, 21, GREY, GREY)
for y in (24, 26):                   # text lines
    rect(9, y, 22, y, GREY, GREY)

write_bmp24("new_project.bmp", pixels)
