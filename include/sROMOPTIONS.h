// The choices that decide a ROM image's layout: the panel's program memory,
// what the image holds and the panel firmware the image is made for.
#pragma once

#include "win32/types.h"

#pragma pack(push, 1)
struct sROMOPTIONS {
    DWORD romSize;          // bytes of the panel's program memory
    DWORD contents;         // ROM_PROJECT_ONLY, ROM_PROTOCOL_ONLY or ROM_BOTH
    DWORD firmwareVersion;  // major << 24 | minor << 16 | letter << 8
};
#pragma pack(pop)
static_assert(sizeof(sROMOPTIONS) == 12);

inline constexpr DWORD ROM_PROJECT_ONLY = 0;
inline constexpr DWORD ROM_PROTOCOL_ONLY = 1;
inline constexpr DWORD ROM_BOTH = 2;
// Version 4.0: the first firmware that reads a time and date stamp.
inline constexpr DWORD ROM_FIRMWARE_4_0 = 0x04000000;
