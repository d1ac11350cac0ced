#!/usr/bin/env python3
"""Draws the pictures of the report editor's start dialog (16 x 16, 16
colours: a template with a clock hand, a blank sheet, an opened sheet, a
light bulb) and its splash picture (350 x 300, 24 bits: a blue gradient
with a sheet of ruled paper). Our own artwork; run it in this folder to
rewrite the files.
"""
import struct

from make_symbols import bmp_bytes


def sheet_outline(x, y):
    return (x in (3, 12) and 1 <= y <= 14) or (y in (1, 14) and 3 <= x <= 12)


def last_used(x, y):
    return sheet_outline(x, y) or (x == 7 and 5 <= y <= 8) or (y == 8 and 7 <= x <= 10)


def blank(x, y):
    return sheet_outline(x, y)


def existing(x, y):
    return sheet_outline(x, y) or (y in (4, 7, 10) and 5 <= x <= 10)


def bulb(x, y):
    u, v = x - 7.5, y - 6
    glass = abs(u * u + v * v - 16) <= 5
    base = 6 <= x <= 9 and y in (11, 13)
    return glass or base


def splash_bytes(width=350, height=300):
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            on_sheet = 20 <= x <= 80 and 30 <= y <= 110
            ruled = on_sheet and (y - 30) % 10 == 0 and 26 <= x <= 74
            if ruled or (on_sheet and x in (20, 80)) or (on_sheet and y in (30, 110)):
                r, g, b = 40, 40, 90
            elif on_sheet:
                r, g, b = 250, 250, 250
            else:
                shade = 255 - y * 80 // height
                r, g, b = shade - 40, shade - 20, shade
            row += bytes((b, g, r))
        row += b"\0" * ((4 - len(row) % 4) % 4)
        rows.append(bytes(row))
    bits = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(bits), 3780, 3780, 0, 0)
    offset = 14 + len(info)
    return b"BM" + struct.pack("<IHHI", offset + len(bits), 0, 0, offset) + info + bits


PICTURES = {"start_last.bmp": last_used, "start_new.bmp": blank, "start_existing.bmp": existing, "start_tip.bmp": bulb}

if __name__ == "__main__":
    for name, draw in PICTURES.items():
        with open(name, "wb") as out:
            out.write(bmp_bytes(draw))
    with open("splash.bmp", "wb") as out:
        out.write(splash_bytes())
