#!/usr/bin/env python3
"""Draws the three check pictures of the print setup dialog's data set tree
as 16 x 16 BMP files in 16 colours: a white box with a black edge, empty,
half filled in grey, or with a check mark. Everything outside the box is
olive, the colour the tree's image list treats as transparent. Our own
artwork; run it in this folder to rewrite the files.
"""
import struct

from make_symbols import PALETTE, SIZE, check

BLACK, OLIVE, GREY, WHITE = 0, 3, 8, 15


def box(inside):
    def colour(x, y):
        if not (2 <= x <= 13 and 2 <= y <= 13):
            return OLIVE
        if x in (2, 13) or y in (2, 13):
            return BLACK
        return inside(x, y)
    return colour


def empty(x, y):
    return WHITE


def partly(x, y):
    return GREY if 5 <= x <= 10 and 5 <= y <= 10 else WHITE


def checked(x, y):
    return BLACK if check(x, y) and 3 <= y <= 12 else WHITE


def bmp_bytes(colour):
    rows = []
    for y in range(SIZE - 1, -1, -1):  # bottom row first
        row = bytearray()
        for x in range(0, SIZE, 2):
            row.append(colour(x, y) << 4 | colour(x + 1, y))
        rows.append(bytes(row))
    bits = b"".join(rows)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 4, 0, len(bits), 3780, 3780, 16, 0)
    offset = 14 + len(info) + len(palette)
    head = b"BM" + struct.pack("<IHHI", offset + len(bits), 0, 0, offset)
    return head + info + palette + bits


PICTURES = {
    "print_not_checked.bmp": box(empty),
    "print_partly_checked.bmp": box(partly),
    "print_checked.bmp": box(checked),
}

if __name__ == "__main__":
    for name, colour in PICTURES.items():
        with open(name, "wb") as out:
            out.write(bmp_bytes(colour))
