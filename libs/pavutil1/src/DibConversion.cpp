// TransformTrueColorTo16Bpp: a packed DIB of any common depth re-encoded at
// 16 bits (5-5-5, or 5-6-5 with bit-field masks) or 24 bits. Channels are
// cut to their top bits, as a plain source copy between DIB sections does.
// The source block is outside input: every offset is checked against it.
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "DibFunctions.h"
#include "win32/memory.h"

namespace {

constexpr std::uint64_t kLargestBlock = 0x7FFFFFFF;
constexpr DWORD kMasks565[3] = {0xF800, 0x07E0, 0x001F};
constexpr DWORD kMasks555[3] = {0x7C00, 0x03E0, 0x001F};
constexpr DWORD kMasks888[3] = {0xFF0000, 0x00FF00, 0x0000FF};

struct Rgb {
    BYTE red, green, blue;
};

std::uint64_t rowBytes(std::uint64_t bitCount, std::uint64_t width) { return (bitCount * width + 31) / 32 * 4; }

// A source bitmap, validated against its block.
struct SourceImage {
    LONG width = 0;
    LONG height = 0;
    WORD bitCount = 0;
    DWORD compression = DIB_RGB;
    std::array<DWORD, 3> masks{};
    std::span<const BYTE> palette;
    DWORD paletteEntrySize = 4;
    std::span<const BYTE> pixels;
    std::uint64_t stride = 0;
};

bool supportedSourceDepth(WORD bits, DWORD compression) {
    if (compression == DIB_BITFIELDS) return bits == 16 || bits == 32;
    return compression == DIB_RGB && (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32);
}

std::array<DWORD, 3> defaultMasks(WORD bits) {
    std::array<DWORD, 3> masks{};
    std::memcpy(masks.data(), bits == 16 ? kMasks555 : kMasks888, sizeof masks);
    return masks;
}

// Header fields of either kind; nullopt for a header this code cannot read.
std::optional<SourceImage> readSourceHeader(std::span<const BYTE> block, DWORD headerSize, DWORD& paletteColors) {
    SourceImage image;
    if (headerSize == DIB_CORE_HEADER_SIZE && block.size() >= sizeof(sDIBCOREHEADER)) {
        sDIBCOREHEADER core;
        std::memcpy(&core, block.data(), sizeof core);
        image.width = core.width;
        image.height = core.height;
        image.bitCount = core.bitCount;
        image.paletteEntrySize = 3;
        paletteColors = image.bitCount <= 8 ? 1u << image.bitCount : 0;
        return image;
    }
    if (headerSize < DIB_INFO_HEADER_SIZE || headerSize > block.size()) return std::nullopt;
    sDIBINFOHEADER info;
    std::memcpy(&info, block.data(), sizeof info);
    image.width = info.biWidth;
    image.height = info.biHeight;
    image.bitCount = info.biBitCount;
    image.compression = info.biCompression;
    paletteColors = info.biClrUsed != 0 ? info.biClrUsed : (image.bitCount <= 8 ? 1u << image.bitCount : 0);
    return image;
}

std::optional<SourceImage> readSource(std::span<const BYTE> block) {
    DWORD headerSize = 0;
    if (block.size() < sizeof headerSize) return std::nullopt;
    std::memcpy(&headerSize, block.data(), sizeof headerSize);
    DWORD paletteColors = 0;
    auto image = readSourceHeader(block, headerSize, paletteColors);
    if (!image || paletteColors > 256) return std::nullopt;
    if (image->width <= 0 || image->height == 0 || image->height == INT32_MIN) return std::nullopt;
    if (!supportedSourceDepth(image->bitCount, image->compression)) return std::nullopt;

    std::size_t offset = headerSize;
    image->masks = defaultMasks(image->bitCount);
    if (image->compression == DIB_BITFIELDS) {
        // The masks follow a 40-byte header and lie inside the longer kinds.
        const std::size_t at = headerSize == DIB_INFO_HEADER_SIZE ? headerSize : DIB_INFO_HEADER_SIZE;
        if (block.size() < at + sizeof image->masks) return std::nullopt;
        std::memcpy(image->masks.data(), block.data() + at, sizeof image->masks);
        if (headerSize == DIB_INFO_HEADER_SIZE) offset += sizeof image->masks;
    }
    const std::size_t paletteBytes = std::size_t(paletteColors) * image->paletteEntrySize;
    if (block.size() < offset + paletteBytes) return std::nullopt;
    image->palette = block.subspan(offset, paletteBytes);
    offset += paletteBytes;

    image->stride = rowBytes(image->bitCount, static_cast<std::uint64_t>(image->width));
    const std::uint64_t rows = image->height < 0 ? -std::int64_t(image->height) : image->height;
    if (image->stride > block.size() || image->stride * rows > block.size() - offset) return std::nullopt;
    image->pixels = block.subspan(offset, static_cast<std::size_t>(image->stride * rows));
    return image;
}

// One channel of a masked value, scaled to 8 bits.
BYTE channel(DWORD value, DWORD mask) {
    if (mask == 0) return 0;
    const int shift = __builtin_ctz(mask);
    const DWORD field = (value & mask) >> shift;
    const int width = __builtin_popcount(mask >> shift);
    if (width >= 8) return static_cast<BYTE>(field >> (width - 8));
    // Repeat the top bits into the low ones, so full scale stays full.
    DWORD scaled = field << (8 - width);
    for (int filled = width; filled < 8; filled += width) scaled |= scaled >> width;
    return static_cast<BYTE>(scaled);
}

Rgb paletteColor(const SourceImage& image, std::size_t index) {
    const std::size_t at = index * image.paletteEntrySize;
    if (at + 3 > image.palette.size()) return {0, 0, 0};
    return {image.palette[at + 2], image.palette[at + 1], image.palette[at]};
}

Rgb sourcePixel(const SourceImage& image, std::span<const BYTE> row, std::size_t x) {
    switch (image.bitCount) {
        case 1: return paletteColor(image, (row[x / 8] >> (7 - x % 8)) & 0x01);
        case 4: return paletteColor(image, (row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F);
        case 8: return paletteColor(image, row[x]);
        case 24: return {row[x * 3 + 2], row[x * 3 + 1], row[x * 3]};
        default: break;
    }
    DWORD value = 0;
    std::memcpy(&value, row.data() + x * (image.bitCount / 8), image.bitCount / 8);
    return {channel(value, image.masks[0]), channel(value, image.masks[1]), channel(value, image.masks[2])};
}

void writePixel(std::span<BYTE> row, std::size_t x, WORD bitCount, DWORD compression, Rgb color) {
    if (bitCount == 24) {
        row[x * 3] = color.blue;
        row[x * 3 + 1] = color.green;
        row[x * 3 + 2] = color.red;
        return;
    }
    const WORD value = compression == DIB_BITFIELDS
                           ? static_cast<WORD>((color.red >> 3) << 11 | (color.green >> 2) << 5 | color.blue >> 3)
                           : static_cast<WORD>((color.red >> 3) << 10 | (color.green >> 3) << 5 | color.blue >> 3);
    std::memcpy(row.data() + x * 2, &value, sizeof value);
}

// The destination's pixel bytes, or nullopt for a depth it cannot take.
std::optional<std::uint64_t> destinationImageSize(WORD bitCount, DWORD compression, LONG width, std::uint64_t rows) {
    if (bitCount == 16 && (compression == DIB_RGB || compression == DIB_BITFIELDS))
        return (static_cast<std::uint64_t>(width) + 1) / 2 * 2 * rows * 2;
    if (bitCount == 24 && compression == DIB_RGB) return rowBytes(24, static_cast<std::uint64_t>(width)) * rows;
    return std::nullopt;
}

}  // namespace

extern "C" HGLOBAL TransformTrueColorTo16Bpp(HGLOBAL source, WORD bitCount, DWORD compression) {
    const auto block = win32::resolve(source, GlobalSize(source));
    if (GlobalSize(source) == 0 || block.empty()) return 0;
    const auto image = readSource(block);
    if (!image) return 0;
    const std::uint64_t rows = image->pixels.size() / image->stride;
    const auto imageSize = destinationImageSize(bitCount, compression, image->width, rows);
    if (!imageSize) return 0;
    const std::size_t masks = compression == DIB_BITFIELDS ? sizeof kMasks565 : 0;
    const std::uint64_t total = DIB_INFO_HEADER_SIZE + masks + *imageSize;
    if (total > kLargestBlock) return 0;

    const HGLOBAL destination = GlobalAlloc(GHND, static_cast<SIZE_T>(total));
    auto bytes = win32::resolve(destination, static_cast<std::size_t>(total));
    if (bytes.empty()) {
        GlobalFree(destination);
        return 0;
    }
    sDIBINFOHEADER header{};
    header.biSize = DIB_INFO_HEADER_SIZE;
    header.biWidth = image->width;
    header.biHeight = image->height;
    header.biPlanes = 1;
    header.biBitCount = bitCount;
    header.biCompression = compression;
    header.biSizeImage = static_cast<DWORD>(*imageSize);
    std::memcpy(bytes.data(), &header, sizeof header);
    if (masks) std::memcpy(bytes.data() + sizeof header, kMasks565, masks);

    const std::size_t stride = static_cast<std::size_t>(*imageSize / rows);
    auto pixels = bytes.subspan(DIB_INFO_HEADER_SIZE + masks);
    for (std::size_t y = 0; y < rows; ++y) {
        const auto from = image->pixels.subspan(y * image->stride, image->stride);
        const auto to = pixels.subspan(y * stride, stride);
        for (std::size_t x = 0; x < static_cast<std::size_t>(image->width); ++x)
            writePixel(to, x, bitCount, compression, sourcePixel(*image, from, x));
    }
    return destination;
}
