#!/usr/bin/env python3
"""Draws the pictures of the project workspace's tabs (16 x 16, 24 bits per
pixel, on the button face grey): 235 the graphics library (a framed
landscape), 419 the stock objects (a push button and a lamp) and 97 the
project (a tree of pages). Run it from this folder to write
workspace_tab_235.bmp, workspace_tab_419.bmp and workspace_tab_97.bmp."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "scripts"))
from bmp24 import write_bmp24  # noqa: E402

W = H = 16
FACE, DARK, WHITE = (192, 192, 192), (64, 64, 64), (255, 255, 255)
SKY, HILL, SUN, LAMP, PAGE = (96, 160, 224), (32, 128, 48), (240, 208, 32), (224, 48, 32), (248, 248, 232)


def canvas():
    return [[FACE] * W for _ in range(H)]


def box(px, x0, y0, x1, y1, edge, inside):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            px[y][x] = edge if x in (x0, x1) or y in (y0, y1) else inside


def graphics():
    px = canvas()
    box(px, 1, 2, 14, 13, DARK, SKY)
    for x in range(2, 14):
        for y in range(8 + abs(x - 7) // 2 if x < 10 else 10, 13):
            px[y][x] = HILL
    for y in range(4, 7):
        for x in range(10, 13):
            px[y][x] = SUN
    return px


def objects():
    px = canvas()
    box(px, 1, 3, 9, 12, DARK, WHITE)
    box(px, 3, 5, 7, 10, DARK, FACE)
    for y in range(6, 11):
        for x in range(11, 15):
            if (x - 12.5) ** 2 + (y - 8) ** 2 <= 4:
                px[y][x] = LAMP
    return px


def project():
    px = canvas()
    box(px, 1, 1, 6, 5, DARK, PAGE)
    for y in range(6, 14):
        px[y][3] = DARK
    for y0 in (6, 10):
        px[y0 + 2][4] = DARK
        px[y0 + 2][5] = DARK
        box(px, 6, y0, 14, y0 + 3, DARK, PAGE)
    return px


write_bmp24("workspace_tab_235.bmp", graphics())
write_bmp24("workspace_tab_419.bmp", objects())
write_bmp24("workspace_tab_97.bmp", project())
