// The AEG KS controllers (ModiconMicro, TSX Compact and TSX A250): markers,
// system markers, timers and counters, each area with one general prefix
// ("MW20", "TAW5"); behind the offset a bit text, a byte position or a word
// position ("M12.05", "MW20.1", "MD7.1").
#pragma once

#include "plcframework/DriverDescription.h"

namespace plc::aegks {

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii };
inline constexpr WORD kModelCount = 2, kAreaCount = 14, kFormatCount = 14;
inline constexpr WORD kMarkerBytes = 2;

DriverDescription AegKsDescription(WORD protocol);

BOOL FormatAegKsAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                        int blockForm);
BOOL ParseAegKsAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm);

}  // namespace plc::aegks
