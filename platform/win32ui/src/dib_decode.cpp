// Packed DIBs (a bitmap resource, or a .bmp file after its 14-byte header) to
// QImages. Every size and offset is checked against the data; compressed
// (RLE) bitmaps are refused.
#include <QImage>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <optional>

#include "win32ui/gdi.h"

namespace win32 {
namespace {

constexpr DWORD kRgb = 0;
constexpr DWORD kBitFields = 3;
// The pixel count is compared with this in 64-bit arithmetic before any buffer is allocated. An
// 8192 x 8192 bitmap is exactly at the limit and still passes.
constexpr std::int64_t kMaxPixels = 64LL * 1024 * 1024;

// Both header forms are widened into this one shape. Width and height are 64-bit so that negating
// the height or multiplying the two cannot overflow, whatever 32-bit values the header held.
struct DibHeader {
    std::int64_t width = 0;
    std::int64_t height = 0;  // negative: rows run top-down
    int bitCount = 0;
    DWORD compression = kRgb;
    std::size_t colors = 0;
    std::size_t colorEntrySize = 4;
    std::size_t headerSize = 0;
};

// Copies the bytes out instead of casting the pointer, because an offset into packed data need not
// be aligned for T. It checks no bounds: the caller must know that offset + sizeof(T) lies inside
// the data.
template <class T>
T readAt(const BYTE* data, std::size_t offset) {
    T value;
    std::memcpy(&value, data + offset, sizeof value);
    return value;
}

std::optional<DibHeader> readHeader(const BYTE* data, std::size_t size) {
    if (size < 4) return std::nullopt;
    DibHeader h;
    h.headerSize = readAt<DWORD>(data, 0);
    // The 12-byte core header has 16-bit unsigned sizes, so its height is never negative and its
    // rows run bottom-up. Its colour table entries are three bytes, without the reserved fourth
    // byte of RGBQUAD.
    if (h.headerSize == 12) {
        if (size < 12) return std::nullopt;
        h.width = readAt<WORD>(data, 4);
        h.height = readAt<WORD>(data, 6);
        h.bitCount = readAt<WORD>(data, 10);
        h.colorEntrySize = 3;
    } else if (h.headerSize >= sizeof(BITMAPINFOHEADER) && h.headerSize <= size) {
        const auto info = readAt<BITMAPINFOHEADER>(data, 0);
        h.width = info.biWidth;
        h.height = info.biHeight;
        h.bitCount = info.biBitCount;
        h.compression = info.biCompression;
        h.colors = info.biClrUsed;
    } else {
        return std::nullopt;
    }
    const bool knownDepth = h.bitCount == 1 || h.bitCount == 4 || h.bitCount == 8 || h.bitCount == 16 ||
                            h.bitCount == 24 || h.bitCount == 32;
    // Negated as a 64-bit value, so even the lowest 32-bit height has a positive row count.
    const std::int64_t rows = h.height < 0 ? -h.height : h.height;
    if (!knownDepth || h.width <= 0 || rows == 0 || h.width * rows > kMaxPixels) return std::nullopt;
    if (h.compression != kRgb && !(h.compression == kBitFields && (h.bitCount == 16 || h.bitCount == 32)))
        return std::nullopt;
    if (h.bitCount <= 8) {
        const std::size_t full = std::size_t{1} << h.bitCount;
        // A count of zero means a full table, and a larger one is cut to what the pixel can index:
        // with 4 bits, 0 and 300 both become 16, while 10 stays 10.
        if (h.colors == 0 || h.colors > full) h.colors = full;
    } else {
        h.colors = 0;
    }
    return h;
}

// A colour channel of 16- and 32-bit pixels: its mask, and the shift and
// range found once per bitmap rather than once per pixel.
struct Channel {
    DWORD mask = 0;
    int shift = 0;
    DWORD bits = 1;

    // Finds the lowest set bit and the largest value the channel can hold. For 0x7C00 the shift is
    // 10 and bits becomes 31. A zero mask must return first, since the loop would never meet a set
    // bit; bits then keeps its default of 1.
    explicit Channel(DWORD m) : mask(m) {
        if (!mask) return;
        while (!((mask >> shift) & 1)) ++shift;
        bits = mask >> shift;
    }
    // Scales the channel's own range to 0..255. With mask 0x7C00, a field of 31 gives 31 * 255 /
    // 31 = 255 and a field of 16 gives 131.
    int operator()(DWORD value) const {
        if (!mask) return 0;
        return static_cast<int>(((value & mask) >> shift) * 255 / bits);
    }
};

struct Masks {
    DWORD red, green, blue;
};

}  // namespace

// Walks the parts in the order they are packed: header, masks if they follow it, colour table,
// rows. offset always marks the end of the parts passed so far, so each step depends on the one
// before. Returns null for a header that readHeader refuses or for data too short for its rows.
HBITMAP bitmapFromPackedDib(const BYTE* data, std::size_t size) {
    if (!data) return nullptr;
    const auto header = readHeader(data, size);
    if (!header) return nullptr;
    const DibHeader& h = *header;
    std::size_t offset = h.headerSize;
    // The defaults for uncompressed pixels: 5 bits per channel at 16 bits, one byte per channel at
    // 32.
    Masks masks{0x7C00, 0x03E0, 0x001F};
    if (h.bitCount == 32) masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
    if (h.compression == kBitFields) {
        // After a 40-byte header the masks are separate data and push the colour table and rows
        // back by 12 bytes. A longer header counts them in its own size, so offset is already past
        // them; either way they start at byte 40.
        if (h.headerSize == sizeof(BITMAPINFOHEADER)) {
            if (size < offset + 12) return nullptr;
            offset += 12;
        }
        masks = {readAt<DWORD>(data, sizeof(BITMAPINFOHEADER)), readAt<DWORD>(data, sizeof(BITMAPINFOHEADER) + 4),
                 readAt<DWORD>(data, sizeof(BITMAPINFOHEADER) + 8)};
    }
    const std::size_t palette = offset;
    offset += h.colors * h.colorEntrySize;
    const std::int64_t rows = h.height < 0 ? -h.height : h.height;
    // Rows are padded to whole 32-bit units. Three pixels of 24 bits are 72 bits: (72 + 31) / 32 =
    // 3 units, so 12 bytes.
    const std::int64_t stride = ((h.width * h.bitCount + 31) / 32) * 4;
    // The first test must come before the subtraction, which is unsigned and would wrap to a huge
    // size if offset were past the end.
    if (offset > size || static_cast<std::int64_t>(size - offset) < stride * rows) return nullptr;

    const Channel red(masks.red), green(masks.green), blue(masks.blue);
    QImage image(static_cast<int>(h.width), static_cast<int>(rows), QImage::Format_RGB32);
    // Table entries are stored blue, green, red. A short table is legal, so an index past its end
    // gives black instead of reading into the rows.
    auto colorAt = [&](std::size_t index) -> QRgb {
        if (index >= h.colors) return qRgb(0, 0, 0);
        const BYTE* entry = data + palette + index * h.colorEntrySize;
        return qRgb(entry[2], entry[1], entry[0]);
    };
    for (std::int64_t row = 0; row < rows; ++row) {
        const BYTE* bits = data + offset + row * stride;
        const int y = static_cast<int>(h.height < 0 ? row : rows - 1 - row);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (std::int64_t x = 0; x < h.width; ++x) {
            switch (h.bitCount) {
            // The leftmost pixel is in the highest bit: x = 10 is in byte 1, shifted down by 5.
            case 1: line[x] = colorAt((bits[x / 8] >> (7 - x % 8)) & 1); break;
            case 4: line[x] = colorAt((bits[x / 2] >> (x % 2 ? 0 : 4)) & 0xF); break;
            case 8: line[x] = colorAt(bits[x]); break;
            case 16: {
                const DWORD v = readAt<WORD>(bits, static_cast<std::size_t>(x * 2));
                line[x] = qRgb(red(v), green(v), blue(v));
                break;
            }
            case 24: line[x] = qRgb(bits[x * 3 + 2], bits[x * 3 + 1], bits[x * 3]); break;
            default: {
                const DWORD v = readAt<DWORD>(bits, static_cast<std::size_t>(x * 4));
                line[x] = qRgb(red(v), green(v), blue(v));
                break;
            }
            }
        }
    }
    return bitmapFromImage(image);
}

}  // namespace win32

extern "C" HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                                  const BITMAPINFO* info, UINT usage) {
    if (!header || usage != DIB_RGB_COLORS || header->biSize < sizeof(BITMAPINFOHEADER)) return nullptr;
    // Without CBM_INIT, or with no bits or info to start from, the result is a compatible bitmap
    // of the header's size. A negative height only sets the row order, so its sign is dropped.
    if (!(init & CBM_INIT) || !bits || !info) return CreateCompatibleBitmap(dc, header->biWidth, std::abs(header->biHeight));
    // The packed form (header, colour table, rows) that the resource decoder reads.
    const BYTE* headerBytes = reinterpret_cast<const BYTE*>(header);
    auto decoded = win32::readHeader(headerBytes, sizeof(BITMAPINFOHEADER));
    if (!decoded) return nullptr;
    const std::size_t masks = decoded->compression == win32::kBitFields ? 12 : 0;
    const std::size_t table = masks + decoded->colors * sizeof(RGBQUAD);
    const std::int64_t rows = decoded->height < 0 ? -decoded->height : decoded->height;
    // The same row padding as in bitmapFromPackedDib. The two must agree, or the decoder would
    // refuse the block or read its rows from the wrong place.
    const std::size_t pixels = static_cast<std::size_t>(((decoded->width * decoded->bitCount + 31) / 32) * 4 * rows);
    std::vector<BYTE> packed(sizeof(BITMAPINFOHEADER) + table + pixels);
    std::memcpy(packed.data(), header, sizeof(BITMAPINFOHEADER));
    reinterpret_cast<BITMAPINFOHEADER*>(packed.data())->biSize = sizeof(BITMAPINFOHEADER);
    // The masks and colour table come from info, but their length was worked out from header, so
    // info must hold at least that many bytes. An 8-bit header with biClrUsed of 0 takes 256 * 4 =
    // 1024 bytes.
    std::memcpy(packed.data() + sizeof(BITMAPINFOHEADER), reinterpret_cast<const BYTE*>(info) + info->bmiHeader.biSize,
                table);
    std::memcpy(packed.data() + sizeof(BITMAPINFOHEADER) + table, bits, pixels);
    return win32::bitmapFromPackedDib(packed.data(), packed.size());
}
