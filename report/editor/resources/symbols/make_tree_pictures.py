#!/usr/bin/env python3
"""Draws the pictures of the report structure tree as 16 x 16 BMP files in
16 colours, one per kind of node: the report (a stack of sheets), a section
(a folder), a page (a sheet with a folded corner), a band (a strip across a
sheet), a text (the letter T), a bitmap (hills in a frame), a table (a grid),
a line (a diagonal), a date (a calendar), a time (a clock) and a page
number (a hash sign). White is transparent. Our own artwork; run it in this
folder to rewrite the files.
"""
from make_print_pictures import bmp_bytes

BLACK, NAVY, TEAL, GREY, SILVER, WHITE = 0, 4, 6, 8, 7, 15


def picture(draw):
    def colour(x, y):
        value = draw(x, y)
        return WHITE if value is None else value
    return colour


def outline(x, y, left, top, right, bottom):
    return (x in (left, right) and top <= y <= bottom) or (y in (top, bottom) and left <= x <= right)


def report(x, y):
    if outline(x, y, 5, 1, 14, 11):
        return BLACK
    if outline(x, y, 1, 4, 10, 14):
        return NAVY
    if 2 <= x <= 9 and 5 <= y <= 13:
        return SILVER
    return None


def section(x, y):
    if outline(x, y, 1, 4, 14, 13) or (y == 2 and 1 <= x <= 6) or (x in (1, 6) and 2 <= y <= 4):
        return BLACK
    if 2 <= x <= 13 and 5 <= y <= 12:
        return TEAL
    return None


def page(x, y):
    if x + y == 20 and 10 <= x <= 13:
        return BLACK
    if (x == 3 and 1 <= y <= 14) or (y == 14 and 3 <= x <= 13) or (y == 1 and 3 <= x <= 9) or (x == 13 and 7 <= y <= 14):
        return BLACK
    if 4 <= x <= 12 and 2 <= y <= 13 and x + y < 20:
        return WHITE if (y % 3) else SILVER
    return None


def band(x, y):
    if outline(x, y, 2, 1, 13, 14):
        return BLACK
    if 3 <= x <= 12 and 6 <= y <= 9:
        return NAVY
    return None


def text(x, y):
    if 2 <= y <= 3 and 2 <= x <= 13:
        return BLACK
    if 7 <= x <= 8 and 2 <= y <= 13:
        return BLACK
    return None


def bitmap(x, y):
    if outline(x, y, 1, 2, 14, 13):
        return BLACK
    if 2 <= x <= 13 and 3 <= y <= 12:
        if y >= 12 - (x % 6 if x < 8 else 6 - (x - 8) % 6):
            return TEAL
        if (x - 10) ** 2 + (y - 5) ** 2 <= 2:
            return NAVY
        return WHITE
    return None


def table(x, y):
    if 1 <= x <= 14 and 2 <= y <= 13 and (x in (1, 6, 10, 14) or y in (2, 6, 10, 13)):
        return BLACK
    if 2 <= x <= 13 and 3 <= y <= 5:
        return SILVER
    return None


def line(x, y):
    return BLACK if x + y in (15, 16) and 1 <= x <= 14 else None


def date(x, y):
    if outline(x, y, 1, 2, 14, 14):
        return BLACK
    if 2 <= x <= 13 and 3 <= y <= 5:
        return NAVY
    if x in (4, 7, 10) and y in (8, 11):
        return BLACK
    return None


def time(x, y):
    d = (x - 7.5) ** 2 + (y - 7.5) ** 2
    if 5.0 ** 2 <= d <= 6.5 ** 2:
        return BLACK
    if (x in (7, 8) and 3 <= y <= 8) or (y in (7, 8) and 7 <= x <= 11):
        return NAVY
    return None


def page_number(x, y):
    if x in (5, 10) and 2 <= y <= 13:
        return BLACK
    if y in (5, 10) and 2 <= x <= 13:
        return BLACK
    return None


PICTURES = {
    "tree_report.bmp": report,
    "tree_section.bmp": section,
    "tree_page.bmp": page,
    "tree_band.bmp": band,
    "tree_text.bmp": text,
    "tree_bitmap.bmp": bitmap,
    "tree_table.bmp": table,
    "tree_line.bmp": line,
    "tree_date.bmp": date,
    "tree_time.bmp": time,
    "tree_page_number.bmp": page_number,
}

if __name__ == "__main__":
    for name, draw in PICTURES.items():
        with open(name, "wb") as out:
            out.write(bmp_bytes(picture(draw)))
