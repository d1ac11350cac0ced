// The internal controller's transfer record of the project image (262
// bytes): whether the program file is sent with the project, and its name.
#pragma once

#include <cstddef>

#include "win32/types.h"

#define FORTHTRANSFER_NAME_SIZE 260

#pragma pack(push, 1)
struct sFORTHTRANSFER {
    WORD transfer;                          // 0: transfer flag
    CHAR fileName[FORTHTRANSFER_NAME_SIZE]; // 2: NUL-terminated
};
#pragma pack(pop)
static_assert(sizeof(sFORTHTRANSFER) == 262);
static_assert(offsetof(sFORTHTRANSFER, fileName) == 2);
