# Writes the test plug-in's panel-side driver: 49152 bytes stored, byte 0x10
# announcing two 16-KB blocks, interface byte 0xC0 (serial, double protocol)
# and the protocol header at 0x100.
import sys

data = bytearray(49152)
data[0x0F] = 0xC0
data[0x10] = 2
header = bytes([238, 0x4C, 0, 0, 0, 0, 0]) + b"Test Controller V4.12".ljust(30, b"\0")
data[0x100:0x100 + len(header)] = header
with open(sys.argv[1], "wb") as out:
    out.write(data)
