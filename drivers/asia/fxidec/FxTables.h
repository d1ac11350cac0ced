// The tables of the serial FX CPUs (models 1 to 5, areas 1 to 15), which
// the Ethernet member repeats for its placeholder models.
#pragma once

#include "Fx.h"

namespace plc::asia {

// Field types 0 and 1 write, field type 2 too where ASCII may stand.
inline constexpr BYTE kFxWrite = 0x03, kFxWriteAscii = 0x07;

constexpr AreaRow FxArea(BYTE element, BYTE radix, WORD code, LONG bias, BYTE access, WORD models) {
    const WORD format = element == 0 ? WORD{kBit} : element == 2 ? WORD{kWord} : WORD{kDword};
    return {.elementSize = element, .defaultFormat = format, .radix = radix, .models = models, .bias = bias,
            .projectCode = code, .readSpan = 30, .access = access};
}

inline constexpr WORD kFxModels = ModelSet({1, 2, 3, 4, 5});

inline constexpr AreaRow kFxAreas[] = {
    {},
    FxArea(0, 8, 0x0080, 0, 0, kFxModels),                              // X
    FxArea(0, 8, 0x00A0, 0, kFxWrite, kFxModels),                       // Y
    FxArea(0, 10, 0x0100, 0, kFxWrite, kFxModels),                      // M
    FxArea(0, 10, 0x0000, 0, kFxWrite, kFxModels),                      // S
    FxArea(0, 10, 0x00C0, 0, 0, kFxModels),                             // T
    FxArea(2, 10, 0x0800, 0, 0, kFxModels),                             // TV
    FxArea(0, 10, 0x01C0, 0, 0, kFxModels),                             // C
    FxArea(0, 10, 0x01C0, 0, 0, ModelSet({2, 3, 5})),                   // C, 32 bit
    FxArea(2, 10, 0x0A00, 0, kFxWriteAscii, kFxModels),                 // CV
    FxArea(4, 10, 0x0C00, -200, kFxWriteAscii, kFxModels),              // CV, 32 bit
    FxArea(2, 10, 0x1000, 0, kFxWriteAscii, kFxModels),                 // D
    FxArea(2, 10, 0x3333, -1000, kFxWriteAscii, ModelSet({1, 3, 4})),   // DR
    FxArea(2, 10, 0x2000, -6000, kFxWriteAscii, ModelSet({1})),         // D, file register RAM
    FxArea(0, 10, 0xFF00, -8000, kFxWrite, 0),                          // M, special
    FxArea(2, 10, 0xEE00, -8000, kFxWriteAscii, ModelSet({4})),         // D, special
};

inline constexpr AreaRange kFxNone = Range(0, 0);
constexpr AreaRange FxReadOnly(DWORD min, DWORD max) { return Range(min, max, 0, 0); }

// Offsets of the serial FX CPUs by area and model 1..5: the full range and the writable part.
inline constexpr ModelRanges kFxRanges[] = {
    {},
    {{{}, FxReadOnly(0, 127), FxReadOnly(0, 15), Range(0, 127), Range(0, 255), Range(0, 15)}},
    {{{}, Range(0, 127), Range(0, 13), Range(0, 127), Range(0, 255), Range(0, 13)}},
    {{{}, Range(0, 1535), Range(0, 511), Range(0, 511), Range(0, 3071), Range(0, 511)}},
    {{{}, Range(0, 999), Range(0, 53), Range(0, 999), Range(0, 999), Range(0, 127)}},
    {{{}, FxReadOnly(0, 255), FxReadOnly(0, 55), Range(0, 63), Range(0, 255), Range(0, 63)}},
    {{{}, FxReadOnly(0, 255), FxReadOnly(0, 55), Range(0, 63), Range(0, 255), Range(0, 63)}},
    {{{}, FxReadOnly(0, 255), FxReadOnly(0, 15), Range(0, 31), Range(0, 255), Range(0, 31)}},
    {{{}, FxReadOnly(0, 255), FxReadOnly(235, 254), Range(235, 254), Range(235, 255), Range(235, 255)}},
    {{{}, FxReadOnly(0, 199), FxReadOnly(0, 15), Range(0, 31), Range(0, 199), Range(0, 31)}},
    {{{}, FxReadOnly(200, 255), FxReadOnly(235, 254), Range(235, 254), Range(200, 255), Range(235, 255)}},
    {{{}, Range(0, 999), Range(0, 31), Range(0, 255), Range(0, 7999), Range(0, 255)}},
    {{{}, Range(1000, 2999), kFxNone, Range(1000, 2999), Range(1000, 5999), kFxNone}},
    {{{}, Range(6000, 7999), kFxNone, kFxNone, Range(6000, 7999), kFxNone}},
    {{{}, kFxNone, kFxNone, kFxNone, Range(8000, 8255), kFxNone}},
    {{{}, kFxNone, kFxNone, kFxNone, Range(8000, 8255), Range(8000, 8255)}},
};

// What the Mitsubishi FX members share: the serial defaults (9600 baud, even
// parity, seven data bits), node 0, the D area for new fields, the blank bit
// separator, the FX formats and the 10-byte address.
Member FxSerialMember();

// Seven data bits on every model; the FX0/FX0S keeps a smaller reserved data area.
void FxModelValues(WORD model, ModelEntry& entry);

// The formats of the FX members; FLOAT where a member allows it.
Formats FxFormats();

// The formats an optimised read of a serial FX area may hold (bit f: format f).
DWORD FxOptimisedFormats(WORD area);

}  // namespace plc::asia
