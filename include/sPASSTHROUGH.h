// Pass-through of the programming link to the controller: the 27-byte
// record of the project image (at offset 865), whose nine command strings
// are indexes of the project's string folder, and the 2306-byte record the
// editor keeps, with the strings in place.
#pragma once

#include <cstddef>

#include "win32/types.h"

inline constexpr int kPassThroughTexts = 9;
inline constexpr int kPassThroughTextSize = 255;

#pragma pack(push, 1)
struct sPASSTHROUGHIMAGE {
    BYTE mode;                      // 0: 1 remote hardware (modem), else hardware
    WORD baudRate;                  // 1: 0 not specified
    BYTE parity;                    // 3: 0 none, 1 odd, 2 even
    BYTE dataBits;                  // 4
    BYTE stopBits;                  // 5
    BYTE modem;                     // 6: not 0 over a modem connection
    WORD networkDelay;              // 7
    WORD texts[kPassThroughTexts];  // 9: dial, escape, hang-up, start response, start request,
                                    //    stop response, stop request, config response, config request
};

struct sPASSTHROUGH {
    BYTE mode;          // 0
    BYTE unused1;       // 1
    WORD baudRate;      // 2
    BYTE parity;        // 4
    BYTE dataBits;      // 5
    BYTE stopBits;      // 6
    BYTE modem;         // 7
    WORD networkDelay;  // 8
    char texts[kPassThroughTexts][kPassThroughTextSize];  // 10: in the order of the image record
    BYTE unused2305;    // 2305
};
#pragma pack(pop)

static_assert(sizeof(sPASSTHROUGHIMAGE) == 27);
static_assert(offsetof(sPASSTHROUGHIMAGE, texts) == 9);
static_assert(sizeof(sPASSTHROUGH) == 2306);
static_assert(offsetof(sPASSTHROUGH, texts) == 10);
