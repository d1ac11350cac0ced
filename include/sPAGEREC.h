// The page record of the project image: 76 bytes per page, in page order.
// Bytes not named here are page options that travel with the record.
#pragma once

#include <cstddef>

#include "win32/types.h"

#pragma pack(push, 1)
struct sPAGEREC {
    WORD nameText;            // 0: string-folder index of the page name
    BYTE options1[43];        // 2
    VADDR charLayer;          // 45: packed character layer (one language)
    BYTE lastUsedRow;         // 49: 0-based, written on store
    WORD fieldCount;          // 50: 111-byte field records
    VADDR fields;             // 52
    VADDR attributeLayer;     // 56: packed attribute layer (one language)
    BYTE options2[2];         // 60
    VADDR colourLayer;        // 62: packed colour layer, all languages
    BYTE options3[10];        // 66
};
#pragma pack(pop)

static_assert(sizeof(sPAGEREC) == 76);
static_assert(offsetof(sPAGEREC, charLayer) == 45);
static_assert(offsetof(sPAGEREC, fields) == 52);
static_assert(offsetof(sPAGEREC, colourLayer) == 62);
