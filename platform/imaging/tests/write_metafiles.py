#!/usr/bin/env python3
"""Writes the metafiles of the imaging tests from the published record
layouts of the Windows Metafile (WMF) and Enhanced Metafile (EMF) formats:
on a 200 x 150 canvas at 96 dots per inch a red rectangle, a blue ellipse,
a green triangle and a line of black text, every shape filled and drawn
without an outline. Also writes damaged copies. Usage: write_metafiles.py FOLDER
"""
import os
import struct
import sys

WIDTH, HEIGHT = 200, 150
RECT = (10, 10, 90, 60)
ELLIPSE = (110, 10, 190, 70)
TRIANGLE = [(20, 80), (90, 80), (55, 140)]
TEXT, TEXT_AT, TEXT_HEIGHT = "MIRAK", (110, 100), 20
RED, BLUE, GREEN, BLACK = (255, 0, 0), (0, 0, 255), (0, 128, 0), (0, 0, 0)


def colorref(rgb):
    return rgb[0] | rgb[1] << 8 | rgb[2] << 16


# --- WMF: a placeable header, the metafile header, then records whose size
# counts 16-bit words.
def wmf_record(function, params=b""):
    if len(params) % 2:
        params += b"\0"
    return struct.pack("<IH", 3 + len(params) // 2, function) + params


def wmf_file():
    records = []
    objects = 0

    def create(function, params):
        nonlocal objects
        records.append(wmf_record(function, params))
        records.append(wmf_record(0x012D, struct.pack("<H", objects)))  # META_SELECTOBJECT
        objects += 1

    records.append(wmf_record(0x0103, struct.pack("<H", 8)))  # META_SETMAPMODE anisotropic
    records.append(wmf_record(0x020B, struct.pack("<hh", 0, 0)))  # META_SETWINDOWORG y, x
    records.append(wmf_record(0x020C, struct.pack("<hh", HEIGHT, WIDTH)))  # META_SETWINDOWEXT y, x
    records.append(wmf_record(0x0102, struct.pack("<H", 1)))  # META_SETBKMODE transparent
    create(0x02FA, struct.pack("<HhhI", 5, 0, 0, 0))  # META_CREATEPENINDIRECT, PS_NULL
    for rgb, draw in ((RED, "rect"), (BLUE, "ellipse"), (GREEN, "polygon")):
        create(0x02FC, struct.pack("<HIH", 0, colorref(rgb), 0))  # META_CREATEBRUSHINDIRECT solid
        if draw == "rect":
            l, t, r, b = RECT
            records.append(wmf_record(0x041B, struct.pack("<hhhh", b, r, t, l)))  # META_RECTANGLE
        elif draw == "ellipse":
            l, t, r, b = ELLIPSE
            records.append(wmf_record(0x0418, struct.pack("<hhhh", b, r, t, l)))  # META_ELLIPSE
        else:
            points = b"".join(struct.pack("<hh", x, y) for x, y in TRIANGLE)
            records.append(wmf_record(0x0324, struct.pack("<h", len(TRIANGLE)) + points))  # META_POLYGON
    face = b"Liberation Sans".ljust(32, b"\0")
    create(0x02FB, struct.pack("<hhhhhBBBBBBBB", -TEXT_HEIGHT, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0) + face)
    records.append(wmf_record(0x0209, struct.pack("<I", colorref(BLACK))))  # META_SETTEXTCOLOR
    records.append(wmf_record(0x012E, struct.pack("<H", 0)))  # META_SETTEXTALIGN top left
    text = TEXT.encode("ascii")
    padded = text + (b"\0" if len(text) % 2 else b"")
    records.append(wmf_record(0x0521, struct.pack("<h", len(text)) + padded + struct.pack("<hh", TEXT_AT[1], TEXT_AT[0])))
    return wmf_framed(records, objects, (WIDTH, HEIGHT))


# The records after the metafile header, ended by META_EOF; a placeable
# header of `placeable` (width, height) at 96 units to the inch, or none.
def wmf_framed(records, objects, placeable=None):
    records = records + [wmf_record(0x0000)]  # META_EOF
    body = b"".join(records)
    largest = max(struct.unpack_from("<I", r)[0] for r in records)
    words = (18 + len(body)) // 2
    header = struct.pack("<HHHIHIH", 1, 9, 0x0300, words, objects, largest, 0)
    if placeable is None:
        return header + body
    head = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, placeable[0], placeable[1], 96, 0)
    checksum = 0
    for (word,) in struct.iter_unpack("<H", head):
        checksum ^= word
    return head + struct.pack("<H", checksum) + header + body


# --- EMF: records of 32-bit type and byte size, the header first.
def emf_record(kind, params=b""):
    while len(params) % 4:
        params += b"\0"
    return struct.pack("<II", kind, 8 + len(params)) + params


def emf_file():
    records = []
    handle = 1

    def create(kind, params):
        nonlocal handle
        records.append(emf_record(kind, struct.pack("<I", handle) + params))
        records.append(emf_record(37, struct.pack("<I", handle)))  # EMR_SELECTOBJECT
        handle += 1

    records.append(emf_record(18, struct.pack("<I", 1)))  # EMR_SETBKMODE transparent
    create(38, struct.pack("<IiiI", 5, 0, 0, 0))  # EMR_CREATEPEN, PS_NULL
    for rgb, draw in ((RED, "rect"), (BLUE, "ellipse"), (GREEN, "polygon")):
        create(39, struct.pack("<III", 0, colorref(rgb), 0))  # EMR_CREATEBRUSHINDIRECT solid
        if draw == "rect":
            records.append(emf_record(43, struct.pack("<iiii", *RECT)))  # EMR_RECTANGLE
        elif draw == "ellipse":
            records.append(emf_record(42, struct.pack("<iiii", *ELLIPSE)))  # EMR_ELLIPSE
        else:
            xs = [x for x, _ in TRIANGLE]
            ys = [y for _, y in TRIANGLE]
            points = b"".join(struct.pack("<hh", x, y) for x, y in TRIANGLE)
            records.append(emf_record(86, struct.pack("<iiiiI", min(xs), min(ys), max(xs), max(ys), len(TRIANGLE)) + points))  # EMR_POLYGON16
    face = "Liberation Sans".encode("utf-16-le").ljust(64, b"\0")
    logfont = struct.pack("<iiiiiBBBBBBBB", -TEXT_HEIGHT, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0) + face
    create(82, logfont)  # EMR_EXTCREATEFONTINDIRECTW
    records.append(emf_record(24, struct.pack("<I", colorref(BLACK))))  # EMR_SETTEXTCOLOR
    records.append(emf_record(22, struct.pack("<I", 0)))  # EMR_SETTEXTALIGN top left
    text = TEXT.encode("utf-16-le")
    # EMR_EXTTEXTOUTW: bounds, graphics mode, scales, then the EMRTEXT with
    # the string and the character advances after it.
    string_offset = 8 + 16 + 12 + 40
    dx_offset = string_offset + (len(text) + 3) // 4 * 4
    emrtext = struct.pack("<iiIIIiiiiI", TEXT_AT[0], TEXT_AT[1], len(TEXT), string_offset, 0, 0, 0, -1, -1, dx_offset)
    advances = struct.pack("<" + "i" * len(TEXT), *([14] * len(TEXT)))
    text_padded = text.ljust(dx_offset - string_offset, b"\0")
    records.append(emf_record(84, struct.pack("<iiiiIff", 0, 0, -1, -1, 1, 1.0, 1.0) + emrtext + text_padded + advances))
    return emf_framed(records, handle, (WIDTH, HEIGHT))


# The header record for a picture of `size` pixels at 96 dots per inch (its
# frame in hundredths of a millimetre), the records, then EMR_EOF.
def emf_framed(records, handles, size):
    records = records + [emf_record(14, struct.pack("<III", 0, 16, 20))]  # EMR_EOF
    body = b"".join(records)
    total = 88 + len(body)
    width, height = size
    frame = (0, 0, round(width * 2540 / 96), round(height * 2540 / 96))
    header = struct.pack("<II", 1, 88) + struct.pack("<iiii", 0, 0, width - 1, height - 1) + struct.pack("<iiii", *frame)
    header += struct.pack("<IIIIHHIII", 0x464D4520, 0x10000, total, len(records) + 1, handles, 0, 0, 0, 0)
    header += struct.pack("<iiii", 1024, 768, 271, 203)
    return header + body


# --- Pictures that each show one thing the readers must draw as written, on
# a white background at one unit to the pixel: a polyline (open, so its
# inside stays white), a plain WMF sized by its window, a colour that is no
# colour name, a pen wider than a pixel and an EMF frame of whole pixels.
PEN_COLOUR = (200, 60, 90)


def wmf_window(width, height):
    return [wmf_record(0x0103, struct.pack("<H", 8)),  # META_SETMAPMODE anisotropic
            wmf_record(0x020B, struct.pack("<hh", 0, 0)),  # META_SETWINDOWORG y, x
            wmf_record(0x020C, struct.pack("<hh", height, width))]  # META_SETWINDOWEXT y, x


def wmf_select(records, index, function, params):
    records.append(wmf_record(function, params))
    records.append(wmf_record(0x012D, struct.pack("<H", index)))  # META_SELECTOBJECT


def wmf_polyline():
    records = wmf_window(100, 100)
    wmf_select(records, 0, 0x02FA, struct.pack("<HhhI", 0, 1, 0, colorref(PEN_COLOUR)))  # solid pen
    wmf_select(records, 1, 0x02FC, struct.pack("<HIH", 0, colorref(BLUE), 0))  # a brush a fill would show
    points = [(10, 10), (90, 10), (90, 90), (10, 90)]
    records.append(wmf_record(0x0325, struct.pack("<h", len(points)) + b"".join(struct.pack("<hh", x, y) for x, y in points)))
    return wmf_framed(records, 2, (100, 100))


def wmf_plain_ellipse():
    records = wmf_window(160, 120)
    wmf_select(records, 0, 0x02FA, struct.pack("<HhhI", 5, 0, 0, 0))  # PS_NULL
    wmf_select(records, 1, 0x02FC, struct.pack("<HIH", 0, colorref(BLUE), 0))
    records.append(wmf_record(0x0418, struct.pack("<hhhh", 120, 160, 0, 0)))  # META_ELLIPSE
    return wmf_framed(records, 2)


def wmf_colour():
    records = wmf_window(100, 100)
    wmf_select(records, 0, 0x02FA, struct.pack("<HhhI", 0, 5, 0, colorref(PEN_COLOUR)))  # wide enough to read
    wmf_select(records, 1, 0x02FC, struct.pack("<HIH", 0, colorref(PEN_COLOUR), 0))
    records.append(wmf_record(0x041B, struct.pack("<hhhh", 90, 90, 10, 10)))  # META_RECTANGLE
    return wmf_framed(records, 2, (100, 100))


def emf_pen():
    records = [emf_record(38, struct.pack("<IIiiI", 1, 0, 3, 0, colorref(BLACK))),  # EMR_CREATEPEN solid, 3 wide
               emf_record(37, struct.pack("<I", 1)),  # EMR_SELECTOBJECT
               emf_record(27, struct.pack("<ii", 10, 50)),  # EMR_MOVETOEX
               emf_record(54, struct.pack("<ii", 90, 50))]  # EMR_LINETO
    return emf_framed(records, 2, (100, 100))


def emf_frame():
    records = [emf_record(39, struct.pack("<IIII", 1, 0, colorref(BLUE), 0)),  # EMR_CREATEBRUSHINDIRECT
               emf_record(37, struct.pack("<I", 1)),
               emf_record(37, struct.pack("<I", 0x80000008)),  # the stock null pen
               emf_record(43, struct.pack("<iiii", 100, 100, 300, 200))]  # EMR_RECTANGLE
    return emf_framed(records, 2, (400, 300))


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    files = {"shapes.wmf": wmf_file(), "shapes.emf": emf_file()}
    files.update({"polyline.wmf": wmf_polyline(), "plain-ellipse.wmf": wmf_plain_ellipse(), "colour.wmf": wmf_colour(),
                  "pen.emf": emf_pen(), "frame.emf": emf_frame()})
    # Damaged: cut inside the records, and records whose sizes run past the end.
    files["cut.wmf"] = files["shapes.wmf"][:60]
    files["cut.emf"] = files["shapes.emf"][:100]
    bad = bytearray(files["shapes.emf"])
    struct.pack_into("<I", bad, 92, 0x7FFFFFF0)
    files["oversized.emf"] = bytes(bad)
    bad = bytearray(files["shapes.wmf"])
    struct.pack_into("<I", bad, 40, 0x7FFFFFF0)
    files["oversized.wmf"] = bytes(bad)
    # Hostile: a header whose largest record is larger than the file (libwmf
    # allocates its record buffer by it), a font created at an object index
    # beyond the header's handle table, and text advances past the record's end.
    bad = bytearray(files["shapes.wmf"])
    struct.pack_into("<I", bad, 22 + 12, 0x7FFFFFFF)
    files["largest.wmf"] = bytes(bad)
    emf_at = {}
    at = 88
    while at < len(files["shapes.emf"]):
        kind, size = struct.unpack_from("<II", files["shapes.emf"], at)
        emf_at.setdefault(kind, at)
        at += size
    bad = bytearray(files["shapes.emf"])
    struct.pack_into("<I", bad, emf_at[82] + 8, 0x100000)
    files["handle.emf"] = bytes(bad)
    bad = bytearray(files["shapes.emf"])
    struct.pack_into("<I", bad, emf_at[84] + 72, 0x7FFFFFF0)
    files["advances.emf"] = bytes(bad)
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
