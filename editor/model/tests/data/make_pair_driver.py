# Writes a panel-side driver for the protocol pair tests: `banks` 16-KB
# banks, each starting with the bank header (protocol identification in
# bytes 0 to 12, pair flags at 15, the driver's bank count at 16), and the
# protocol header at 0x100.
# Usage: make_pair_driver.py out flags banks protocol-number
import sys

out, flags, banks, protocol = sys.argv[1], int(sys.argv[2], 0), int(sys.argv[3]), int(sys.argv[4])
data = bytearray(banks * 16384)
for bank in range(banks):
    start = bank * 16384
    data[start:start + 13] = bytes([protocol] * 13)
    data[start + 13] = banks
    data[start + 15] = flags
    data[start + 16] = banks
header = bytes([protocol, 0x10, 0, 0, 0, 0, 0]) + b"Pair Test Controller".ljust(30, b"\0")
data[0x100:0x100 + len(header)] = header
with open(out, "wb") as stream:
    stream.write(data)
