// The head of the project's password set, at offset 427 of the project
// image: the records live in a moveable global block, 20 bytes apart.
#pragma once

#include <cstddef>

#include "win32/types.h"

#pragma pack(push, 1)
struct sPASSWORDHEADER {
    BYTE count;       // 0: records in the block
    HGLOBAL records;  // 1: sPASSWORDREC x count
    WORD timeout;     // 5: automatic logout after seconds; 0 reads as 600
    BYTE flags;       // 7: bit 0 long timeouts allowed; other bits carried
};
#pragma pack(pop)

static_assert(sizeof(sPASSWORDHEADER) == 8);
static_assert(offsetof(sPASSWORDHEADER, timeout) == 5);

inline constexpr BYTE kPasswordLongTimeouts = 0x01;
