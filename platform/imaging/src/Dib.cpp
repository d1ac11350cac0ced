/*
 * Converts between packed device-independent bitmaps, meaning header, optional masks, colour table
 * and padded rows in one block, and Picture. On the way in, readLayout checks the header against
 * the block's size and works out every offset; the two decoders then read without bounds checks of
 * their own and must not run unless it returned true. On the way out, toPackedDib builds a
 * bottom-up bitmap with a 40-byte header. The two handle functions wrap these in global memory
 * blocks.
 */
#include "imaging/Dib.h"

#include <cstring>

#include "win32/bitmapinfo.h"
#include "win32/memory.h"

namespace imaging {
namespace {

// Where things lie in a packed bitmap, as found by readLayout. Offsets count from the start of the
// header. After a failed read the fields may be partly filled.
struct Layout {
    std::int64_t width = 0;
    std::int64_t height = 0;  // positive; topDown tells the row order
    bool topDown = false;
    int bits = 0;
    DWORD compression = 0;
    std::size_t headerSize = 0;
    std::size_t paletteEntries = 0;
    std::size_t paletteEntrySize = 4;
    DWORD masks[3] = {0, 0, 0};
    std::size_t pixelOffset = 0;
    std::size_t stride = 0;
};

// Copies the bytes because an offset need not be aligned for T. The caller has to make sure that
// offset + sizeof(T) lies within the data.
template <typename T>
T readAt(const BYTE* data, std::size_t offset) {
    T value;
    std::memcpy(&value, data + offset, sizeof(T));
    return value;
}

bool readLayout(const BYTE* data, std::size_t size, Layout& layout) {
    // 12 bytes is the smallest header, and it must be there before any field is read.
    if (!data || size < 12) return false;
    DWORD headerSize = readAt<DWORD>(data, 0);
    // The short header holds unsigned 16-bit sizes and no compression or colour count. Its rows
    // run bottom-up and its colour entries are three bytes without a filler.
    if (headerSize == 12) {
        layout.width = readAt<WORD>(data, 4);
        layout.height = readAt<WORD>(data, 6);
        layout.bits = readAt<WORD>(data, 10);
        layout.paletteEntrySize = 3;
    } else if (headerSize >= 40 && headerSize <= 124) {
        if (size < headerSize) return false;
        layout.width = readAt<LONG>(data, 4);
        // Held in 64 bits so that negating the lowest 32-bit height does not overflow.
        std::int64_t height = readAt<LONG>(data, 8);
        layout.topDown = height < 0;
        layout.height = height < 0 ? -height : height;
        layout.bits = readAt<WORD>(data, 14);
        layout.compression = readAt<DWORD>(data, 16);
        // A count of zero stands for the full table: 256 entries at 8 bits. A count above that is
        // refused.
        DWORD used = readAt<DWORD>(data, 32);
        if (layout.bits <= 8) {
            if (used > (1u << layout.bits)) return false;
            layout.paletteEntries = used ? used : (1u << layout.bits);
        }
    } else {
        return false;
    }
    layout.headerSize = headerSize;
    // Comes before the stride and size arithmetic, which multiplies these values.
    if (!isAcceptableSize(layout.width, layout.height)) return false;
    switch (layout.bits) {
    case 1: case 4: case 8:
        if (headerSize == 12) layout.paletteEntries = std::size_t(1) << layout.bits;
        if (layout.compression != 0) return false;
        break;
    case 16: case 24: case 32:
        // Compression 3 means that channel masks are given, accepted for 16 and 32 bits.
        // Run-length and other encodings are refused.
        if (layout.compression != 0 && !(layout.compression == 3 && layout.bits != 24)) return false;
        break;
    default:
        return false;
    }
    std::size_t offset = headerSize;
    if (layout.compression == 3) {
        // Masks follow a 40-byte header; longer headers hold them at 40 too.
        const std::size_t maskOffset = 40;
        if (size < maskOffset + 12) return false;
        for (int i = 0; i < 3; ++i) layout.masks[i] = readAt<DWORD>(data, maskOffset + 4 * i);
        // With a 40-byte header the masks are extra data between header and pixels, so they move
        // the offset by 12. In longer headers they are already part of headerSize.
        if (headerSize == 40) offset += 12;
    } else if (layout.bits == 16) {
        // Without masks a 16-bit pixel holds five bits per channel, red highest, and the top bit
        // is ignored.
        layout.masks[0] = 0x7C00, layout.masks[1] = 0x03E0, layout.masks[2] = 0x001F;
    }
    offset += layout.paletteEntries * layout.paletteEntrySize;
    layout.pixelOffset = offset;
    // Rows are padded to a multiple of 4 bytes. Ten pixels at 4 bits take 40 bits, and (40 + 31) /
    // 32 = 2 words give 8 bytes.
    layout.stride = std::size_t((layout.width * layout.bits + 31) / 32) * 4;
    std::size_t needed = layout.stride * std::size_t(layout.height);
    // Comparing with what remains after the offset avoids a sum that could wrap. The first test
    // has to come first, or size - offset could itself wrap.
    return offset <= size && needed <= size - offset;
}

// Scales a masked channel to 0..255.
int maskedChannel(DWORD pixel, DWORD mask) {
    // Without this a zero mask would leave the loop below with no bit to find, and then divide by
    // zero.
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    DWORD max = mask >> shift;
    DWORD value = (pixel & mask) >> shift;
    // Rounds to the nearest level, in 64 bits because a wide mask times 255 does not fit 32. For
    // mask 0x03E0 the maximum is 31, and a value of 16 gives (4080 + 15) / 31 = 132.
    return int((std::uint64_t(value) * 255 + max / 2) / max);
}

Picture decodeIndexed(const BYTE* data, const Layout& layout) {
    QImage image(int(layout.width), int(layout.height), QImage::Format_Indexed8);
    if (image.isNull()) return {};
    QList<QRgb> table;
    const BYTE* palette = data + layout.headerSize;
    for (std::size_t i = 0; i < layout.paletteEntries; ++i) {
        const BYTE* entry = palette + i * layout.paletteEntrySize;
        // Entries are stored as blue, green, red; a fourth byte, where present, is skipped.
        table.append(qRgb(entry[2], entry[1], entry[0]));
    }
    image.setColorTable(table);
    // At least 0, since readLayout gives an indexed layout one entry or more.
    const int last = int(table.size()) - 1;
    for (int y = 0; y < image.height(); ++y) {
        // Unless topDown is set, the first stored row is the bottom of the picture.
        int sourceRow = layout.topDown ? y : image.height() - 1 - y;
        const BYTE* row = data + layout.pixelOffset + layout.stride * std::size_t(sourceRow);
        uchar* out = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            int index;
            // Within a byte the leftmost pixel sits in the highest bits. At 4 bits even x takes
            // the upper half, and at 1 bit x = 5 reads bit 2.
            if (layout.bits == 8) index = row[x];
            else if (layout.bits == 4) index = (row[x / 2] >> ((x & 1) ? 0 : 4)) & 0x0F;
            else index = (row[x / 8] >> (7 - (x & 7))) & 1;
            // An index past a short colour table shows the last entry.
            out[x] = uchar(std::min(index, last));
        }
    }
    return {image, layout.bits};
}

Picture decodeTrueColor(const BYTE* data, const Layout& layout) {
    QImage image(int(layout.width), int(layout.height), QImage::Format_RGB32);
    if (image.isNull()) return {};
    // 16-bit pixels go through the masks even when uncompressed, using the defaults that
    // readLayout set.
    bool masked = layout.bits == 16 || layout.compression == 3;
    for (int y = 0; y < image.height(); ++y) {
        int sourceRow = layout.topDown ? y : image.height() - 1 - y;
        const BYTE* row = data + layout.pixelOffset + layout.stride * std::size_t(sourceRow);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (masked) {
                DWORD pixel = layout.bits == 16 ? readAt<WORD>(row, std::size_t(x) * 2) : readAt<DWORD>(row, std::size_t(x) * 4);
                out[x] = qRgb(maskedChannel(pixel, layout.masks[0]), maskedChannel(pixel, layout.masks[1]),
                              maskedChannel(pixel, layout.masks[2]));
            } else {
                // Three or four bytes per pixel; the fourth is ignored.
                const BYTE* p = row + std::size_t(x) * (layout.bits / 8);
                out[x] = qRgb(p[2], p[1], p[0]);
            }
        }
    }
    return {image, 24};
}

// Depths below 8 are combined with OR, several pixels to a byte, so row must be zeroed beforehand.
// Index bits that do not fit the depth are cut off.
void writeIndexedRow(const uchar* indices, int width, int bits, BYTE* row) {
    for (int x = 0; x < width; ++x) {
        BYTE index = indices[x];
        if (bits == 8) row[x] = index;
        else if (bits == 4) row[x / 2] |= BYTE((index & 0x0F) << ((x & 1) ? 0 : 4));
        else row[x / 8] |= BYTE((index & 1) << (7 - (x & 7)));
    }
}

}  // namespace

// Rounds up to a depth that the format's writer here can store: 2 and 3 become 4, 5 to 7 become 8,
// and anything above 8 becomes 24.
int dibBitsFor(int bits) {
    if (bits <= 1) return 1;
    if (bits <= 4) return 4;
    if (bits <= 8) return 8;
    return 24;
}

Picture fromPackedDib(const BYTE* data, std::size_t size) {
    Layout layout;
    if (!readLayout(data, size, layout)) return {};
    return layout.bits <= 8 ? decodeIndexed(data, layout) : decodeTrueColor(data, layout);
}

Picture fromDibHandle(HGLOBAL dib) {
    auto* data = static_cast<const BYTE*>(GlobalLock(dib));
    if (!data) return {};
    // The block may be larger than the bitmap inside it, which readLayout tolerates. The decoders
    // copy the pixels into their own image, so the block can be unlocked right after.
    Picture picture = fromPackedDib(data, GlobalSize(dib));
    GlobalUnlock(dib);
    return picture;
}

std::vector<BYTE> toPackedDib(const Picture& source) {
    if (source.isNull()) return {};
    // An indexed image marked with more than 8 bits takes the true colour route.
    const bool indexed = source.image.format() == QImage::Format_Indexed8 && source.bits <= 8;
    const Picture picture = indexed ? source : toTrueColor(source);
    const int bits = indexed ? dibBitsFor(picture.bits) : 24;
    const int width = picture.width(), height = picture.height();
    const std::size_t stride = std::size_t((std::int64_t(width) * bits + 31) / 32) * 4;
    const std::size_t colors = indexed ? std::size_t(picture.image.colorCount()) : 0;
    BITMAPINFOHEADER header{};
    // The zero fill is relied on: writeIndexedRow ORs into the rows, and row padding and the
    // fourth byte of each colour entry are not written later.
    std::vector<BYTE> dib(sizeof header + colors * 4 + stride * std::size_t(height), 0);
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = WORD(bits);
    header.biSizeImage = DWORD(stride * std::size_t(height));
    header.biClrUsed = DWORD(colors);
    std::memcpy(dib.data(), &header, sizeof header);
    BYTE* palette = dib.data() + sizeof header;
    for (std::size_t i = 0; i < colors; ++i) {
        QRgb color = picture.image.color(int(i));
        palette[i * 4] = BYTE(qBlue(color));
        palette[i * 4 + 1] = BYTE(qGreen(color));
        palette[i * 4 + 2] = BYTE(qRed(color));
    }
    BYTE* pixels = palette + colors * 4;
    for (int y = 0; y < height; ++y) {
        // A positive biHeight declares bottom-up rows, so the picture's top row goes last.
        BYTE* row = pixels + stride * std::size_t(height - 1 - y);
        if (indexed) {
            writeIndexedRow(picture.image.constScanLine(y), width, bits, row);
        } else {
            auto* in = reinterpret_cast<const QRgb*>(picture.image.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                row[x * 3] = BYTE(qBlue(in[x]));
                row[x * 3 + 1] = BYTE(qGreen(in[x]));
                row[x * 3 + 2] = BYTE(qRed(in[x]));
            }
        }
    }
    return dib;
}

// The caller owns the returned block. It is 0 for a null picture or when memory runs out, and a
// block that cannot be locked is freed here.
HGLOBAL toDibHandle(const Picture& picture) {
    std::vector<BYTE> dib = toPackedDib(picture);
    if (dib.empty()) return 0;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, dib.size());
    void* data = GlobalLock(block);
    if (!data) {
        if (block) GlobalFree(block);
        return 0;
    }
    std::memcpy(data, dib.data(), dib.size());
    GlobalUnlock(block);
    return block;
}

}  // namespace imaging
