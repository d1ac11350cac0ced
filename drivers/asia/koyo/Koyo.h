// The octal members of the Asian family (Koyo DL and Mitsubishi A): the
// 10-byte address, and a byte of a word written with its position.
#pragma once

#include "AsiaFamily.h"

namespace plc::asia {

// The family's formatter, and for a BYTE format in an area of wider
// elements the separator and the byte position in decimal (V2000 1, D100.1).
BOOL FormatKoyoAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                       int special);

}  // namespace plc::asia
