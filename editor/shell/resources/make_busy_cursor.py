#!/usr/bin/env python3
"""Draws the busy cursor the document shows while a project opens: an
animated cursor ("ANICURSORS" 482) of eight 32 x 32 monochrome frames, an
hourglass whose sand runs from the top bulb to the bottom one, 150 ms a frame,
the hot spot in the middle.
Run it from this folder to write busy.ani."""
import struct

SIZE, FRAMES, JIFFIES = 32, 8, 9


def hourglass(frame):
    """Rows top down: 'X' black outline and sand, '.' white glass, ' ' clear."""
    rows = [[" "] * SIZE for _ in range(SIZE)]
    top, bottom = 4, 27
    for y in range(top, bottom + 1):
        if y in (top, bottom):
            for x in range(8, 24):
                rows[y][x] = "X"
            continue
        middle = (top + bottom) / 2
        half = max(1, int(7 * abs(y - middle) / (middle - top)))
        left, right = 16 - half - 1, 16 + half
        rows[y][left] = rows[y][right] = "X"
        for x in range(left + 1, right):
            rows[y][x] = "."
    # Sand: the top bulb empties and the bottom one fills as the frames go.
    top_sand = (FRAMES - 1 - frame) * 9 // (FRAMES - 1)
    bottom_sand = frame * 9 // (FRAMES - 1)
    for y in range(15 - top_sand, 15):
        for x in range(SIZE):
            if rows[y][x] == ".":
                rows[y][x] = "X"
    for y in range(bottom - bottom_sand, bottom):
        for x in range(SIZE):
            if rows[y][x] == ".":
                rows[y][x] = "X"
    if 0 < frame < FRAMES - 1:  # the running thread of sand
        for y in range(15, bottom - bottom_sand):
            rows[y][16] = "X"
    return rows


def cursor_file(rows):
    stride = 4
    xor, mask = bytearray(), bytearray()
    for row in reversed(rows):  # bottom row first
        x_bits = m_bits = 0
        for x, c in enumerate(row):
            bit = 1 << (31 - x)
            if c == ".":
                x_bits |= bit  # white
            if c == " ":
                m_bits |= bit  # clear
        xor += x_bits.to_bytes(stride, "big")
        mask += m_bits.to_bytes(stride, "big")
    dib = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 1, 0, 0, 0, 0, 0, 0)
    dib += bytes([0, 0, 0, 0, 255, 255, 255, 0]) + xor + mask
    head = struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 16, 16, len(dib), 22)
    return head + dib


def chunk(tag, data):
    out = tag + struct.pack("<I", len(data)) + data
    return out + (b"\0" if len(data) % 2 else b"")


anih = struct.pack("<9I", 36, FRAMES, FRAMES, SIZE, SIZE, 1, 1, JIFFIES, 1)
frames = b"fram" + b"".join(chunk(b"icon", cursor_file(hourglass(f))) for f in range(FRAMES))
body = b"ACON" + chunk(b"anih", anih) + chunk(b"LIST", frames)
with open("busy.ani", "wb") as out:
    out.write(b"RIFF" + struct.pack("<I", len(body)) + body)
