#!/usr/bin/env python3
"""Draws the pictures of the preference pages as 16 x 16 BMP files in 16
colours: the folder of the Browse buttons and the upright and the lying
sheet of the paper orientation. Our own artwork; run it in this folder to
rewrite the files.
"""
from make_symbols import bmp_bytes


def folder(x, y):
    tab = 2 <= x <= 6 and y == 3
    body = 1 <= x <= 14 and 4 <= y <= 12
    return tab or (body and (x in (1, 14) or y in (4, 6, 12)))


def sheet(left, top, right, bottom):
    def draw(x, y):
        inside = left <= x <= right and top <= y <= bottom
        return inside and (x in (left, right) or y in (top, bottom) or (y - top) % 3 == 0 and x < right - 1)
    return draw


PICTURES = {
    "browse_folder.bmp": folder,
    "portrait.bmp": sheet(4, 1, 11, 14),
    "landscape.bmp": sheet(1, 4, 14, 11),
}

if __name__ == "__main__":
    for name, draw in PICTURES.items():
        with open(name, "wb") as out:
            out.write(bmp_bytes(draw))
