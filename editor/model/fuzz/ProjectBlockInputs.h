// Inputs of the project block fuzz target: byte 0 names the kind, then up to
// kMaxInputBlocks blocks follow, each a 16-bit length and its bytes. Inside
// a block a 32-bit value kBlockReference + i stands for the address of
// block i, so stored pointers can name the other blocks.
#pragma once

#include <algorithm>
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

// The blocks of a fuzz input: up to kMaxInputBlocks, each a 16-bit length and
// its bytes, the last one cut to what the input holds.
inline std::vector<std::vector<BYTE>> SplitInputBlocks(const std::uint8_t* data, std::size_t size) {
    std::vector<std::vector<BYTE>> raw;
    std::size_t at = 0;
    while (raw.size() < kMaxInputBlocks && at + 2 <= size) {
        const std::size_t length = std::min<std::size_t>(data[at] | (data[at + 1] << 8), size - at - 2);
        raw.emplace_back(data + at + 2, data + at + 2 + length);
        at += 2 + length;
    }
    return raw;
}

// The blocks in memory from `allocate` (bytes -> zeroed block address), each
// reference kBlockReference + i inside them replaced by the address of block i.
template <class Allocate>
std::vector<VADDR> LayOutInputBlocks(const std::vector<std::vector<BYTE>>& raw, Allocate allocate) {
    std::vector<VADDR> blocks;
    for (const auto& bytes : raw) blocks.push_back(allocate(std::max<std::size_t>(bytes.size(), 1)));
    for (std::size_t b = 0; b < raw.size(); ++b) {
        auto target = win32::resolve(blocks[b]);
        if (!raw[b].empty()) std::memcpy(target.data(), raw[b].data(), raw[b].size());
        for (std::size_t i = 0; i + 4 <= raw[b].size(); ++i) {
            DWORD value = 0;
            std::memcpy(&value, target.data() + i, 4);
            if (value >= kBlockReference && value < kBlockReference + blocks.size())
                std::memcpy(target.data() + i, &blocks[value - kBlockReference], 4);
        }
    }
    return blocks;
}
