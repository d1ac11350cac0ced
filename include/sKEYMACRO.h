// The key macros of the packed project image. The project record holds the
// number of key-macro tables and a movable block: WORD KEYMACRO_ARRAY_MARKER,
// then one table address per table. A table names the context whose keys it
// holds and points to an array of key records; a key record points to the
// macro block of each key event type (1 to 8) that has one.
#pragma once

#include "win32/types.h"

#define KEYMACRO_ARRAY_MARKER 19533  // the bytes 'M', 'L'
#define KEYMACRO_EVENT_SLOTS 8

#pragma pack(push, 1)
struct sKEYMACROTABLE {
    WORD tableId;   // 0: 10 all pages, 11 system level, 1 data entry, 2 command
                    //    menu, 7 time and date, 8 alarm page, 9 event page,
                    //    0x8000 + page number for a page
    WORD keyCount;  // 2
    WORD reserved;  // 4: 0
    VADDR keys;     // 6: keyCount addresses of sKEYMACROKEY (0 skipped)
};

struct sKEYMACROKEY {
    WORD keyCode;                         // 0
    VADDR blocks[KEYMACRO_EVENT_SLOTS];   // 2: macro block of event type t at t - 1
};
#pragma pack(pop)

static_assert(sizeof(sKEYMACROTABLE) == 10);
static_assert(sizeof(sKEYMACROKEY) == 34);
