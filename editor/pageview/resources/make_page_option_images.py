#!/usr/bin/env python3
"""Draws the page options tree's pictures: seven 20 x 16 images in one 24-bit
bitmap on pure green (the mask colour). 0-3 a page with its links (none,
previous, next, both), 4 a special page, 5 a special page selected, 6 a
folder."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "scripts"))
from bmp24 import write_bmp24  # noqa: E402

CELL, HEIGHT, COUNT = 20, 16, 7
WIDTH = CELL * COUNT
GREEN, BLACK, WHITE = (0, 255, 0), (0, 0, 0), (255, 255, 255)
BLUE, YELLOW, RED = (0, 0, 160), (224, 192, 0), (192, 0, 0)


def page(pixels, x0, fill):
    for y in range(2, 14):
        for x in range(6, 14):
            edge = y in (2, 13) or x in (6, 13)
            pixels[y][x0 + x] = BLACK if edge else fill


def arrow(pixels, x0, left):
    for i in range(4):
        for y in range(8 - i, 9 + i):
            x = (1 + i) if left else (18 - i)
            pixels[y][x0 + x] = BLUE


def glyphs():
    pixels = [[GREEN] * WIDTH for _ in range(HEIGHT)]
    for index in range(4):
        x0 = index * CELL
        page(pixels, x0, WHITE)
        if index & 1:
            arrow(pixels, x0, True)
        if index & 2:
            arrow(pixels, x0, False)
    page(pixels, 4 * CELL, YELLOW)
    page(pixels, 5 * CELL, RED)
    for y in range(4, 14):  # the folder
        for x in range(2, 18):
            edge = y in (4, 13) or x in (2, 17)
            pixels[y][6 * CELL + x] = BLACK if edge else YELLOW
    for x in range(2, 9):
        pixels[3][6 * CELL + x] = BLACK
    return pixels


if __name__ == '__main__':
    write_bmp24(sys.argv[1] if len(sys.argv) > 1 else 'PageOptionImages.bmp', glyphs())
