// The protocol header of the panel-side driver that a controller plug-in
// carries; it lies at offset 0x100 of that resource.
#pragma once

#include <cstddef>

#include "win32/types.h"

#pragma pack(push, 1)
struct sSPROTINFO {
    BYTE protocol;   // 0: the first number of the plug-in's string 1
    BYTE version;    // 1: high nibble major, low nibble minor
    BYTE zero[5];    // 2
    char name[30];   // 7: zero-terminated, for example "Siemens 3964R V4.00"
};
#pragma pack(pop)

static_assert(sizeof(sSPROTINFO) == 37);
static_assert(offsetof(sSPROTINFO, name) == 7);
