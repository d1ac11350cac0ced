/*
 * Builds a ROM image in a string by writing bytes at fixed offsets and growing the string with
 * zeros as later parts need room. writeRom puts the headers down first, then either a list of
 * records that each start with their code, or 256 glyphs in code order. Both take their rows from
 * romRow, so a test can compute the byte it expects.
 */
#include "RomWriter.h"

#include <algorithm>

namespace glyphs::testing {

namespace {

constexpr std::size_t kBankSize = 32768;
constexpr std::size_t kAddressTableOffset = 0x100;

void putWord(std::string& out, std::size_t at, unsigned value) {
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// Three bytes: the bank, then the offset with its low byte first. The room must already be there.
void putAddress(std::string& out, std::size_t at, int bank, unsigned offset) {
    out[at] = static_cast<char>(bank);
    putWord(out, at + 1, offset);
}

void ensure(std::string& out, std::size_t size) {
    if (out.size() < size) out.resize(size, '\0');
}

}  // namespace

// Code 65, row 3: 2405 + 33 + 5 = 0x98B, xor 0x30 gives 0x9BB, cut to 0xBB.
BYTE romRow(int code, int row) { return static_cast<BYTE>((code * 37 + row * 11 + 5) ^ (row << 4)); }

std::string writeRom(const RomSpec& spec) {
    const std::size_t base = spec.headerKind == 1 ? spec.embeddedStart + 72 : 0;
    std::string out(std::max<std::size_t>(36, base + 37), '\x77');  // filler the reader must not take
    std::fill(out.begin(), out.begin() + 36, '\0');
    out[0] = static_cast<char>(spec.headerKind);
    putWord(out, 8, spec.embeddedStart & 0xFFFF);
    putWord(out, 10, spec.embeddedStart >> 16);
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(base), out.begin() + static_cast<std::ptrdiff_t>(base + 37), '\0');
    // Banks count from 1: bank 2 with offset 0x200 lies at base + 32768 + 512.
    const std::size_t font = base + (spec.fontBank - 1) * kBankSize + spec.fontOffset;
    if (spec.downloadable) {
        putAddress(out, base + 13, spec.fontBank, spec.fontOffset);
        ensure(out, font + 13);
        out[font] = static_cast<char>(spec.codes.size());
        // A record is its code byte plus one byte per row, so height 8 stores 9.
        out[font + 9] = static_cast<char>(spec.height + 1);
        out[font + 11] = spec.complete ? 1 : 0;
        std::size_t at = font + 13;
        for (int code : spec.codes) {
            ensure(out, at + 1 + spec.height);
            out[at++] = static_cast<char>(code);
            for (int r = 0; r < spec.height; ++r) out[at++] = static_cast<char>(romRow(code, r));
        }
        return out;
    }
    putAddress(out, base + 25, 1, kAddressTableOffset);
    ensure(out, base + kAddressTableOffset + 45);
    // Fourteen addresses of three bytes, none zero, precede the one at + 42.
    for (std::size_t i = 0; i < 42; ++i) out[base + kAddressTableOffset + i] = static_cast<char>(i + 1);
    if (spec.noFixedFont) {
        putAddress(out, base + kAddressTableOffset + 42, 0, 0);
        return out;
    }
    putAddress(out, base + kAddressTableOffset + 42, spec.fontBank, spec.fontOffset);
    ensure(out, font + 44 + 256 * static_cast<std::size_t>(spec.height));
    out[font + 36] = static_cast<char>(spec.height);
    for (int code = 0; code < 256; ++code)
        for (int r = 0; r < spec.height; ++r)
            out[font + 44 + static_cast<std::size_t>(code * spec.height + r)] = static_cast<char>(romRow(code, r));
    return out;
}

}  // namespace glyphs::testing
