// The T members' twelve areas (the computer-link member's rows; the
// single-controller member changes a few cells) and their prefixes.
#pragma once

#include "Toshiba.h"

namespace plc::toshiba {

// Holds constant tables that are tied together by area number and model id. A row's place in
// kTAreas is its area number, and the second column of kTPrefixes refers to it, so moving a row
// means renumbering its prefixes. Masks use the bit with the number of the model or format: 0x0E
// is models 1 to 3, and 0x06 is models 1 and 2.
inline constexpr BYTE kAllModels = 0x0E, kT2T3 = 0x06;
inline constexpr WORD kEveryFormat = 0x7FFE, kFormatsToFloat = 0x3FE;

// Fields not set here keep the AreaRow defaults, so validMaxOffset stays 0 and the writing limit
// equals maxOffset. The limits are given by model id: {0, 4095, 8191, 1023} ends model 3 at 1023.
constexpr AreaRow TArea(BYTE element, WORD preferred, WORD code, std::array<DWORD, kModelCount + 1> max, BYTE models,
                        BYTE special, BYTE readSpan = 32, WORD optimizable = 0) {
    AreaRow row;
    row.elementSize = element;
    row.defaultFormat = preferred;
    row.projectCode = code;
    row.maxOffset = max;
    row.models = models;
    row.specialModels = special;
    // Relay areas with element size 0 get no display type here.
    row.access = element ? 0x07 : 0;
    row.readSpan = readSpan;
    row.optimizableFormats = optimizable;
    return row;
}

// Models: 1 T2, 2 T3, 3 T1.
inline constexpr std::array<AreaRow, 13> kTAreas = {{
    {},
    TArea(2, kBit, 0, {0, 63, 255, 31}, kAllModels, kAllModels),
    TArea(2, kBit, 1, {0, 63, 255, 31}, kAllModels, kAllModels),
    TArea(2, kWord, 3, {0, 63, 511, 63}, kAllModels, kAllModels),
    TArea(2, kWord, 2, {0, 1023, 1023, 1023}, kT2T3, kT2T3),
    TArea(2, kWord, 4, {0, 4095, 8191, 1023}, kAllModels, kAllModels, 32, kEveryFormat),
    TArea(2, kWord, 6, {0, 255, 511, 63}, kAllModels, 0, 32, kEveryFormat),
    TArea(2, kWord, 5, {0, 255, 511, 63}, kAllModels, 0, 32, kEveryFormat),
    TArea(0, kBit, 10, {0, 255, 511, 63}, 0, 0, 14),
    TArea(0, kBit, 9, {0, 255, 511, 63}, 0, 0, 14),
    TArea(2, kWord, 7, {0, 255, 255, 255}, kT2T3, kT2T3),
    TArea(2, kWord, 11, {0, 1023, 8191, 8191}, kT2T3, kT2T3, 32, kEveryFormat),
    TArea(2, kWord, 8, {0, 255, 255, 63}, kAllModels, 0),
}};

// Per area the prefixes of BIT, BYTE, WORD and DBLE WORD values, then the general one.
inline constexpr AreaPrefix kTPrefixes[] = {
    {"X", 1, 1, kBit}, {"XW", 1, 1, kByte}, {"XW", 1, 1, kWord}, {"XW", 1, 1, kDword}, {"XW", 1, 0, 0},
    {"Y", 2, 1, kBit}, {"YW", 2, 1, kByte}, {"YW", 2, 1, kWord}, {"YW", 2, 1, kDword}, {"YW", 2, 0, 0},
    {"R", 3, 1, kBit}, {"RW", 3, 1, kByte}, {"RW", 3, 1, kWord}, {"RW", 3, 1, kDword}, {"RW", 3, 0, 0},
    {"Z", 4, 1, kBit}, {"W", 4, 1, kByte},  {"W", 4, 1, kWord},  {"W", 4, 1, kDword},  {"W", 4, 0, 0},
    {"D", 5, 0, 0},    {"T", 6, 0, 0},      {"C", 7, 0, 0},      {"T.", 8, 0, 0},      {"C.", 9, 0, 0},
    {"L", 10, 1, kBit}, {"LW", 10, 1, kByte}, {"LW", 10, 1, kWord}, {"LW", 10, 1, kDword}, {"LW", 10, 0, 0},
    {"F", 11, 0, 0},
    {"S", 12, 1, kBit}, {"SW", 12, 1, kByte}, {"SW", 12, 1, kWord}, {"SW", 12, 1, kDword}, {"SW", 12, 0, 0},
};
// Six areas with five prefixes each and six with a single one make 36; adding or dropping a prefix
// must change this count.
static_assert(std::size(kTPrefixes) == 36);

// Indexed by model id, not by the number in the name: id 3 is "T1.".
inline constexpr const char* kTPlcStrings[kModelCount + 1] = {"", "T2.", "T3.", "T1."};

}  // namespace plc::toshiba
