/*
 * Builds GDI palettes and LOGPALETTE blocks from the panel's colour tables, a fixed black and
 * white pair, or a DIB's own table. Each source becomes a list of entries, which is packed into a
 * block and, where a handle is wanted, passed to CreatePalette. The caller owns the handle.
 */
#include "draw/PanelPalettes.h"

#include <cstring>

#include "drawcore/PanelColours.h"
#include "model/pages/DibLayout.h"

namespace draw {
namespace {

// LOGPALETTE declares just one entry, so the block is sized by hand: 16 entries take 4 + 16 * 4 =
// 68 bytes.
std::vector<BYTE> LogPaletteOf(std::span<const PALETTEENTRY> entries) {
    std::vector<BYTE> block(offsetof(LOGPALETTE, palPalEntry) + entries.size() * sizeof(PALETTEENTRY));
    const WORD version = 0x300, count = static_cast<WORD>(entries.size());
    std::memcpy(block.data(), &version, sizeof version);
    std::memcpy(block.data() + sizeof version, &count, sizeof count);
    std::memcpy(block.data() + offsetof(LOGPALETTE, palPalEntry), entries.data(), entries.size_bytes());
    return block;
}

HPALETTE PaletteOf(std::span<const PALETTEENTRY> entries) {
    // An empty list, as from a depth outside 1 to 8, gives no palette.
    if (entries.empty()) return nullptr;
    const std::vector<BYTE> block = LogPaletteOf(entries);
    return CreatePalette(reinterpret_cast<const LOGPALETTE*>(block.data()));
}

// 2^bits entries of the depth's table (entries the table lacks stay black).
std::vector<PALETTEENTRY> EntriesOf(int bits, int variant) {
    if (bits < 1 || bits > 8) return {};
    const ColourTable table = GetPaletteTable(bits, variant);
    std::vector<PALETTEENTRY> entries(std::size_t(1) << bits, PALETTEENTRY{});
    // Table colours carry red in the low byte, so 0x332211 becomes red 0x11, green 0x22, blue
    // 0x33.
    for (std::size_t i = 0; i < entries.size() && i < table.size(); ++i)
        entries[i] = {static_cast<BYTE>(table[i]), static_cast<BYTE>(table[i] >> 8), static_cast<BYTE>(table[i] >> 16), 0};
    return entries;
}

}  // namespace

HPALETTE CreatePanelPalette(int bits) { return PaletteOf(EntriesOf(bits, 0)); }

std::vector<BYTE> BuildPanelLogPalette(int bits, int variant) {
    const std::vector<PALETTEENTRY> entries = EntriesOf(bits, variant);
    return entries.empty() ? std::vector<BYTE>{} : LogPaletteOf(entries);
}

HPALETTE CreateMonochromePalette() {
    const PALETTEENTRY entries[] = {{0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0}};
    return PaletteOf(entries);
}

HPALETTE CreateDibPalette(std::span<const BYTE> dib) {
    const auto layout = model::ReadDibLayout(dib);
    if (!layout || layout->bitCount > 8) return nullptr;
    const std::size_t count = std::size_t(1) << layout->bitCount;
    // Demands a full table for the depth, 64 bytes at 4 bits; a DIB with a shortened table is
    // refused.
    if (layout->paletteSize < count * 4 || dib.size() < layout->headerSize + count * 4) return nullptr;
    std::vector<PALETTEENTRY> entries(count);
    const BYTE* entry = dib.data() + layout->headerSize;
    // DIB entries are stored blue, green, red, so the bytes are picked in reverse.
    for (std::size_t i = 0; i < count; ++i, entry += 4) entries[i] = {entry[2], entry[1], entry[0], 0};
    return PaletteOf(entries);
}

}  // namespace draw
