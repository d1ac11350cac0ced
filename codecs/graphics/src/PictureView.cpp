/*
 * Lays a PictureView over a bitmap's own memory block, so the view holds spans and no pixels of
 * its own. viewPicture checks the header, sides, bit depth and extent of the rows before it
 * returns a view. row and pixel then index without checks of their own and rely on that work.
 */
#include "PictureView.h"

#include <cstdint>
#include <cstdlib>

#include "ByteAccess.h"
#include "DibFunctions.h"
#include "win32/memory.h"

namespace xsg {

std::span<const BYTE> PictureView::row(DWORD y) const {
    // A bottom-up bitmap stores its last row first: with height 10, y 0 is stored row 9. y must be
    // below height.
    const DWORD stored = bottomUp ? height - 1 - y : y;
    return bits.subspan(std::size_t{stored} * stride, stride);
}

unsigned PictureView::pixel(std::span<const BYTE> row, DWORD x) const {
    switch (bitCount) {
        case 1: return (row[x / 8] >> (7 - x % 8)) & 1U;
        // The left pixel of a pair sits in the high half: x 4 and 5 share byte 2, x 4 above.
        case 4: return (row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0FU;
        case 8: return row[x];
        default: return 0;
    }
}

std::optional<PictureView> viewPicture(HGLOBAL picture) {
    const auto bytes = win32::resolve(picture);
    const DWORD headerSize = readAt<DWORD>(bytes, 0);
    if (headerSize != DIB_INFO_HEADER_SIZE && headerSize != DIB_CORE_HEADER_SIZE) return std::nullopt;
    if (bytes.size() < headerSize) return std::nullopt;

    PictureView view;
    const auto signedHeight = static_cast<std::int32_t>(DIBHeight(bytes.data()));
    const auto signedWidth = static_cast<std::int32_t>(DIBWidth(bytes.data()));
    if (signedWidth <= 0 || signedWidth > 0xFFFF || signedHeight == 0 || std::abs(signedHeight) > 0xFFFF) return std::nullopt;
    view.width = static_cast<DWORD>(signedWidth);
    view.height = static_cast<DWORD>(std::abs(signedHeight));
    // A negative height in the header marks rows stored top first.
    view.bottomUp = signedHeight > 0;
    view.colours = DIBNumColors(bytes.data());
    view.bitCount = headerSize == DIB_INFO_HEADER_SIZE ? readAt<WORD>(bytes, 14) : readAt<WORD>(bytes, 10);
    if (view.bitCount == 0 || view.bitCount > 32) return std::nullopt;

    const std::size_t bitsAt = static_cast<std::size_t>(FindDIBBits(bytes.data()) - bytes.data());
    view.paletteItemSize = GetPaletteItemSize(bytes.data());
    const std::size_t paletteAt = static_cast<std::size_t>(FindDIBPalette(bytes.data()) - bytes.data());
    if (bitsAt < paletteAt) return std::nullopt;
    view.palette = sliceOf(bytes, paletteAt, bitsAt - paletteAt);
    // Rows are padded to whole 32-bit units: 10 pixels of 4 bits give (40 + 31) / 32 * 4 = 8
    // bytes.
    view.stride = (std::size_t{view.bitCount} * view.width + 31) / 32 * 4;
    view.bits = sliceOf(bytes, bitsAt, view.stride * view.height);
    if (view.bits.empty()) return std::nullopt;
    return view;
}

}  // namespace xsg
