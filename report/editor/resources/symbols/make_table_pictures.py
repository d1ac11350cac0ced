#!/usr/bin/env python3
"""Draws the pictures of the table placement buttons as 16 x 16 BMP files in
16 colours: a page edge on both sides and a small grid standing at the left
margin, the centre, the right margin or across the whole width. Our own
artwork; run it in this folder to rewrite the files.
"""
from make_symbols import bmp_bytes


def table_at(first, last):
    def draw(x, y):
        edges = x in (0, 15)
        inside = first <= x <= last and 4 <= y <= 11
        grid = inside and (x in (first, last, (first + last) // 2) or y in (4, 7, 11))
        return edges or grid
    return draw


PICTURES = {
    "table_left.bmp": table_at(2, 8),
    "table_centre.bmp": table_at(5, 10),
    "table_right.bmp": table_at(7, 13),
    "table_full_width.bmp": table_at(2, 13),
}

if __name__ == "__main__":
    for name, draw in PICTURES.items():
        with open(name, "wb") as out:
            out.write(bmp_bytes(draw))
