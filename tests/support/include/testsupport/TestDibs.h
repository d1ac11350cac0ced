// Small packed DIBs (40-byte header, two-entry colour table, rows) in
// movable global blocks, for tests that store, compare and convert pictures.
// Each is the caller's to free.
#pragma once

#include <string>

#include "win32/types.h"

namespace testsupport {

// 1 bit, 8 x 8; every byte from the colour table on follows the seed
// (byte i is seed × 7 + i), so different seeds give different pictures.
HGLOBAL SeededDib(BYTE seed);

// 1 bit, 8 x 1; the one row's first byte is the seed.
HGLOBAL SeededRowDib(BYTE seed);

// The bytes of a BMP file holding the packed DIB: the file header, then the block.
std::string BmpFileBytes(HGLOBAL dib);

}  // namespace testsupport
