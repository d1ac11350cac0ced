#!/usr/bin/env python3
"""Writes report templates of older file versions, byte by byte from the
file format's description, for the template reader's tests.

Run again with: python3 make_old_templates.py <folder>
"""
import struct
import sys
from pathlib import Path

MAGIC = 0x01CBA33B


class Writer:
    def __init__(self, version):
        self.version = version
        self.data = bytearray()
        self.next_index = 2  # the document is index 1
        self.classes = {}

    def u8(self, v): self.data += struct.pack('<B', v)
    def u16(self, v): self.data += struct.pack('<H', v)
    def i32(self, v): self.data += struct.pack('<i', v)
    def u32(self, v): self.data += struct.pack('<I', v)
    def f32(self, v): self.data += struct.pack('<f', v)
    def raw(self, b): self.data += b

    def text(self, t):
        b = t.encode('latin-1')
        if len(b) < 255:
            self.u8(len(b))
        else:
            self.u8(0xFF)
            self.u16(len(b))
        self.raw(b)

    def count(self, n): self.u16(n)

    def obj(self, name, body, schema=1):
        if name in self.classes:
            self.u16(0x8000 | self.classes[name])
        else:
            self.u16(0xFFFF)
            self.u16(schema)
            self.u16(len(name))
            self.raw(name.encode())
            self.classes[name] = self.next_index
            self.next_index += 1
        self.next_index += 1
        body()


def item_base(w, name, code):
    w.text(name)
    w.i32(code)
    for _ in range(4):
        w.i32(0)
    w.text('')
    w.u8(0); w.u8(0); w.u8(0)


def table(w, percent=100):
    for v in (0, 0, 0, 0):  # alignment, full width, page break, spacing
        w.i32(v)
    if w.version >= 44:
        w.i32(percent)


def draft_item(w):
    item_base(w, 'Draft', 204)
    table(w, 80)
    if w.version >= 43:
        w.u8(0); w.u8(1); w.i32(2)


def cross_reference_item(w):
    item_base(w, 'References', 201)
    table(w, 70)
    if w.version >= 45:
        w.i32(1)


def panel_setup_item(w):
    item_base(w, 'Setup', 208)
    table(w, 60)
    if w.version >= 50:
        w.u8(3); w.u8(3)


def global_macros_item(w):
    if w.version >= 46:
        item_base(w, 'Macros', 218)
        table(w, 90)


def display_preview_item(w):
    item_base(w, 'Preview', 213)
    table(w, 65)
    # Page picture, pictures, variables, touch cells, key macros; from
    # version 48 also recipes and the recipes layout.
    for v in (0, 1, 0, 1, 0):
        w.u8(v)
    if w.version >= 48:
        w.u8(0); w.u8(0)


def bitmap_cell(w):
    w.i32(2); w.i32(0)
    for v in (0.25, 0.25, 0.25, 0.25):
        w.f32(v)
    for v in (10.0, 20.0, 60.0, 50.0):
        w.f32(v)
    for _ in range(4):
        w.i32(0)
    w.u32(0); w.i32(2)
    for _ in range(4):
        w.i32(0)
    w.i32(1); w.i32(0)


def bitmap_item(w, embedded=True, broken_dib=False):
    item_base(w, 'Logo', 303)
    w.text('logo.bmp'); w.u8(1 if embedded else 0); w.i32(6); w.i32(2); w.i32(2)
    bitmap_cell(w)
    w.u8(0); w.u8(0); w.u8(1); w.i32(5)
    # A 2 x 2 picture: red, green over blue, white.
    if w.version < 49:
        w.i32(0); w.i32(2); w.i32(2); w.i32(6); w.u16(1); w.u16(24); w.u32(0)
        # Device rows run from the top, each a whole number of 16-bit words.
        w.raw(bytes([0, 0, 255, 0, 255, 0]))
        w.raw(bytes([255, 0, 0, 255, 255, 255]))
    elif embedded:
        header = struct.pack('<IiiHHIIiiII', 40 if not broken_dib else 400, 2, 2, 1, 24, 0, 16, 0, 0, 0, 0)
        rows = bytes([255, 0, 0, 255, 255, 255, 0, 0]) + bytes([0, 0, 255, 0, 255, 0, 0, 0])
        w.u32(len(header) + len(rows))
        w.raw(header + rows)


def template(version, items, graph_version=None, second_version=None):
    w = Writer(version)
    w.u32(MAGIC); w.i32(version); w.i32(second_version if second_version is not None else version)
    gv = graph_version if graph_version is not None else (2 if version >= 44 else 1)

    def graph():
        w.i32(gv)
        w.u16(1)  # the document
        w.text('Report')
        if gv == 2:
            w.count(0); w.u8(0)

    def band():
        w.text('Body'); w.f32(42.5); w.i32(6)
        w.count(len(items))
        for name, body in items:
            w.obj(name, lambda body=body: body(w))

    def page():
        w.text('Pages'); w.i32(1)
        for v in (1, 0, 0, 0):
            w.i32(v)
        for v in (11.0, 12.0, 21.0, 16.0):
            w.f32(v)
        w.i32(0)
        w.count(1)
        w.obj('CElement', band)

    def section():
        w.text('Tables'); w.i32(0); w.i32(0)
        w.count(1)
        w.obj('CPage', page)

    def report():
        w.text('Old report')
        w.count(1)
        w.obj('CSection', section)

    def style():
        font = struct.pack('<iiiii8B', -14, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0) + b'Arial'.ljust(32, b'\0')
        w.raw(font); w.u32(0x0000FF); w.text('Heading'); w.i32(1); w.i32(2)

    def styles():
        w.count(1)
        w.obj('CFontDescription', style)

    def field():
        w.text('Plant'); w.text('North'); w.i32(0); w.u8(1)

    def fields():
        w.count(1)
        w.obj('CFieldDesc', field)

    w.obj('CReportGraph', graph, schema=0)
    w.obj('CReport', report)
    w.text('C:\\Templates\\old.tpl')
    w.obj('CFontContainer', styles)
    w.obj('CFieldContainer', fields)
    # Device, an unused text, driver (the test printer's is its own name), port.
    w.text('PDF'); w.text(''); w.text('PDF'); w.text('')
    mode = bytearray(148)
    struct.pack_into('<HH', mode, 44, 2, 9)  # landscape, A4
    w.raw(bytes(mode))
    return bytes(w.data)


def main(folder):
    out = Path(folder)
    files = {
        'v42.tpl': template(42, [('CTableDraftPageViewItem', draft_item)]),
        'v43.tpl': template(43, [('CTableCrossReferenceItem', cross_reference_item),
                                 ('CTablePanelSetupItem', panel_setup_item)]),
        'v45.tpl': template(45, [('CTableGlobalMacrosItem', global_macros_item),
                                 ('CTableCrossReferenceItem', cross_reference_item)]),
        'v47.tpl': template(47, [('CTableMirakPageViewItem', display_preview_item),
                                 ('CTableCrossReferenceItem', cross_reference_item)]),
        'v48.tpl': template(48, [('CBitmapItem', bitmap_item)]),
        'v49.tpl': template(49, [('CBitmapItem', bitmap_item),
                                 ('CBitmapItem', lambda w: bitmap_item(w, broken_dib=True)),
                                 ('CTableCrossReferenceItem', cross_reference_item)]),
        'second_version_41.tpl': template(45, [], second_version=41),
        'graph_version_3.tpl': template(45, [], graph_version=3),
        'unknown_class.tpl': template(45, [('CNoSuchItem', cross_reference_item)]),
    }
    whole = template(45, [('CTableCrossReferenceItem', cross_reference_item)])
    files['cut.tpl'] = whole[:len(whole) - 30]
    for name, data in files.items():
        (out / name).write_bytes(data)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else '.')
