#!/usr/bin/env python3
"""Generates the code-page tables of platform_win32 as a C++ source file.

Usage: gen_codepages.py OUTPUT.cpp

The mappings come from Python's codecs, corrected in the places where the
Windows tables differ from them (listed in CORRECTIONS and described below).
Each page becomes:
  - singles[256]: what a byte that is not a lead byte decodes to,
  - isLead[256]: the lead bytes of a double-byte page,
  - leadBlock[256] / trailBlocks: for a lead byte, a block of 256 characters
    indexed by the trail byte,
  - wideBlock[256] / wideBlocks: for the high byte of a UTF-16 unit, a block of
    256 multi-byte codes indexed by its low byte (a code below 0x100 is one
    byte, else lead << 8 | trail).
Blocks are shared within a page, so empty rows cost nothing. 0xFFFF marks an
undefined entry in every table (U+FFFF is a noncharacter, and no double-byte
code has the lead byte 0xFF).

The reverse direction holds only exact round trips: every code the reverse
tables give decodes back to the same character. Windows' best-fit mappings
(for example 'A with ring' to 'A' in a page that lacks it) are not reproduced.
"""

import codecs
import ctypes
import ctypes.util
import sys

UNDEFINED = 0xFFFF

# (Windows code page, Python codec, lead-byte ranges, Unicode default char)
# The Unicode default char is what an undefined byte sequence decodes to.
PAGES = [
    (1250, "cp1250", [], 0x3F),
    (1251, "cp1251", [], 0x3F),
    (1252, "cp1252", [], 0x3F),
    (1253, "cp1253", [], 0x3F),
    (1254, "cp1254", [], 0x3F),
    (1255, "cp1255", [], 0x3F),
    (1256, "cp1256", [], 0x3F),
    (1257, "cp1257", [], 0x3F),
    (1258, "cp1258", [], 0x3F),
    (874, "cp874", [], 0x3F),
    (437, "cp437", [], 0x3F),
    (737, "cp737", [], 0x3F),
    (775, "cp775", [], 0x3F),
    (850, "cp850", [], 0x3F),
    (852, "cp852", [], 0x3F),
    (855, "cp855", [], 0x3F),
    (857, "cp857", [], 0x3F),
    (860, "cp860", [], 0x3F),
    (861, "cp861", [], 0x3F),
    (862, "cp862", [], 0x3F),
    (863, "cp863", [], 0x3F),
    (864, "cp864", [], 0x3F),
    (865, "cp865", [], 0x3F),
    (866, "cp866", [], 0x3F),
    (869, "cp869", [], 0x3F),
    (20127, "ascii", [], 0x3F),
    # Shift-JIS as Windows extends it (NEC and IBM rows, user-defined rows
    # F0-F9 mapped to the private use area); Windows decodes an undefined
    # double-byte code in this page to KATAKANA MIDDLE DOT.
    (932, "cp932", [(0x81, 0x9F), (0xE0, 0xFC)], 0x30FB),
    (936, "gbk", [(0x81, 0xFE)], 0x3F),
    (949, "cp949", [(0x81, 0xFE)], 0x3F),
    (950, "cp950", [(0x81, 0xFE)], 0x3F),
    # GB 2312 in its EUC form (the project languages' character set 134).
    (20936, "gb2312", [(0xA1, 0xF7)], 0x3F),
    # Johab (character set 130). Python's johab codec adds the Hangul jamo
    # rows and reads 0x5C as a backslash where the Windows page has none of
    # the rows and the won sign; the C library's converter follows Windows.
    (1361, "sysiconv-CP1361", [(0x84, 0xD3), (0xD8, 0xDE), (0xE0, 0xF9)], 0x3F),
]

# The lowest byte that can follow a lead byte: 0x40 in every double-byte page
# except Johab, whose symbol rows take trail bytes from 0x31 on.
LOWEST_TRAIL = {1361: 0x31}


# Single bytes that Windows defines where Python's codec does not.
#  - Single-byte pages: Windows fills the holes of the 0x80-0x9F row with the
#    C1 control of the same value (1252's 0x81 is U+0081); that rule is applied
#    in single_byte_table() to every page, except 20127, whose upper half is
#    not ASCII at all.
#  - Holes above 0x9F in 874, 1253, 1255 and 1257 go to the private use area,
#    and 1255's 0xCA is HEBREW POINT HOLAM HASER FOR VAV; these are listed here.
#  - 932: Python already agrees with Windows (0x80 U+0080, 0xA0 U+F8F0,
#    0xFD-0xFF U+F8F1-U+F8F3).
#  - 936: 0x80 is the euro sign, 0xFF U+F8F5.
#  - 949 and 950: 0x80 is U+0080; 0xFF is U+F8F7 in 949 and U+F8F8 in 950.
CORRECTIONS = {
    874: {0xDB: 0xF8C1, 0xDC: 0xF8C2, 0xDD: 0xF8C3, 0xDE: 0xF8C4,
          0xFC: 0xF8C5, 0xFD: 0xF8C6, 0xFE: 0xF8C7, 0xFF: 0xF8C8},
    1253: {0xAA: 0xF8F9, 0xD2: 0xF8FA, 0xFF: 0xF8FB},
    1255: {0xCA: 0x05BA, 0xD9: 0xF88D, 0xDA: 0xF88E, 0xDB: 0xF88F, 0xDC: 0xF890,
           0xDD: 0xF891, 0xDE: 0xF892, 0xDF: 0xF893, 0xFB: 0xF894, 0xFC: 0xF895,
           0xFF: 0xF896},
    1257: {0xA1: 0xF8FC, 0xA5: 0xF8FD},
    936: {0x80: 0x20AC, 0xFF: 0xF8F5},
    949: {0x80: 0x0080, 0xFF: 0xF8F7},
    950: {0x80: 0x0080, 0xFF: 0xF8F8},
}


# User-defined (EUDC) rows: Windows gives each code of these rows, in row
# order, the next code point of the private use area from the start given.
# Python's codecs leave them undefined (932's rows F0-F9 excepted, which Python
# already maps as Windows does). Python's cp950 fills C6A1-C7FC with the ETEN
# extension (kana, Cyrillic, circled numbers); Windows does not have those and
# maps C6A1-C8FE into the private use area like the other user-defined rows.
BIG5_TRAILS = list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF))
EUC_TRAILS = list(range(0xA1, 0xFF))
GBK_LOW_TRAILS = [t for t in range(0x40, 0xA1) if t != 0x7F]
USER_DEFINED_ROWS = {
    936: [((0xAA, 0xAF), EUC_TRAILS, 0xE000),
          ((0xF8, 0xFE), EUC_TRAILS, 0xE234),
          ((0xA1, 0xA7), GBK_LOW_TRAILS, 0xE4C6)],
    949: [((0xC9, 0xC9), EUC_TRAILS, 0xE000),
          ((0xFE, 0xFE), EUC_TRAILS, 0xE05E)],
    950: [((0xFA, 0xFE), BIG5_TRAILS, 0xE000),
          ((0x8E, 0xA0), BIG5_TRAILS, 0xE311),
          ((0x81, 0x8D), BIG5_TRAILS, 0xEEB8),
          ((0xC6, 0xC6), EUC_TRAILS, 0xF6B1),
          ((0xC7, 0xC8), BIG5_TRAILS, 0xF70F)],
}


def user_defined_pairs(cp):
    pairs = {}
    for (first, last), trails, start in USER_DEFINED_ROWS.get(cp, []):
        value = start
        for lead in range(first, last + 1):
            for trail in trails:
                pairs[(lead, trail)] = value
                value += 1
    return pairs


class SystemIconv:
    """A codec over the C library's iconv, for pages whose Python codec
    differs from the Windows table: "sysiconv-NAME" converts with NAME."""

    def __init__(self, name):
        self.libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
        self.libc.iconv_open.restype = ctypes.c_void_p
        self.libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        self.libc.iconv.argtypes = [ctypes.c_void_p] + [ctypes.c_void_p] * 4
        self.libc.iconv_close.argtypes = [ctypes.c_void_p]
        self.name = name.encode()

    def convert(self, data, source, target):
        handle = self.libc.iconv_open(target, source)
        if handle in (None, ctypes.c_void_p(-1).value):
            raise LookupError("iconv cannot convert " + source.decode())
        try:
            inbuf = ctypes.create_string_buffer(bytes(data), len(data))
            outbuf = ctypes.create_string_buffer(4 * len(data) + 16)
            inptr = ctypes.c_char_p(ctypes.addressof(inbuf))
            outptr = ctypes.c_char_p(ctypes.addressof(outbuf))
            inleft = ctypes.c_size_t(len(data))
            outleft = ctypes.c_size_t(len(outbuf))
            result = self.libc.iconv(handle, ctypes.byref(inptr), ctypes.byref(inleft),
                                     ctypes.byref(outptr), ctypes.byref(outleft))
            if result == ctypes.c_size_t(-1).value or inleft.value:
                return None
            return outbuf.raw[:len(outbuf) - outleft.value]
        finally:
            self.libc.iconv_close(handle)

    def decode(self, data, errors="strict"):
        out = self.convert(data, self.name, b"UTF-16LE")
        if out is None:
            raise UnicodeDecodeError("sysiconv", bytes(data), 0, len(data), "undefined")
        return out.decode("utf-16-le"), len(data)

    def encode(self, text, errors="strict"):
        out = self.convert(text.encode("utf-16-le"), b"UTF-16LE", self.name)
        if out is None:
            raise UnicodeEncodeError("sysiconv", text, 0, len(text), "undefined")
        return out, len(text)


def find_system_codec(name):
    # Python hands the name over normalised (lower case, "-" may become "_").
    prefix = "sysiconv"
    if not name.startswith(prefix) or len(name) <= len(prefix) + 1:
        return None
    codec = SystemIconv(name[len(prefix) + 1:].upper())
    return codecs.CodecInfo(codec.encode, codec.decode, name=name)


codecs.register(find_system_codec)


def decode_one(data, codec):
    """The single character `data` decodes to, or None."""
    try:
        text = data.decode(codec)
    except UnicodeDecodeError:
        return None
    if len(text) != 1 or ord(text) > 0xFFFF:
        return None
    return ord(text)


def is_lead(byte, ranges):
    return any(lo <= byte <= hi for lo, hi in ranges)


def single_byte_table(cp, codec, ranges):
    singles = [UNDEFINED] * 256
    for b in range(256):
        if not is_lead(b, ranges):
            value = decode_one(bytes([b]), codec)
            if value is not None:
                singles[b] = value
    for b, value in CORRECTIONS.get(cp, {}).items():
        singles[b] = value
    if not ranges and cp != 20127:
        # Any hole left becomes the code point of the same value, when no
        # other byte of the page already stands for that code point (857's
        # 0xD5 stays undefined: U+00D5 is its 0xE5).
        used = set(singles)
        for b in range(256):
            if singles[b] == UNDEFINED and b not in used:
                singles[b] = b
    return singles


def double_byte_table(cp, codec, ranges):
    """{(lead, trail): character} for every defined double-byte code."""
    pairs = {}
    for lead in range(256):
        if not is_lead(lead, ranges):
            continue
        for trail in range(1, 256):
            value = decode_one(bytes([lead, trail]), codec)
            if value is not None:
                pairs[(lead, trail)] = value
    user_defined = user_defined_pairs(cp)
    if cp == 950:
        for key in [k for k in pairs if 0xC6A1 <= (k[0] << 8 | k[1]) <= 0xC8FE]:
            del pairs[key]
    pairs.update(user_defined)
    return pairs


def cp932_rank(code):
    """Which of several codes Windows 932 writes for one character: JIS X 0208
    first, then the NEC row 13 (0x87), then the IBM rows (0xFA-0xFC), last the
    NEC-selected IBM rows (0xED-0xEE)."""
    lead = code >> 8
    if lead == 0x87:
        return 1
    if 0xFA <= lead <= 0xFC:
        return 2
    if lead in (0xED, 0xEE):
        return 3
    return 0


def reverse_table(cp, codec, singles, pairs):
    """{UTF-16 unit: multi-byte code}, round trips only."""
    candidates = {}
    for b, value in enumerate(singles):
        if value != UNDEFINED:
            candidates.setdefault(value, []).append(b)
    for (lead, trail), value in pairs.items():
        candidates.setdefault(value, []).append(lead << 8 | trail)
    reverse = {}
    for value, codes in candidates.items():
        if len(codes) > 1:
            codes = sorted(codes, key=lambda c: (cp932_rank(c) if cp == 932 else 0, c))
            preferred = python_encoding(value, codec)
            if cp != 932 and preferred in codes:
                codes = [preferred]
        reverse[value] = codes[0]
    return reverse


def python_encoding(value, codec):
    if 0xD800 <= value <= 0xDFFF:
        return None
    try:
        data = chr(value).encode(codec)
    except UnicodeEncodeError:
        return None
    if len(data) == 1:
        return data[0]
    if len(data) == 2:
        return data[0] << 8 | data[1]
    return None


class BlockPool:
    """256-entry blocks, each stored once; block 0 is all undefined."""

    def __init__(self):
        self.blocks = [tuple([UNDEFINED] * 256)]
        self.index = {self.blocks[0]: 0}

    def add(self, block):
        block = tuple(block)
        if block not in self.index:
            self.index[block] = len(self.blocks)
            self.blocks.append(block)
        return self.index[block]


def trail_blocks(pairs):
    pool = BlockPool()
    lead_block = [0] * 256
    for lead in sorted({lead for lead, _ in pairs}):
        block = [pairs.get((lead, t), UNDEFINED) for t in range(256)]
        lead_block[lead] = pool.add(block)
    return lead_block, pool.blocks


def wide_blocks(reverse):
    pool = BlockPool()
    wide_block = [0] * 256
    for high in range(256):
        block = [reverse.get(high << 8 | low, UNDEFINED) for low in range(256)]
        wide_block[high] = pool.add(block)
    return wide_block, pool.blocks


def array(ctype, name, values):
    lines = []
    for i in range(0, len(values), 16):
        lines.append("    " + ", ".join("0x%04X" % v for v in values[i:i + 16]) + ",")
    return "const %s %s[%d] = {\n%s\n};\n" % (ctype, name, len(values), "\n".join(lines))


def emit_page(out, cp, codec, ranges, unicode_default):
    singles = single_byte_table(cp, codec, ranges)
    pairs = double_byte_table(cp, codec, ranges) if ranges else {}
    reverse = reverse_table(cp, codec, singles, pairs)
    lead_block, t_blocks = trail_blocks(pairs)
    wide_block, w_blocks = wide_blocks(reverse)
    is_lead_bytes = [1 if is_lead(b, ranges) else 0 for b in range(256)]
    p = "cp%d" % cp
    out.append(array("char16_t", p + "Singles", singles))
    out.append(array("BYTE", p + "IsLead", is_lead_bytes))
    out.append(array("std::uint16_t", p + "LeadBlock", lead_block))
    out.append(array("char16_t", p + "TrailBlocks", [v for b in t_blocks for v in b]))
    out.append(array("std::uint16_t", p + "WideBlock", wide_block))
    out.append(array("std::uint16_t", p + "WideBlocks", [v for b in w_blocks for v in b]))
    flat_ranges = [b for r in ranges for b in r] + [0] * (12 - 2 * len(ranges))
    return ("    {%d, %d, 0x%04X, {%s}, 0x%02X, %sSingles, %sIsLead, %sLeadBlock, %sTrailBlocks, "
            "%sWideBlock, %sWideBlocks},\n" %
            (cp, 2 if ranges else 1, unicode_default,
             ", ".join("0x%02X" % b for b in flat_ranges), LOWEST_TRAIL.get(cp, 0x40), p, p, p, p, p, p))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: gen_codepages.py OUTPUT.cpp")
    out = ["// Generated by platform/win32/tools/gen_codepages.py; do not edit.\n",
           "#include \"codepage_tables.h\"\n\n",
           "namespace win32::codepage {\nnamespace {\n"]
    entries = [emit_page(out, *page) for page in PAGES]
    out.append("}  // namespace\n\n")
    out.append("const CodePageTable kCodePageTables[] = {\n" + "".join(entries) + "};\n")
    out.append("const std::size_t kCodePageTableCount = %d;\n" % len(entries))
    out.append("}  // namespace win32::codepage\n")
    with open(sys.argv[1], "w", encoding="ascii") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()
