// Fuzz target for the rank decoder. Input: u16 expected length, the 256-byte
// rank table, then the coded bytes; decoding reads nothing outside them. The
// same input, taken as a plain stream, must also code and decode back exactly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "RankCoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size >= 2 + 256) {
        std::uint16_t length = 0;
        std::memcpy(&length, data, 2);
        xsg::RankTable table{};
        std::memcpy(table.data(), data + 2, table.size());
        // The coded bytes in a block of their own, so any read past them is seen.
        std::vector<BYTE> coded(data + 2 + 256, data + size);
        coded.shrink_to_fit();
        std::vector<BYTE> out(length);
        xsg::DecodeGraphicBlock(coded, table, out);
    }

    const std::vector<BYTE> stream(data, data + size);
    const xsg::RankTable table = xsg::BuildRankTable(stream);
    std::vector<BYTE> coded(xsg::MaxCodedLength(stream.size()));
    coded.resize(xsg::CodeGraphicBlock(stream, table, coded));
    std::vector<BYTE> back(stream.size());
    if (!xsg::DecodeGraphicBlock(coded, table, back) || back != stream) std::abort();
    return 0;
}
