// One panel I/O module type of the main INI file's [IOModules] section:
// identifier, name and the bytes it reads and writes.
#pragma once

#include <cstddef>

#include "win32/types.h"

#pragma pack(push, 1)
struct sIOMODULE {
    WORD code = 0;           // 0: the module identifier
    char name[32] = {};      // 2: zero-terminated
    WORD inputBytes = 0;     // 34
    WORD outputBytes = 0;    // 36
};
#pragma pack(pop)

static_assert(sizeof(sIOMODULE) == 38);
static_assert(offsetof(sIOMODULE, inputBytes) == 34);
static_assert(offsetof(sIOMODULE, outputBytes) == 36);
