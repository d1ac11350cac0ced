// Byte-level access to the open serial port: every byte leaves the PC before
// the next one is written, and every read is bounded by a wait.
#pragma once

#include "win32/types.h"

namespace panellink {

constexpr BYTE kSTX = 0x02, kETX = 0x03, kEOT = 0x04, kACK = 0x06, kDLE = 0x10, kDC2 = 0x12, kNAK = 0x15,
               kSYN = 0x16;

// Writes one byte and waits until the driver's output queue is empty.
bool putByte(BYTE data);
// Reads one byte within `wait` milliseconds (documented time, scaled).
bool getByte(BYTE& data, DWORD wait);
// Reads one byte within the byte wait and checks it.
bool expectByte(BYTE expected);
// Purges both directions and clears the port's error state.
void purgePort();

}  // namespace panellink
