// One panel command of a macro as the panel executes it: a 16-bit opcode and
// the length of the parameters that follow the header. In a macro block the
// records follow one another without gaps, each 4 + length bytes long.
#pragma once

#include "win32/types.h"

#pragma pack(push, 1)
struct sACTION {
    SHORT opcode;  // 0
    WORD length;   // 2: parameter bytes after the header
    // 4: `length` parameter bytes, laid out per opcode
};
#pragma pack(pop)

static_assert(sizeof(sACTION) == 4);

#define ACTION_HEADER_SIZE 4
