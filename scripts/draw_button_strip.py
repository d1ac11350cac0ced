#!/usr/bin/env python3
"""Writes a 24-bit BMP strip of simple tool-bar button pictures.

usage: draw_button_strip.py OUT.bmp COUNT [WIDTH HEIGHT]

Each picture is a coloured tile on the grey (C0C0C0) face colour, which tool
bars show through, with the picture's number marked as dots, so that every
button of a strip looks different. The output depends only on the arguments.
"""
import sys

from bmp24 import write_bmp24

PALETTE = [(0, 0, 128), (0, 128, 0), (128, 0, 0), (0, 128, 128), (128, 0, 128), (128, 128, 0),
           (0, 0, 255), (0, 160, 0), (192, 0, 0), (64, 64, 64)]
FACE = (192, 192, 192)


def picture_pixel(index, x, y, width, height):
    if x in (0, width - 1) or y in (0, height - 1):
        return FACE
    colour = PALETTE[index % len(PALETTE)]
    if x in (1, width - 2) or y in (1, height - 2):
        return (0, 0, 0)
    # The number, in binary, as white dots along the middle row.
    bit = (x - 3) // 2
    if y in (height // 2, height // 2 + 1) and 0 <= bit < 6 and (x - 3) % 2 == 0 and (index + 1) >> bit & 1:
        return (255, 255, 255)
    return colour


def main():
    out, count = sys.argv[1], int(sys.argv[2])
    width = int(sys.argv[3]) if len(sys.argv) > 3 else 16
    height = int(sys.argv[4]) if len(sys.argv) > 4 else 15
    rows = [[picture_pixel(x // width, x % width, y, width, height) for x in range(width * count)]
            for y in range(height)]
    write_bmp24(out, rows)


if __name__ == "__main__":
    main()
