/*
 * Computes the CRC a byte at a time from a table built at compile time; an empty span gives 0.
 */
#include "Crc16.h"

#include <array>

namespace xsg {
namespace {

constexpr std::array<WORD, 256> makeTable() {
    std::array<WORD, 256> table{};
    for (unsigned value = 0; value < 256; ++value) {
        WORD crc = static_cast<WORD>(value);
        // Value 1 goes to 0xA001, then 0xF001, and ends as 0xC0C1 after eight shifts.
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<WORD>((crc >> 1) ^ 0xA001) : static_cast<WORD>(crc >> 1);
        table[value] = crc;
    }
    return table;
}

constexpr std::array<WORD, 256> kTable = makeTable();

}  // namespace

WORD Crc16(std::span<const BYTE> bytes) {
    WORD crc = 0;
    for (BYTE byte : bytes) crc = static_cast<WORD>((crc >> 8) ^ kTable[(crc ^ byte) & 0xFF]);
    return crc;
}

}  // namespace xsg
