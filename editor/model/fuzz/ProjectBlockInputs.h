// Inputs of the project block fuzz target: byte 0 names the kind, then up to
// kMaxInputBlocks blocks follow, each a 16-bit length and its bytes. Inside
// a block a 32-bit value kBlockReference + i stands for the address of
// block i, so stored pointers can name the other blocks.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "win32/memory.h"
#include "win32/types.h"

enum ProjectBlockInputKind : unsigned char {
    kRecipeListInput = 0,   // block 0: the multi-page recipe block
    kProjectTagInput = 1,   // block 0: the project tag block
    kDriverPairInput = 2,   // blocks 0 and 1: two panel-side driver images
    kProjectBlockInputKinds = 3,
};

inline constexpr DWORD kBlockReference = 0xB10C0000u;
inline constexpr std::size_t kMaxInputBlocks = 8;

// Appends a block to an input being written.
inline void AppendInputBlock(std::vector<BYTE>& input, const std::vector<BYTE>& block) {
    const WORD length = static_cast<WORD>(block.size());
    input.push_back(static_cast<BYTE>(length & 0xFF));
    input.push_back(static_cast<BYTE>(length >> 8));
    input.insert(input.end(), block.begin(), block.end());
}

inline void PutReference(std::vector<BYTE>& block, std::size_t offset, DWORD index) {
    const DWORD value = kBlockReference + index;
    std::memcpy(block.data() + offset, &value, sizeof value);
}
