// The display format of a field: how a numeric value is shown, its limits for
// data entry and its scaling (shown value = raw * numerator / denominator +
// offset). It lies inside the field record at offset 6.
#pragma once

#include <cstddef>

#include "win32/types.h"

#pragma pack(push, 1)
struct sDISPFORMAT {
    BYTE displayType;  // 0: 0 numeric, 1 message, 2 ASCII, 3/4 bar graphs, 5 graphics, 6 touch graphics
    BYTE flags;        // 1: bit 0 fixed point, bit 2 signed, bits 3-4 numeric base, bit 5 scaling on
    BYTE decimals;     // 2: decimals of the fixed point
    BYTE access;       // 3: bit 0 read/write
    DWORD minimum;     // 4: signed when the signed flag is set; float bits for float formats
    DWORD maximum;     // 8
    DWORD numerator;   // 12
    DWORD denominator; // 16
    DWORD offset;      // 20
};
#pragma pack(pop)

static_assert(sizeof(sDISPFORMAT) == 24);
static_assert(offsetof(sDISPFORMAT, minimum) == 4);
static_assert(offsetof(sDISPFORMAT, offset) == 20);

// Flag bits of sDISPFORMAT::flags.
inline constexpr BYTE kDispFixedPoint = 0x01;
inline constexpr BYTE kDispSigned = 0x04;
inline constexpr BYTE kDispBaseMask = 0x18;
inline constexpr int kDispBaseShift = 3;
inline constexpr BYTE kDispScaling = 0x20;
