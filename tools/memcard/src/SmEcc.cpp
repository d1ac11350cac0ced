/*
 * Computes a three-byte error code over 256 bytes and uses it to repair a single flipped bit.
 * computeEcc folds each byte through a parity table filled at static initialisation.
 * checkAndCorrect computes the code afresh, XORs it with the stored one and reads the difference
 * as a bit position, a damaged code or an error beyond repair.
 */
#include "SmEcc.h"

#include <bit>

namespace memcard {

namespace {

// Per byte value: bits 0-5 its column parities (CP0 to CP5), bit 6 its parity.
std::array<BYTE, 256> makeParityTable() {
    std::array<BYTE, 256> table{};
    static const BYTE kColumnSets[6] = {0x55, 0xAA, 0x33, 0xCC, 0x0F, 0xF0};
    for (int value = 0; value < 256; ++value) {
        BYTE entry = 0;
        for (int cp = 0; cp < 6; ++cp)
            if (std::popcount(static_cast<unsigned>(value & kColumnSets[cp])) & 1) entry |= BYTE(1u << cp);
        if (std::popcount(static_cast<unsigned>(value)) & 1) entry |= 0x40;
        table[value] = entry;
    }
    return table;
}

const std::array<BYTE, 256> kParity = makeParityTable();

// Interleaves the odd (reg3) and even (reg2) line parities of four address bits.
BYTE interleave(BYTE odd, BYTE even, int highBit) {
    BYTE result = 0, out = 0x80;
    for (int bit = highBit; bit > highBit - 4; --bit) {
        if (odd & (1u << bit)) result |= out;
        out >>= 1;
        if (even & (1u << bit)) result |= out;
        out >>= 1;
    }
    return result;
}

}  // namespace

Ecc computeEcc(const BYTE* half) {
    BYTE columns = 0, oddLines = 0, evenLines = 0;
    for (int i = 0; i < 256; ++i) {
        const BYTE entry = kParity[half[i]];
        columns ^= entry & 0x3F;
        // A byte of even parity cancels out of every line parity. One of odd parity toggles the
        // odd lines by its index and the even lines by the inverted index, so flipping one bit of
        // byte 5 changes them by 0x05 and 0xFA.
        if (entry & 0x40) {
            oddLines ^= BYTE(i);
            evenLines ^= BYTE(~i);
        }
    }
    return {BYTE(~interleave(oddLines, evenLines, 3)), BYTE(~interleave(oddLines, evenLines, 7)),
            BYTE((~columns << 2) | 0x03)};
}

EccCheck checkAndCorrect(BYTE* half, Ecc& stored) {
    const Ecc computed = computeEcc(half);
    const BYTE d0 = stored[0] ^ computed[0], d1 = stored[1] ^ computed[1], d2 = stored[2] ^ computed[2];
    if ((d0 | d1 | d2) == 0) return EccCheck::clean;
    // One flipped data bit changes exactly one parity of every odd/even pair.
    const bool singleDataBit = ((d0 ^ (d0 >> 1)) & 0x55) == 0x55 && ((d1 ^ (d1 >> 1)) & 0x55) == 0x55 &&
                               ((d2 ^ (d2 >> 1)) & 0x54) == 0x54;
    if (singleDataBit) {
        // The upper bit of each pair spells the position. Flipping bit 3 of byte 5 gives d1 =
        // 0x55, d0 = 0x66 and d2 = 0x68, which read back as byte 0101 and bit 011.
        const unsigned byteIndex = ((d1 >> 7) & 1) << 7 | ((d1 >> 5) & 1) << 6 | ((d1 >> 3) & 1) << 5 |
                                   ((d1 >> 1) & 1) << 4 | ((d0 >> 7) & 1) << 3 | ((d0 >> 5) & 1) << 2 |
                                   ((d0 >> 3) & 1) << 1 | ((d0 >> 1) & 1);
        const unsigned bitIndex = ((d2 >> 7) & 1) << 2 | ((d2 >> 5) & 1) << 1 | ((d2 >> 3) & 1);
        half[byteIndex] ^= BYTE(1u << bitIndex);
        return EccCheck::correctedData;
    }
    // A lone differing bit cannot come from one flipped data bit, which changes eleven parities,
    // so the data stays as it is.
    if (std::popcount(unsigned(d0)) + std::popcount(unsigned(d1)) + std::popcount(unsigned(d2)) == 1) {
        stored = computed;
        return EccCheck::correctedEcc;
    }
    return EccCheck::uncorrectable;
}

}  // namespace memcard
