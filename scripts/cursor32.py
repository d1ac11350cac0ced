"""Writes 32 x 32 monochrome Windows cursor (.cur) files from rows of pixels,
top row first, each BLACK, WHITE or CLEAR (the screen shows through).
The cursor scripts of the suite share this writer."""
import struct

SIZE = 32
BLACK, WHITE, CLEAR = 0, 1, 2


def cur_bytes(pixels, hotspot):
    stride = 4  # 32 one-bit pixels per row
    xor_rows, and_rows = [], []
    for row in reversed(pixels):  # bottom row first
        xor_bits = and_bits = 0
        for x, p in enumerate(row):
            bit = 1 << (31 - x)
            if p == WHITE:
                xor_bits |= bit
            elif p == CLEAR:
                and_bits |= bit
        xor_rows.append(struct.pack(">I", xor_bits))
        and_rows.append(struct.pack(">I", and_bits))
    masks = b"".join(xor_rows) + b"".join(and_rows)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 1, 0, len(masks), 0, 0, 2, 0)
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    image = info + palette + masks
    header = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 2, 0, hotspot[0], hotspot[1], len(image), 6 + 16)
    assert stride * SIZE * 2 == len(masks)
    return header + entry + image
