// Rank coding: the lossless byte coder of the panel graphics files. A stream
// becomes a 256-byte rank table (byte values ordered by how often they occur)
// and a bit stream of items, read most significant bit first:
//   literal: 8 bits of 255 - rank, then a 1 bit (one byte of rank 12 or more);
//   run:     8 bits of 256 - B, then a 0 bit, then B bits in which every byte
//            is its rank in 0 bits followed by a 1 bit (ranks 0 to 13).
// The panel firmware decodes the same bits, so the layout is exact.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "win32/types.h"

namespace xsg {

using RankTable = std::array<BYTE, 256>;

// Items whose rank is below this start a run; a run takes bytes up to rank 13.
inline constexpr unsigned kFirstLiteralRank = 12;
inline constexpr unsigned kLastRunRank = 13;
// A run's bits (the sum of rank + 1 over its bytes) stay below this.
inline constexpr unsigned kRunBitLimit = 255;

// The byte values ordered by count, largest first; equal counts by value,
// larger value first.
RankTable BuildRankTable(std::span<const BYTE> stream);

// The most bytes a stream of n bytes can code to: at worst every byte is an
// item of its own (9 bits) and a run symbol of up to 14 bits.
std::size_t MaxCodedLength(std::size_t n);

// Codes the stream into `coded`, which must hold MaxCodedLength bytes (a
// shorter destination gets nothing and the result is 0 for a non-empty
// stream). Returns the coded length; the spare bits of the last byte are 0.
std::size_t CodeGraphicBlock(std::span<const BYTE> stream, const RankTable& table, std::span<BYTE> coded);

// Decodes exactly out.size() bytes. Reads only inside `coded` and the table;
// false when the bits end before every byte is out (the rest of `out` is then
// left as it was up to where decoding stopped).
bool DecodeGraphicBlock(std::span<const BYTE> coded, const RankTable& table, std::span<BYTE> out);

}  // namespace xsg
