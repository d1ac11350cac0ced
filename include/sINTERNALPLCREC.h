// The project's internal controller record (the setup block's pointer at
// +20): which runtime of the panel's internal controller the project uses
// and that runtime's controller setup.
#pragma once

#include <cstddef>

#include "uPLCSETUP.h"
#include "win32/types.h"

#pragma pack(push, 1)
struct sINTERNALPLCREC {
    WORD size;        // 0: 68
    WORD choice;      // 2: 89 ISaGRAF, 175 CoDeSys
    uPLCSETUP setup;  // 4
};
#pragma pack(pop)

static_assert(sizeof(sINTERNALPLCREC) == 68);
static_assert(offsetof(sINTERNALPLCREC, setup) == 4);

inline constexpr WORD kInternalRuntimeIsagraf = 89;
inline constexpr WORD kInternalRuntimeCodesys = 175;
