"""Writes 24-bit Windows bitmaps (BITMAPFILEHEADER + BITMAPINFOHEADER, bottom-up
rows padded to four bytes) from rows of (r, g, b) pixels, top row first.
The resource scripts draw their pictures as such rows and share this writer,
so every picture they make has the same header fields."""
import struct


def bmp24_bytes(rows):
    height = len(rows)
    width = len(rows[0]) if rows else 0
    stride = (width * 3 + 3) & ~3
    data = bytearray()
    for line in reversed(rows):
        packed = b"".join(bytes((b, g, r)) for (r, g, b) in line)
        data += packed + b"\0" * (stride - len(packed))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + bytes(data)


def write_bmp24(path, rows):
    with open(path, "wb") as out:
        out.write(bmp24_bytes(rows))
