// The panel's MPI feature set, handed to a controller plug-in by value.
#pragma once

#include "win32/types.h"

#pragma pack(push, 1)
struct sMPIFEATURESET {
    DWORD features;  // bit 0 MPI on board, bit 1 MPI download
    DWORD reserved;  // 0
};
#pragma pack(pop)

static_assert(sizeof(sMPIFEATURESET) == 8);
