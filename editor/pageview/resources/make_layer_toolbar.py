#!/usr/bin/env python3
"""Draws the Layers dialog's tool bar strip: four 16 x 15 pictures (insert,
delete, move up, move down) in one 24-bit bitmap, grey background."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "scripts"))
from bmp24 import write_bmp24  # noqa: E402

WIDTH, HEIGHT = 64, 15
GREY, BLACK, RED = (192, 192, 192), (0, 0, 0), (192, 0, 0)


def glyphs():
    pixels = [[GREY] * WIDTH for _ in range(HEIGHT)]
    for i in range(3, 12):  # insert: a plus
        pixels[7][i] = BLACK
        pixels[i][7] = BLACK
    for i in range(4, 11):  # delete: a cross
        pixels[i][16 + i] = RED
        pixels[i][16 + 14 - i] = RED
    for row in range(4, 11):  # move up: a triangle pointing up
        half = row - 4
        for x in range(7 - half, 8 + half):
            pixels[row][32 + x] = BLACK
    for row in range(4, 11):  # move down: pointing down
        half = 10 - row
        for x in range(7 - half, 8 + half):
            pixels[row][48 + x] = BLACK
    return pixels


if __name__ == '__main__':
    write_bmp24(sys.argv[1] if len(sys.argv) > 1 else 'LayerToolBar.bmp', glyphs())
