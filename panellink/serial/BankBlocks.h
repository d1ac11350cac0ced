// One bank block: command 67 writes a block of up to 512 bytes, command 68
// reads one.
#pragma once

#include <vector>

#include "win32/types.h"

namespace panellink {

constexpr BYTE kBlockDownload = 67;
constexpr BYTE kBlockUpload = 68;

struct BlockAddress {
    BYTE area;
    BYTE type;
    BYTE parameter3;
    BYTE parameter4;
    BYTE window;
    WORD offset;
    WORD parameter5;
};

// The 12-byte upload request; in the long form the type carries bits 8-9 of
// the length asked.
std::vector<BYTE> uploadRequest(const BlockAddress& at, DWORD length, bool longForm);

DWORD downloadBlock(const BlockAddress& at, DWORD length, const BYTE* data);

}  // namespace panellink
