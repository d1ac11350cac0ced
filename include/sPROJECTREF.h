// A project (or a body or image of one) as the first argument of the codecs'
// exports: a movable global memory handle (isPointer 0), locked for the call,
// or the virtual address of the bytes themselves (isPointer non-zero). Passed
// by value as one 8-byte value.
#pragma once

#include "win32/types.h"

#pragma pack(push, 1)
struct sPROJECTREF {
    DWORD reference;
    WORD isPointer;
    WORD unused;
};
#pragma pack(pop)

static_assert(sizeof(sPROJECTREF) == 8);
