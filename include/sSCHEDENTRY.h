// The project's time scheduler table: run-time data beside the project image
// (sPROJECT::triggers), read by the panel image codec to build the panel's
// scheduler records. The table block holds the number of entries and the
// address of an array of that many 61-byte entries; the block, the array and
// every name are heap blocks released together by the next write.
#pragma once

#include <cstddef>

#include "win32/types.h"

#pragma pack(push, 1)

// How often a trigger fires.
enum eSCHEDKIND : WORD {
    SCHED_YEARLY = 0,
    SCHED_WEEKLY = 1,
    SCHED_DAILY = 2,
    SCHED_HOURLY = 3,
    SCHED_SINGLE_SHOT = 4,
    SCHED_EVERY = 5,  // an interval: day counts days, month is 0
};

#define SCHED_NO_MACRO 0xFFFF

struct sSCHEDENTRY {
    VADDR name;            // 0: NUL-terminated heap text
    WORD kind;             // 4: eSCHEDKIND
    WORD minute;           // 6
    WORD hour;             // 8
    WORD dayOfWeek;        // 10: 1 Monday .. 7 Sunday
    WORD day;              // 12: for SCHED_EVERY the number of days
    WORD month;            // 14: 0 for SCHED_EVERY
    WORD year;             // 16
    WORD macroKey;         // 18: user key number (the key macro is | 0x200), SCHED_NO_MACRO for none
    BYTE periodOnly;       // 20: 1 active only in the period below, 0 always
    BYTE afterDateSet;     // 21
    BYTE afterTimeSet;     // 22
    BYTE beforeDateSet;    // 23
    BYTE beforeTimeSet;    // 24
    LONG afterDate;        // 25: seconds since 1970 (32-bit C time)
    LONG afterTime;        // 29
    LONG beforeDate;       // 33
    LONG beforeTime;       // 37
    LONG position;         // 41: the trigger's row in the list, 0-based
    BYTE reserved45[16];   // 45: zero
};

struct sSCHEDTABLE {
    DWORD count;    // 0
    VADDR entries;  // 4: count sSCHEDENTRY records
};

#pragma pack(pop)

static_assert(sizeof(sSCHEDENTRY) == 61);
static_assert(offsetof(sSCHEDENTRY, kind) == 4);
static_assert(offsetof(sSCHEDENTRY, macroKey) == 18);
static_assert(offsetof(sSCHEDENTRY, periodOnly) == 20);
static_assert(offsetof(sSCHEDENTRY, afterDate) == 25);
static_assert(offsetof(sSCHEDENTRY, beforeTime) == 37);
static_assert(offsetof(sSCHEDENTRY, position) == 41);
static_assert(sizeof(sSCHEDTABLE) == 8);
