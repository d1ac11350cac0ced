#!/usr/bin/env python3
"""Draws the Layers dialog's tool bar strip: four 16 x 15 pictures (insert,
delete, move up, move down) in one 24-bit bitmap, grey background."""
import struct
import sys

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


def write(path):
    row_size = (WIDTH * 3 + 3) // 4 * 4
    image = bytearray()
    for row in reversed(glyphs()):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        image += line + bytes(row_size - len(line))
    header = struct.pack('<2sIHHI', b'BM', 54 + len(image), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, WIDTH, HEIGHT, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    with open(path, 'wb') as out:
        out.write(header + info + image)


if __name__ == '__main__':
    write(sys.argv[1] if len(sys.argv) > 1 else 'LayerToolBar.bmp')
