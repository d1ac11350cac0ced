#!/usr/bin/env python3
"""Writes a plug-in's panel-side driver resource: SIZE bytes with the
interface byte at 15, the number of 16-KB blocks at 16 and the protocol
header at 256 (protocol number, version byte with major and minor in its
nibbles, five zero bytes, the name). The body stays zero: the panel code
itself is not part of this build.

usage: make_protocol_bin.py OUT SIZE INTERFACE PROTOCOL MAJOR MINOR NAME
"""
import sys


def main(out, size, interface, protocol, major, minor, name):
    size = int(size, 0)
    data = bytearray(size)
    data[15] = int(interface, 0)
    data[16] = (size + 16383) // 16384
    header = bytes([int(protocol), int(major) << 4 | int(minor), 0, 0, 0, 0, 0]) + name.encode("latin-1")
    data[256:256 + len(header) + 1] = header + b"\0"
    with open(out, "wb") as stream:
        stream.write(data)


if __name__ == "__main__":
    main(*sys.argv[1:8])
