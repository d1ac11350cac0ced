#!/usr/bin/env python3
"""Draws the pictures of the item pages' alignment buttons as 16 x 16 BMP
files in 16 colours: the neutral dot, the chosen place (a filled block),
arrows towards an edge or a corner, the two centre marks, and the three
text alignments. Black on white, our own artwork. Run it in this folder to
rewrite the files; it reuses the writer of make_symbols.py.
"""
from make_symbols import bmp_bytes


def neutral(x, y):
    return 7 <= x <= 8 and 7 <= y <= 8


def chosen(x, y):
    return 4 <= x <= 11 and 4 <= y <= 11


def arrow(dx, dy):
    """An arrow from the centre towards (dx, dy): a shaft and a head."""
    def draw(x, y):
        u, v = x - 7.5, y - 7.5
        # Coordinates along the arrow (a) and across it (b).
        length = (dx * dx + dy * dy) ** 0.5
        a = (u * dx + v * dy) / length
        b = (-u * dy + v * dx) / length
        shaft = -6 <= a <= 2 and abs(b) <= 1
        head = 1 <= a <= 6 and abs(b) <= 6 - a
        return shaft or head
    return draw


def horizontal_centre(x, y):
    # Two arrows meeting at a centre bar.
    bar = 7 <= x <= 8 and 2 <= y <= 13
    left = 1 <= x <= 5 and abs(y - 7.5) <= (x - 1) * 0.8 + 0.5
    right = 10 <= x <= 14 and abs(y - 7.5) <= (14 - x) * 0.8 + 0.5
    return bar or left or right


def vertical_centre(x, y):
    return horizontal_centre(y, x)


def text_lines(align):
    lengths = [12, 8, 12, 6]
    def draw(x, y):
        row = (y - 2) // 3
        if not (0 <= row < 4 and (y - 2) % 3 < 2):
            return False
        n = lengths[row]
        start = {0: 2, 1: (16 - n) // 2, 2: 14 - n}[align]
        return start <= x < start + n
    return draw


PICTURES = {
    "align_none.bmp": neutral,
    "align_chosen.bmp": chosen,
    "arrow_right.bmp": arrow(1, 0),
    "arrow_down.bmp": arrow(0, 1),
    "arrow_left.bmp": arrow(-1, 0),
    "arrow_up.bmp": arrow(0, -1),
    "arrow_up_left.bmp": arrow(-1, -1),
    "arrow_up_right.bmp": arrow(1, -1),
    "arrow_down_left.bmp": arrow(-1, 1),
    "arrow_down_right.bmp": arrow(1, 1),
    "centre_horizontal.bmp": horizontal_centre,
    "centre_vertical.bmp": vertical_centre,
    "text_left.bmp": text_lines(0),
    "text_centre.bmp": text_lines(1),
    "text_right.bmp": text_lines(2),
}

if __name__ == "__main__":
    for name, draw in PICTURES.items():
        with open(name, "wb") as out:
            out.write(bmp_bytes(draw))
