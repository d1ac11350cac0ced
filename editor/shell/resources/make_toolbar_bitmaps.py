#!/usr/bin/env python3
"""Draws the pictures of the main frame's tool bars: one strip a resource, one
picture a command in the order of the resource's command list, each a small
coloured tile with a two-letter mark. Small strips are 16 x 15 a picture,
large ones 24 x 23. The background is the button face grey.
Run it from this folder to write toolbars/*.bmp."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "scripts"))
from bmp24 import write_bmp24  # noqa: E402

FACE = (192, 192, 192)
FONT = {  # 3 x 5 pixel letters, rows top to bottom
    'A': ["010", "101", "111", "101", "101"], 'B': ["110", "101", "110", "101", "110"],
    'C': ["011", "100", "100", "100", "011"], 'D': ["110", "101", "101", "101", "110"],
    'E': ["111", "100", "110", "100", "111"], 'F': ["111", "100", "110", "100", "100"],
    'G': ["011", "100", "101", "101", "011"], 'H': ["101", "101", "111", "101", "101"],
    'I': ["111", "010", "010", "010", "111"], 'K': ["101", "101", "110", "101", "101"],
    'L': ["100", "100", "100", "100", "111"], 'M': ["101", "111", "111", "101", "101"],
    'N': ["110", "101", "101", "101", "101"], 'O': ["010", "101", "101", "101", "010"],
    'P': ["110", "101", "110", "100", "100"], 'R': ["110", "101", "110", "101", "101"],
    'S': ["011", "100", "010", "001", "110"], 'T': ["111", "010", "010", "010", "010"],
    'U': ["101", "101", "101", "101", "111"], 'V': ["101", "101", "101", "101", "010"],
    'W': ["101", "101", "111", "111", "101"], 'X': ["101", "101", "010", "101", "101"],
    'Z': ["111", "001", "010", "100", "111"], '+': ["000", "010", "111", "010", "000"],
    '-': ["000", "000", "111", "000", "000"], '?': ["110", "001", "010", "000", "010"],
    '1': ["010", "110", "010", "010", "111"], '2': ["110", "001", "010", "100", "111"],
    '3': ["110", "001", "010", "001", "110"], '4': ["101", "101", "111", "001", "001"],
    '5': ["111", "100", "110", "001", "110"], '6': ["011", "100", "110", "101", "010"],
    '7': ["111", "001", "010", "010", "010"], '8': ["010", "101", "010", "101", "010"],
    '9': ["010", "101", "011", "001", "110"], '<': ["001", "010", "100", "010", "001"],
    '>': ["100", "010", "001", "010", "100"], '=': ["000", "111", "000", "111", "000"],
}
TILES = [(32, 64, 160), (0, 128, 96), (160, 64, 32), (112, 48, 144), (0, 112, 160), (128, 96, 0)]

# Resource number -> (command, mark) in strip order.
STRIPS = {
    215: [(57600, "NW"), (57601, "OP"), (57603, "SV"), (57607, "PR"), (57635, "CT"), (57634, "CP"),
          (57637, "PS"), (57643, "UN"), (57644, "RE"), (32778, "Z+"), (32779, "Z-")],
    217: [(32788, "PS"), (32789, "CC"), (32797, "NS"), (32790, "FN"), (32836, "KM"), (32792, "AL"),
          (32793, "PW"), (32794, "DL"), (32795, "UL"), (32796, "GR"), (33187, "SP"), (33184, "CM"),
          (33183, "OM"), (32800, "IG"), (32801, "GL")],
    223: [(33024, "SC"), (33025, "SL"), (33019, "TX"), (33022, "SL"), (33027, "LN"), (33023, "SR"),
          (33021, "RC"), (33029, "OV"), (33037, "BM"), (33036, "CB"), (32827, "PK"), (32828, "AK"),
          (32829, "PB"), (32830, "IP"), (32833, "GB"), (32831, "SS"), (32832, "IL"), (32988, "MI"),
          (32995, "TW"), (33185, "VI")],
    226: [(32780, "NF"), (32781, "BG"), (32782, "TM"), (32802, "DG"), (32783, "AT"), (32850, "TI"),
          (32846, "DA"), (32989, "TT")],
    432: [(33050, "GR"), (33054, "SN"), (33092, "CM"), (33065, "AL"), (33071, "SZ"), (33076, "OR"),
          (33104, "GP"), (33105, "UG"), (33069, "LC"), (33070, "FC"), (33078, "TC"), (32993, "<<"),
          (32992, "=="), (32991, ">>"), (33094, "AL"), (33090, "LD")],
    451: [(33124 + i, "T" + str(i + 1)) for i in range(9)],
    222: [(32799, "PM"), (32771, "PT"), (32847, "PV"), (32824, "FS"), (57664, "??")],
    220: [(32775, "PG"), (32772, "VA"), (32773, "CK"), (32774, "SM"), (57650, "WC"), (57651, "WT"),
          (57652, "WA")],
    440: [(33067, "VV")],
    445: [(33056, "AL"), (33059, "AC"), (33060, "AR"), (33057, "AT"), (33058, "AM"), (33061, "AB")],
    1066: [(33072, "SW"), (33073, "SH"), (33074, "SB")],
    1067: [(33045, "TF"), (33046, "TB"), (33047, "FW"), (33048, "BW")],
}
LARGE = {215: 216, 217: 218, 223: 242, 226: 224, 432: 434, 451: 450, 222: 221, 220: 219, 440: 441}


def picture(mark, colour, width, height, scale):
    pixels = [[FACE] * width for _ in range(height)]
    for y in range(1, height - 1):
        for x in range(1, width - 1):
            corner = (x in (1, width - 2)) and (y in (1, height - 2))
            pixels[y][x] = FACE if corner else colour
    left = (width - (7 * scale)) // 2
    top = (height - 5 * scale) // 2
    for n, letter in enumerate(mark[:2]):
        for row, bits in enumerate(FONT.get(letter, FONT['?'])):
            for col, bit in enumerate(bits):
                if bit == "1":
                    for dy in range(scale):
                        for dx in range(scale):
                            pixels[top + row * scale + dy][left + (n * 4 + col) * scale + dx] = (255, 255, 255)
    return pixels


def write(path, strip, width, height, scale):
    images = [picture(mark, TILES[i % len(TILES)], width, height, scale) for i, (_, mark) in enumerate(strip)]
    rows = [[pixel for image in images for pixel in image[y]] for y in range(height)]
    write_bmp24(path, rows)


os.makedirs("toolbars", exist_ok=True)
for number, strip in STRIPS.items():
    write("toolbars/tb%d.bmp" % number, strip, 16, 15, 1)
    if number in LARGE:
        write("toolbars/tb%d.bmp" % LARGE[number], strip, 24, 23, 2)
