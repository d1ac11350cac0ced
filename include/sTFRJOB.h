// The image's controller-to-controller transfer jobs: the root record counts
// them (u16 at 601) and points to their table (603), one 310-byte job record
// after another in list order. Each job points to its own block of 298-byte
// destination records.
#pragma once

#include <cstddef>

#include "win32/types.h"

#define TFR_CONVERSION_CODES 256
#define TFR_ADDRESS_SIZE 32
// Bits 0 and 1 of the mode byte: the transfer mode (0 reads as 1).
#define TFRJOB_MODE_MASK 0x03

#pragma pack(push, 1)
struct sTFRDEST {
    WORD size;                                  // 0: bytes to copy (the job's)
    WORD one;                                   // 2: 1
    WORD conversionCount;                       // 4: valid codes
    BYTE conversions[TFR_CONVERSION_CODES];     // 6
    BYTE address[TFR_ADDRESS_SIZE];             // 262: controller address record
    BYTE reserved294[4];                        // 294
};

struct sTFRJOB {
    WORD cycleTime;                             // 0: time byte of a cyclic job; 0 on request
    WORD size;                                  // 2: bytes to copy
    WORD reserved4;                             // 4
    WORD conversionCount;                       // 6: the source's valid codes
    BYTE conversions[TFR_CONVERSION_CODES];     // 8
    BYTE address[TFR_ADDRESS_SIZE];             // 264: the source's address record
    BYTE reserved296[4];                        // 296
    WORD destinationCount;                      // 300
    VADDR destinations;                         // 302: sTFRDEST x destinationCount
    BYTE reserved306;                           // 306
    BYTE mode;                                  // 307: TFRJOB_MODE_MASK
    BYTE reserved308[2];                        // 308
};
#pragma pack(pop)

static_assert(sizeof(sTFRDEST) == 298);
static_assert(offsetof(sTFRDEST, address) == 262);
static_assert(sizeof(sTFRJOB) == 310);
static_assert(offsetof(sTFRJOB, address) == 264);
static_assert(offsetof(sTFRJOB, destinationCount) == 300);
static_assert(offsetof(sTFRJOB, destinations) == 302);
static_assert(offsetof(sTFRJOB, mode) == 307);
