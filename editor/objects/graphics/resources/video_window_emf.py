"""Writes video_window.emf, the picture a video input window shows on the
page: a camera drawn with a few records of the enhanced metafile format
(pens, brushes, a rectangle, a 16-bit polygon and an ellipse) on a 100 x 100
frame. Run it again after changing the drawing: python3 video_window_emf.py"""
import os
import struct

EMR_HEADER, EMR_EOF = 1, 14
EMR_SELECTOBJECT, EMR_CREATEPEN, EMR_CREATEBRUSHINDIRECT = 37, 38, 39
EMR_ELLIPSE, EMR_RECTANGLE, EMR_POLYGON16 = 42, 43, 86


def rgb(r, g, b):
    return r | (g << 8) | (b << 16)


def record(kind, body):
    return struct.pack("<II", kind, 8 + len(body)) + body


def drawing():
    records = [
        record(EMR_CREATEPEN, struct.pack("<IIiiI", 1, 0, 3, 0, rgb(230, 230, 230))),
        record(EMR_CREATEBRUSHINDIRECT, struct.pack("<IIII", 2, 0, rgb(60, 60, 60), 0)),
        record(EMR_SELECTOBJECT, struct.pack("<I", 1)),
        record(EMR_SELECTOBJECT, struct.pack("<I", 2)),
        record(EMR_RECTANGLE, struct.pack("<iiii", 16, 34, 68, 76)),
    ]
    finder = [(68, 46), (90, 34), (90, 76), (68, 64)]
    body = struct.pack("<iiiiI", 68, 34, 90, 76, len(finder)) + b"".join(struct.pack("<hh", x, y) for x, y in finder)
    records.append(record(EMR_POLYGON16, body))
    records += [
        record(EMR_CREATEBRUSHINDIRECT, struct.pack("<IIII", 3, 0, rgb(170, 200, 230), 0)),
        record(EMR_SELECTOBJECT, struct.pack("<I", 3)),
        record(EMR_ELLIPSE, struct.pack("<iiii", 28, 41, 56, 69)),
        record(EMR_EOF, struct.pack("<III", 0, 16, 20)),
    ]
    return records


def picture():
    records = drawing()
    total = 88 + sum(len(r) for r in records)
    header = struct.pack("<iiii", 0, 0, 99, 99) + struct.pack("<iiii", 0, 0, 2640, 2640)
    header += struct.pack("<IIIIHHIIIiiii", 0x464D4520, 0x10000, total, len(records) + 1, 4, 0, 0, 0, 0,
                          1024, 768, 320, 240)
    return record(EMR_HEADER, header) + b"".join(records)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "video_window.emf"), "wb") as out:
        out.write(picture())
