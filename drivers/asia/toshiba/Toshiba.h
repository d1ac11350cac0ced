// The Toshiba family: T1, T2 and T3 controllers over the computer link or a
// single line, and the EX series. Three models share one memory model; an
// area index picks the prefix (a general one and one per value width), the
// limits and the element size. A member is its tables and the named settings
// below; family code never asks which member it serves.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "plcframework/DriverDescription.h"
#include "plcframework/FormatAreaTable.h"

namespace plc::toshiba {

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kFloat, kFloatIeee };
inline constexpr WORD kFormatCount = 14;
inline constexpr WORD kModelCount = 3;
inline constexpr WORD kMaxAreas = 12;
inline constexpr WORD kDataRegisters = 5;

using Formats = std::array<FormatEntry, kFormatCount + 1>;
using FormatAreas = FormatAreaTable<(kFormatCount + 1) * (kMaxAreas + 1)>;

// One memory area; the per-model columns are indexed by model id (0 unused).
struct AreaRow {
    BYTE elementSize = 2;  // 0 a bit area (relays)
    WORD defaultFormat = kWord;
    WORD projectCode = 0;
    std::array<DWORD, kModelCount + 1> maxOffset{};
    // Highest offset a writing field may use where it differs from maxOffset; 0: the same.
    std::array<DWORD, kModelCount + 1> validMaxOffset{};
    BYTE models = 0;         // bit m: the area exists in model m
    BYTE specialModels = 0;  // bit m: offered to block fields in model m
    BYTE access = 0;         // bit t: display type t may read and write
    BYTE readSpan = 58;
    WORD optimizableFormats = 0;  // bit f: format f may join an optimised read
};

struct Member {
    WORD protocol = 0;
    WORD areaCount = kMaxAreas;
    const char* const* plcStrings = nullptr;  // per model, index 0 unused
    const char* familyText = "";
    std::span<const AreaRow> areas;           // index 0 unused
    std::span<const AreaPrefix> prefixes;
    Formats (*formats)() = nullptr;
    void (*formatAreas)(FormatAreas& table) = nullptr;
    // Serial defaults and node range of every model.
    BYTE baudRate = 6, parity = 1, dataBits = 1, stopBits = 0;
    BYTE minNode = 1, maxNode = 255;
    BYTE rdaSeventh = 6;          // the seventh reserved-area block size
    bool bytesMirrored = false;   // every area mirrors bytes in the panel's word
    // The member reads and writes texts with the family's own routines; false: the framework's.
    bool ownAddressText = true;
    // FLOAT IEEE is marked a float in the neutral data format.
    bool ieeeFloatKind = false;
    // The protocol parameter conversion clears setup word 3.
    bool clearsWordThree = true;
    // The reference page's area list ends here; 0: the area count.
    WORD pageLastArea = 0;
};

const Member& ThisMember();
DriverDescription ToshibaDescription(const Member& member);

// Whether the format is the IEEE float the neutral data format marks; 0 for an id outside 1..14.
BOOL IsFormatIeeeFloat(WORD format);

// The T members' formats and where they stand (the computer-link member's table).
Formats TFormats();
void TFormatAreas(FormatAreas& table);

BOOL ParseToshibaAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int special);
BOOL FormatToshibaAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                          int special);

}  // namespace plc::toshiba
