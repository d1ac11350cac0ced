// A panel password record: 20 bytes, one per password in the project's
// password block (record 0 is the system password).
#pragma once

#include <cstddef>

#include "win32/types.h"

#pragma pack(push, 1)
struct sPASSWORDREC {
    char password[5];  // 0: four digits and a terminating zero
    BYTE rights;       // 5: see kPasswordRight...
    WORD fromPage;     // 6: data entry from page
    WORD toPage;       // 8: data entry to page
    BYTE carried[10];  // 10: carried unchanged (zero in new records)
};
#pragma pack(pop)

static_assert(sizeof(sPASSWORDREC) == 20);
static_assert(offsetof(sPASSWORDREC, fromPage) == 6);

// Rights bits 0 to 4 (CONF, TIME, ACK, PRINT, PAGE); bit 5 is carried.
inline constexpr BYTE kPasswordFixedRights = 0x1F;
inline constexpr BYTE kPasswordAutoLogin = 0x40;
inline constexpr BYTE kPasswordAutoLogout = 0x80;
