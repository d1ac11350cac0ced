// One controller tag found by a plug-in's tag import. Plug-ins hand out a
// heap block of these records back to back; the caller frees it. The host's
// readers take the group from offset 0 and the tag name from offset 255.
#pragma once

#include <cstddef>

#include "uPLCADR.h"
#include "win32/types.h"

#pragma pack(push, 1)
struct sP32TAG {
    char group[255];        // 0: group text ("." are turned into "_" by the host)
    char name[255];         // 255: tag name
    char address[255];      // 510: address text in the controller's syntax
    char formatName[128];   // 765: data format name
    char text[512];         // 893: comment, or the value text of a constant
    uPLCADR plcAddress;     // 1405: optional copy of the address record, zero when unused
};
#pragma pack(pop)

static_assert(sizeof(sP32TAG) == 1437);
static_assert(offsetof(sP32TAG, name) == 255);
static_assert(offsetof(sP32TAG, address) == 510);
static_assert(offsetof(sP32TAG, formatName) == 765);
static_assert(offsetof(sP32TAG, text) == 893);
static_assert(offsetof(sP32TAG, plcAddress) == 1405);
