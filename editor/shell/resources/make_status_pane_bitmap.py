#!/usr/bin/env python3
"""Draws picture 183 of the status bar: a small panel (15 x 15) on the button
face grey, at 24 bits per pixel. Run it from this folder to write
status_pane.bmp."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "scripts"))
from bmp24 import write_bmp24  # noqa: E402

W = H = 15
FACE, DARK, SCREEN, KEY, LIGHT = (192, 192, 192), (64, 64, 64), (32, 96, 160), (128, 128, 128), (220, 220, 220)
px = [[FACE] * W for _ in range(H)]
for y in range(1, 14):
    for x in range(1, 14):
        px[y][x] = DARK if x in (1, 13) or y in (1, 13) else LIGHT
for y in range(3, 9):
    for x in range(3, 12):
        px[y][x] = SCREEN
for x in (3, 6, 9):
    for y in (10, 11):
        px[y][x] = KEY
        px[y][x + 1] = KEY
write_bmp24("status_pane.bmp", px)
