#!/usr/bin/env python3
"""Draws the button strips of the report editor's two tool bars as BMP files
in 16 colours: one 16 x 15 picture per button position (separators and the
lists keep an empty slot), on the button face colour. Main bar: new
template, open template, save, open project, print preview, print, hide
empty tables, about. Navigation bar: previous and next page, zoom in and
out, full page, page width and the page guides. Our own artwork; run it in
this folder to rewrite the files.
"""
import struct

from make_symbols import PALETTE

WIDTH, HEIGHT = 16, 15
BLACK, NAVY, TEAL, GREY, SILVER, WHITE, YELLOW, RED = 0, 4, 6, 8, 7, 15, 11, 9


def outline(x, y, left, top, right, bottom):
    return (x in (left, right) and top <= y <= bottom) or (y in (top, bottom) and left <= x <= right)


def sheet(x, y):
    if outline(x, y, 3, 1, 12, 13):
        return BLACK
    if 4 <= x <= 11 and 2 <= y <= 12:
        return WHITE
    return None


def new_template(x, y):
    if (x, y) in ((12, 1), (13, 2), (11, 2), (12, 3)):
        return YELLOW
    return sheet(x, y)


def folder(x, y):
    if outline(x, y, 1, 4, 14, 12) or (y == 2 and 1 <= x <= 6) or (x in (1, 6) and 2 <= y <= 4):
        return BLACK
    if 2 <= x <= 13 and 5 <= y <= 11:
        return YELLOW
    return None


def save(x, y):
    if outline(x, y, 2, 1, 13, 13):
        return BLACK
    if 4 <= x <= 11 and 2 <= y <= 6:
        return WHITE
    if 5 <= x <= 10 and 9 <= y <= 12:
        return SILVER
    if 3 <= x <= 12 and 2 <= y <= 12:
        return NAVY
    return None


def project(x, y):
    if 8 <= x <= 14 and 7 <= y <= 13:
        return TEAL if not outline(x, y, 8, 7, 14, 13) else BLACK
    return folder(x, y)


def lens(x, y, cx=6, cy=6, r=4):
    d = (x - cx) ** 2 + (y - cy) ** 2
    if r * r - 3 <= d <= r * r + 3:
        return BLACK
    if d < r * r - 3:
        return WHITE
    if x >= 9 and y >= 9 and abs((x - 9) - (y - 9)) <= 1 and x <= 13:
        return BLACK
    return None


def preview(x, y):
    value = lens(x, y, 8, 7, 4)
    return value if value is not None else sheet(x, y)


def printer(x, y):
    if outline(x, y, 1, 6, 14, 11):
        return BLACK
    if 2 <= x <= 13 and 7 <= y <= 10:
        return SILVER
    if outline(x, y, 4, 1, 11, 6) or outline(x, y, 4, 11, 11, 14):
        return BLACK
    if 5 <= x <= 10 and (2 <= y <= 5 or 12 <= y <= 13):
        return WHITE
    return None


def grid(x, y):
    if 1 <= x <= 14 and 2 <= y <= 12 and (x in (1, 5, 10, 14) or y in (2, 6, 9, 12)):
        return BLACK
    if 1 <= x <= 14 and 2 <= y <= 12:
        return WHITE
    return None


def hide_empty(x, y):
    if abs(x - y) <= 0 and 3 <= x <= 12 or abs(x + y - 15) <= 0 and 3 <= x <= 12:
        return RED
    return grid(x, y)


def about(x, y):
    if (x - 7.5) ** 2 + (y - 7) ** 2 <= 42:
        if x in (7, 8) and (y in (3, 4) or 6 <= y <= 11):
            return WHITE
        return NAVY
    return None


def arrow(left):
    def draw(x, y):
        depth = abs(y - 7)
        tip = 3 if left else 12
        if left and tip + depth <= x <= 7 and depth <= 4:
            return BLACK
        if not left and 8 <= x <= tip - depth and depth <= 4:
            return BLACK
        if (left and 8 <= x <= 12 or not left and 3 <= x <= 7) and 6 <= y <= 8:
            return BLACK
        return None
    return draw


def zoom(plus):
    def draw(x, y):
        if y == 6 and 4 <= x <= 8 or plus and x == 6 and 4 <= y <= 8:
            return BLACK
        return lens(x, y)
    return draw


def full_page(x, y):
    return sheet(x, y)


def page_width(x, y):
    if y == 7 and 1 <= x <= 14 or (x, y) in ((2, 6), (2, 8), (13, 6), (13, 8)):
        return RED
    return sheet(x, y)


def guides(x, y):
    if x in (5, 10) and 2 <= y <= 12 and y % 2 == 0 or y in (4, 10) and 4 <= x <= 11 and x % 2 == 0:
        return RED
    return sheet(x, y)


def empty(x, y):
    return None


MAIN = [new_template, folder, save, empty, project, empty, empty, empty, preview, printer, empty, hide_empty, empty,
        about]
NAVIGATION = [empty, empty, arrow(True), empty, arrow(False), empty, empty, zoom(True), zoom(False), full_page,
              page_width, empty, guides]


def strip_bytes(pictures):
    width = WIDTH * len(pictures)
    stride = (width // 2 + 3) // 4 * 4
    rows = []
    for y in range(HEIGHT - 1, -1, -1):  # bottom row first
        row = bytearray()
        for x in range(0, width, 2):
            pair = []
            for px in (x, x + 1):
                value = pictures[px // WIDTH](px % WIDTH, y)
                pair.append(SILVER if value is None else value)
            row.append(pair[0] << 4 | pair[1])
        row.extend(b"\0" * (stride - len(row)))
        rows.append(bytes(row))
    bits = b"".join(rows)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    info = struct.pack("<IiiHHIIiiII", 40, width, HEIGHT, 1, 4, 0, len(bits), 3780, 3780, 16, 0)
    offset = 14 + len(info) + len(palette)
    head = b"BM" + struct.pack("<IHHI", offset + len(bits), 0, 0, offset)
    return head + info + palette + bits


if __name__ == "__main__":
    for name, pictures in (("toolbar_main.bmp", MAIN), ("toolbar_navigation.bmp", NAVIGATION)):
        with open(name, "wb") as out:
            out.write(strip_bytes(pictures))
