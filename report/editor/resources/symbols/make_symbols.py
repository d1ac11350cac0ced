#!/usr/bin/env python3
"""Draws the yes and no symbols of the data tables as 16 x 16 BMP files in
16 colours: check mark, filled circle, plus sign and filled square for yes;
blank, hollow circle, cross and minus bar for no. Black on white, our own
artwork. Run it in this folder to rewrite the files.
"""
import struct

SIZE = 16


def check(x, y):
    # Two strokes, two pixels thick: down-right from (3,8), then up-right to (13,3).
    return (3 <= x <= 6 and y - x in (5, 6)) or (6 <= x <= 13 and x + y in (18, 19))


def filled_circle(x, y):
    return (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 5.5 ** 2


def hollow_circle(x, y):
    d = (x - 7.5) ** 2 + (y - 7.5) ** 2
    return 4.0 ** 2 <= d <= 5.5 ** 2


def plus(x, y):
    return (7 <= x <= 8 and 2 <= y <= 13) or (7 <= y <= 8 and 2 <= x <= 13)


def filled_square(x, y):
    return 3 <= x <= 12 and 3 <= y <= 12


def blank(x, y):
    return False


def cross(x, y):
    return 3 <= x <= 12 and 3 <= y <= 12 and (abs(x - y) <= 0 or abs(x + y - 15) <= 0 or abs(x - y) == 1 and x > y or abs(x + y - 15) == 1 and x + y > 15)


def minus(x, y):
    return 3 <= x <= 12 and 7 <= y <= 8


SYMBOLS = {
    "yes_check.bmp": check,
    "yes_circle.bmp": filled_circle,
    "yes_plus.bmp": plus,
    "yes_square.bmp": filled_square,
    "no_blank.bmp": blank,
    "no_circle.bmp": hollow_circle,
    "no_cross.bmp": cross,
    "no_minus.bmp": minus,
}

# The sixteen standard colours; index 0 black, index 15 white.
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
           (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
           (255, 0, 255), (0, 255, 255), (255, 255, 255)]


def bmp_bytes(draw):
    rows = []
    for y in range(SIZE - 1, -1, -1):  # bottom row first
        row = bytearray()
        for x in range(0, SIZE, 2):
            hi = 0 if draw(x, y) else 15
            lo = 0 if draw(x + 1, y) else 15
            row.append(hi << 4 | lo)
        rows.append(bytes(row))  # 8 bytes: already a multiple of four
    bits = b"".join(rows)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 4, 0, len(bits), 3780, 3780, 16, 0)
    offset = 14 + len(info) + len(palette)
    head = b"BM" + struct.pack("<IHHI", offset + len(bits), 0, 0, offset)
    return head + info + palette + bits


if __name__ == "__main__":
    for name, draw in SYMBOLS.items():
        with open(name, "wb") as out:
            out.write(bmp_bytes(draw))
