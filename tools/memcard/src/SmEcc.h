// The SmartMedia ECC over one 256-byte half of a sector: a Hamming code of 16
// line parities and 6 column parities, stored inverted as three bytes (low
// line parities, high line parities, column parities in bits 7 to 2).
#pragma once

#include <array>

#include "p32ssfdcapp_export.h"
#include "win32/types.h"

namespace memcard {

using Ecc = std::array<BYTE, 3>;

P32SSFDCAPP_EXPORT Ecc computeEcc(const BYTE* half);

enum class EccCheck { clean, correctedData, correctedEcc, uncorrectable };

// Compares a half with its stored ECC; a single flipped data bit is flipped
// back in place, and a single wrong ECC bit is replaced in `stored`.
P32SSFDCAPP_EXPORT EccCheck checkAndCorrect(BYTE* half, Ecc& stored);

}  // namespace memcard
