#!/usr/bin/env python3
"""Draws the progress window's two pictures as 24-bit BMP files: a card
programmer with a card in its slot, and the card mark (a memory card with its
cut corner and contact field). Plain artwork of our own, drawn at configure
time so the repository holds no binaries.

usage: make_pictures.py OUTPUT_FOLDER
"""
import os
import struct
import sys

GREY, DARK, GOLD, WHITE, BLUE = (200, 200, 200), (60, 60, 70), (212, 175, 55), (255, 255, 255), (40, 80, 160)


def card(x, y, w, h):
    """A card of w x h with its upper right corner cut."""
    cut = w // 4
    if x >= w - cut + (y - 0) and y < cut:
        return WHITE
    if x in (0, w - 1) or y in (0, h - 1) or x - (w - cut) == y:
        return DARK
    if w // 4 <= x < w * 3 // 4 and h // 3 <= y < h * 2 // 3:
        return GOLD
    return BLUE


def programmer(x, y):
    if 4 <= x < 28 and 14 <= y < 28:
        return DARK if x in (4, 27) or y in (14, 27) else GREY
    if 10 <= x < 22 and 2 <= y < 14:
        return card(x - 10, y - 2, 12, 16)
    if 22 <= x < 26 and 22 <= y < 25:
        return (0, 160, 0)
    return WHITE


def mark(x, y):
    if 2 <= x < 22 and 2 <= y < 30:
        return card(x - 2, y - 2, 20, 28)
    return WHITE


PICTURES = {"card_picture.bmp": (32, 32, programmer), "card_mark.bmp": (24, 32, mark)}


def bmp_bytes(width, height, paint):
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = paint(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (stride - width * 3)
        rows.append(bytes(row))
    bits = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(bits), 3780, 3780, 0, 0)
    head = b"BM" + struct.pack("<IHHI", 14 + len(info) + len(bits), 0, 0, 14 + len(info))
    return head + info + bits


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, (width, height, paint) in PICTURES.items():
        data = bmp_bytes(width, height, paint)
        path = os.path.join(folder, name)
        if os.path.exists(path) and open(path, "rb").read() == data:
            continue
        with open(path, "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
