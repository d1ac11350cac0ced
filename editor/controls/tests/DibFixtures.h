// Packed DIBs for the picture control tests, written byte by byte so that a
// test shows exactly what a header, a colour table or bit-field masks hold.
#pragma once

#include <cstring>
#include <vector>

#include "win32/memory.h"
#include "win32ui/gdi_dib.h"

namespace testdib {

// A DIB of width x height at `bits`, every pixel byte `fill`, with `colours`
// table entries (grey ramps) or, at 16 bits with bit fields, the 5-6-5 masks.
inline std::vector<BYTE> Bytes(int width, int height, int bits, BYTE fill = 0, DWORD colours = 0,
                               bool bitFields = false) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bits);
    header.biCompression = bitFields ? BI_BITFIELDS : BI_RGB;
    header.biClrUsed = colours;
    const DWORD entries = bits < 16 ? (colours ? colours : (1u << bits)) : (bitFields ? 3 : 0);
    const std::size_t row = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
    std::vector<BYTE> out(sizeof header + entries * 4 + row * static_cast<std::size_t>(height), fill);
    std::memcpy(out.data(), &header, sizeof header);
    BYTE* table = out.data() + sizeof header;
    if (bitFields) {
        const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
        std::memcpy(table, masks, sizeof masks);
    } else {
        for (DWORD i = 0; i < (bits < 16 ? entries : 0); ++i) {
            const BYTE level = static_cast<BYTE>(entries > 1 ? i * 255 / (entries - 1) : 0);
            table[i * 4] = table[i * 4 + 1] = table[i * 4 + 2] = level;
            table[i * 4 + 3] = 0;
        }
    }
    return out;
}

inline HGLOBAL Handle(const std::vector<BYTE>& bytes) {
    HGLOBAL block = GlobalAlloc(GHND, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

inline HGLOBAL Dib(int width, int height, int bits, BYTE fill = 0) { return Handle(Bytes(width, height, bits, fill)); }

}  // namespace testdib
