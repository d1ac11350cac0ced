#include "model/pages/DibLayout.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace model {
namespace {

template <typename T>
T ReadAt(std::span<const BYTE> bytes, std::size_t offset) {
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// The bytes between header and pixels, as the utility library's
// PaletteSize gives them.
DWORD PaletteBytes(const DibLayout& dib) {
    const DWORD colours = DibNumColors(dib);
    if (colours <= 256) return colours * (dib.headerSize == DIB_INFO_HEADER_SIZE ? 4 : 3);
    return (dib.compression == DIB_BITFIELDS && dib.bitCount == 16) ? 12 : 0;
}

}  // namespace

DWORD DibNumColors(const DibLayout& dib) {
    if (dib.headerSize == DIB_INFO_HEADER_SIZE && dib.usedColours != 0) return dib.usedColours;
    switch (dib.bitCount) {
        case 1: return 2;
        case 4: return 16;
        case 8: return 256;
        case 16: return 65536;
        default: return 0;
    }
}

std::optional<DibLayout> ReadDibLayout(std::span<const BYTE> dib) {
    if (dib.size() < DIB_CORE_HEADER_SIZE) return std::nullopt;
    DibLayout layout;
    layout.headerSize = ReadAt<DWORD>(dib, 0);
    if (layout.headerSize == DIB_CORE_HEADER_SIZE) {
        layout.width = ReadAt<WORD>(dib, 4);
        layout.height = ReadAt<WORD>(dib, 6);
        layout.bitCount = ReadAt<WORD>(dib, 10);
    } else {
        if (layout.headerSize < DIB_INFO_HEADER_SIZE || dib.size() < layout.headerSize) return std::nullopt;
        layout.width = ReadAt<LONG>(dib, 4);
        const LONG height = ReadAt<LONG>(dib, 8);  // negative for top-down rows
        if (height == INT32_MIN) return std::nullopt;
        layout.height = std::abs(height);
        layout.bitCount = ReadAt<WORD>(dib, 14);
        layout.compression = ReadAt<DWORD>(dib, 16);
        layout.usedColours = ReadAt<DWORD>(dib, 32);
    }
    if (layout.width < 0) return std::nullopt;
    const unsigned long long rowSize = (static_cast<unsigned long long>(layout.bitCount) * layout.width + 31) / 32 * 4;
    const unsigned long long imageSize = rowSize * static_cast<unsigned long long>(layout.height);
    // A used-colours count past the largest table overflows the sizes.
    if (layout.usedColours > 0x01000000u) return std::nullopt;
    const unsigned long long palette = PaletteBytes(layout);
    if (imageSize + palette + layout.headerSize > 0x7FFFFFFFull) return std::nullopt;
    layout.rowSize = static_cast<DWORD>(rowSize);
    layout.imageSize = static_cast<DWORD>(imageSize);
    layout.paletteSize = static_cast<DWORD>(palette);
    return layout;
}

}  // namespace model
