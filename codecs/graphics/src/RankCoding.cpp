/*
 * Codes a byte stream by how frequent its values are, and decodes it again. BuildRankTable orders
 * the 256 byte values by frequency, and both directions need that same table. The coded stream is
 * a series of groups, each with an 8-bit head and a flag bit: flag 1 is a single literal, flag 0 a
 * run in which every byte is its rank in zeros closed by a 1. There is no end mark, so the decoder
 * must be told the output size.
 */
#include "RankCoding.h"

#include <algorithm>
#include <numeric>

#include "YieldHook.h"

namespace xsg {
namespace {

// Writes bits most significant first into a destination that was checked to
// be large enough for the whole stream.
class BitWriter {
public:
    explicit BitWriter(std::span<BYTE> out) : out_(out) {}

    // Only the low bits of value are written, and put(0, n) writes n zeros, or nothing when n is
    // 0.
    void put(unsigned value, unsigned bits) {
        while (bits > 0) {
            --bits;
            putBit((value >> bits) & 1U);
        }
    }
    void putBit(unsigned bit) {
        const std::size_t byte = bitCount_ / 8;
        if (bitCount_ % 8 == 0) out_[byte] = 0;  // spare bits of the last byte stay 0
        if (bit) out_[byte] |= static_cast<BYTE>(0x80U >> (bitCount_ % 8));
        ++bitCount_;
    }
    std::size_t byteCount() const { return (bitCount_ + 7) / 8; }

private:
    std::span<BYTE> out_;
    std::size_t bitCount_ = 0;
};

// Reads bits most significant first; reports the end of the coded bytes
// instead of reading past them.
class BitReader {
public:
    explicit BitReader(std::span<const BYTE> in) : in_(in) {}

    bool get(unsigned& bit) {
        if (bitCount_ >= in_.size() * 8) return false;
        bit = (in_[bitCount_ / 8] >> (7 - bitCount_ % 8)) & 1U;
        ++bitCount_;
        return true;
    }
    bool get(unsigned& value, unsigned bits) {
        value = 0;
        for (unsigned i = 0; i < bits; ++i) {
            unsigned bit = 0;
            if (!get(bit)) return false;
            value = value << 1 | bit;
        }
        return true;
    }

private:
    std::span<const BYTE> in_;
    std::size_t bitCount_ = 0;
};

// How many bytes from `start` one run takes, and its bit count B.
struct Run {
    std::size_t length = 0;
    unsigned bits = 0;
};

// Ranks 0, 2, 1 cost 1 + 3 + 2 = 6 bits. CodeGraphicBlock advances by the length found here, so
// each rank below kFirstLiteralRank must fit a run on its own, or its loop would not move on.
Run measureRun(std::span<const BYTE> stream, std::size_t start, const std::array<BYTE, 256>& rankOf) {
    Run run;
    for (std::size_t i = start; i < stream.size(); ++i) {
        const unsigned rank = rankOf[stream[i]];
        if (rank > kLastRunRank || run.bits + rank + 1 >= kRunBitLimit) break;
        run.bits += rank + 1;
        ++run.length;
    }
    return run;
}

}  // namespace

RankTable BuildRankTable(std::span<const BYTE> stream) {
    std::array<std::size_t, 256> counts{};
    for (BYTE value : stream) ++counts[value];
    std::array<unsigned, 256> order{};
    std::iota(order.begin(), order.end(), 0U);
    std::sort(order.begin(), order.end(), [&](unsigned a, unsigned b) {
        // Ties go to the higher byte value, which makes the order complete and the table
        // repeatable: for 5, 5, 9 it begins 5, 9, 255, 254.
        return counts[a] != counts[b] ? counts[a] > counts[b] : a > b;
    });
    RankTable table{};
    for (std::size_t rank = 0; rank < table.size(); ++rank) table[rank] = static_cast<BYTE>(order[rank]);
    return table;
}

// Allows 23 bits per input byte, rounded up: 8 bytes give (184 + 7) / 8 = 23.
std::size_t MaxCodedLength(std::size_t n) { return (n * 23 + 7) / 8; }

std::size_t CodeGraphicBlock(std::span<const BYTE> stream, const RankTable& table, std::span<BYTE> coded) {
    // BitWriter does not check its bounds, so the room is proved here. An empty stream returns 0
    // as well.
    if (coded.size() < MaxCodedLength(stream.size())) return 0;
    std::array<BYTE, 256> rankOf{};
    // Inverts the table, which must hold each byte value once; a missing value would be coded as
    // rank 0 and decode to table[0].
    for (std::size_t rank = 0; rank < table.size(); ++rank) rankOf[table[rank]] = static_cast<BYTE>(rank);

    BitWriter writer(coded);
    std::size_t i = 0;
    while (i < stream.size()) {
        yieldToHost();
        const unsigned rank = rankOf[stream[i]];
        if (rank >= kFirstLiteralRank) {
            writer.put(255 - rank, 8);
            writer.putBit(1);
            ++i;
            continue;
        }
        const Run run = measureRun(stream, i, rankOf);
        // Ranks 0, 2, 1 are written as head 250, flag 0, then 1 001 01.
        writer.put(256 - run.bits, 8);
        writer.putBit(0);
        for (std::size_t k = 0; k < run.length; ++k) {
            writer.put(0, rankOf[stream[i + k]]);
            writer.putBit(1);
        }
        i += run.length;
    }
    return writer.byteCount();
}

// On false, out may already hold some decoded bytes. Coded bytes left over once out is full are
// ignored.
bool DecodeGraphicBlock(std::span<const BYTE> coded, const RankTable& table, std::span<BYTE> out) {
    BitReader reader(coded);
    std::size_t produced = 0;
    while (produced < out.size()) {
        yieldToHost();
        unsigned head = 0;
        unsigned flag = 0;
        if (!reader.get(head, 8) || !reader.get(flag)) return false;
        if (flag) {
            out[produced++] = table[255 - head];
            continue;
        }
        unsigned zeros = 0;
        // Undoes the head: 250 gives 6 bits to read. The count covers the closing 1s too, so the
        // next head starts right after the run.
        for (unsigned bit = 0, runBits = 256 - head; runBits > 0 && produced < out.size(); --runBits) {
            yieldToHost();
            if (!reader.get(bit)) return false;
            if (!bit) {
                ++zeros;
                continue;
            }
            if (zeros >= table.size()) return false;
            out[produced++] = table[zeros];
            zeros = 0;
        }
    }
    return true;
}

}  // namespace xsg
