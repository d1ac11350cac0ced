// P32MPLC204 "Internal Memory": fields that address the panel's own memory,
// counted in 16-bit words, instead of a controller. One model, one area
// ("IM"), whose highest offset follows the memory size the host reports.
#pragma once

#include <cstddef>

#include "plcframework/DriverDescription.h"
#include "win32/exports.h"

namespace plc::internalmemory {

enum Format : WORD {
    kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kWordInv, kDwordInv, kTime, kAsciiInv,
    kFloat, kFloatInv,
};
inline constexpr WORD kFormatCount = 14;
inline constexpr WORD kMemoryArea = 1;
// The highest word offset before the host has reported a memory size.
inline constexpr DWORD kUnsizedMaxOffset = 8191;

// The highest word offset of a memory of `size` bytes (0: not reported).
DWORD MaxOffsetForSize(DWORD size);
// Sets the area's highest offset.
void SetMaxOffset(DWORD maxOffset);

// The address text: "IM", the format's suffix, the word offset and, for BIT,
// "." and the bit number, for BYTE(Bin) the byte in the word.
BOOL FormatInternalAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                           int useDefaultFormat);
BOOL ParseInternalAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width,
                          int useDefaultFormat);

}  // namespace plc::internalmemory

// The size in bytes of the panel's internal memory recorded in the project.
WIN32_EXPORT DWORD ExpSetPanelInternalMemorySize(DWORD size);
// A bound tag against a field's address, and the field taking the tag's.
WIN32_EXPORT BOOL ExpIsCompatibleTag(char* text, WORD format, uPLCSETUP* setup, uPLCADR* address);
WIN32_EXPORT DWORD ExpUpdateFieldFromTagDb(char* text, WORD format, uPLCSETUP* setup, uPLCADR* address);
