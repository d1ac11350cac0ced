// The ABB CS31 bus controller plug-in: eleven areas in the controller's
// operand notation, the word areas addressed by a group number (the address's
// block word) and an offset.
#pragma once

#include <cstddef>

#include "plcframework/DriverDescription.h"

namespace plc::cs31 {

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii };
inline constexpr WORD kFormatCount = 14;
inline constexpr WORD kAreaCount = 11;
inline constexpr WORD kModelCount = 2;
inline constexpr WORD kWordFlags = 8;  // "MW": the reserved data area and new fields

BOOL FormatCs31Address(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                       int blockForm);
BOOL ParseCs31Address(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm);

}  // namespace plc::cs31
