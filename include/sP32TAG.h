// One controller tag found by a plug-in's tag import. Plug-ins hand out a
// heap block of these records back to back; the caller frees it.
#pragma once

#include <cstddef>

#include "win32/types.h"

#pragma pack(push, 1)
struct sP32TAG {
    char name[255];         // 0
    char comment[255];      // 255: the tool's comment or type text
    char address[255];      // 510: address text in the controller's syntax
    char formatName[40];    // 765: data format name
    BYTE reserved[632];     // 805: zero; some families keep the address record in the last 32 bytes
};
#pragma pack(pop)

static_assert(sizeof(sP32TAG) == 1437);
static_assert(offsetof(sP32TAG, address) == 510);
static_assert(offsetof(sP32TAG, formatName) == 765);
