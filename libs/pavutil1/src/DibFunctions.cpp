// Measuring packed DIBs and creating empty ones.
#include "DibFunctions.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "DibHeader.h"
#include "win32/memory.h"

using pavutil1::DibHeaderFields;
using pavutil1::readDibHeader;

namespace {

constexpr DWORD kMaskBytes = 12;
constexpr DWORD kMasks565[3] = {0xF800, 0x07E0, 0x001F};
constexpr std::uint64_t kLargestBlock = 0x7FFFFFFF;

DWORD colorCount(const DibHeaderFields& header) {
    if (header.info && header.colorsUsed != 0) return header.colorsUsed;
    switch (header.bitCount) {
        case 1: return 2;
        case 4: return 16;
        case 8: return 256;
        case 16: return 65536;
        default: return 0;
    }
}

bool hasBitFieldMasks(const DibHeaderFields& header) {
    return header.info && header.bitCount == 16 && header.compression == DIB_BITFIELDS;
}

DWORD paletteBytes(const DibHeaderFields& header) {
    const DWORD colors = colorCount(header);
    if (colors <= 256) return colors * (header.info ? 4 : 3);
    return hasBitFieldMasks(header) ? kMaskBytes : 0;
}

// The depth CreateDIB stores for a requested one.
WORD storedDepth(WORD requested) {
    if (requested <= 1) return 1;
    if (requested <= 4) return 4;
    if (requested <= 8) return 8;
    if (requested == 16) return 16;
    if (requested <= 24) return 24;
    return 4;
}

std::uint64_t rowBytes(std::uint64_t bitCount, std::uint64_t width) { return (bitCount * width + 31) / 32 * 4; }

}  // namespace

extern "C" DWORD DIBNumColors(LPCVOID header) { return header ? colorCount(readDibHeader(header)) : 0; }

// Callers of old masked the result to 16 bits; the plain size satisfies them.
extern "C" DWORD PaletteSize(LPCVOID header) { return header ? paletteBytes(readDibHeader(header)) : 0; }

extern "C" DWORD GetPaletteItemSize(LPCVOID header) {
    if (!header) return 0;
    const DibHeaderFields fields = readDibHeader(header);
    if (colorCount(fields) > 256) return 0;
    return fields.info ? 4 : 3;
}

extern "C" DWORD DIBWidth(LPCVOID header) { return header ? static_cast<DWORD>(readDibHeader(header).width) : 0; }

extern "C" DWORD DIBHeight(LPCVOID header) { return header ? static_cast<DWORD>(readDibHeader(header).height) : 0; }

extern "C" LPBYTE FindDIBPalette(LPVOID header) {
    if (!header) return nullptr;
    return static_cast<LPBYTE>(header) + readDibHeader(header).headerSize;
}

extern "C" LPBYTE FindDIBBits(LPVOID header) {
    if (!header) return nullptr;
    const DibHeaderFields fields = readDibHeader(header);
    return static_cast<LPBYTE>(header) + fields.headerSize + paletteBytes(fields);
}

extern "C" HGLOBAL CreateDIB(DWORD width, DWORD height, WORD bitCount) {
    const WORD depth = storedDepth(bitCount);
    if (width > INT32_MAX || height > INT32_MAX) return 0;
    const std::uint64_t pixels = rowBytes(depth, width) * height;
    sDIBINFOHEADER header{};
    header.biSize = DIB_INFO_HEADER_SIZE;
    header.biWidth = static_cast<LONG>(width);
    header.biHeight = static_cast<LONG>(height);
    header.biPlanes = 1;
    header.biBitCount = depth;
    header.biCompression = depth == 16 ? DIB_BITFIELDS : DIB_RGB;
    // The padded pixel size: what a reader of the image size must copy.
    header.biSizeImage = depth == 16 ? static_cast<DWORD>(std::min<std::uint64_t>(pixels, kLargestBlock)) : 0;
    const std::uint64_t total = DIB_INFO_HEADER_SIZE + PaletteSize(&header) + pixels;
    if (total > kLargestBlock) return 0;
    const HGLOBAL block = GlobalAlloc(GHND, static_cast<SIZE_T>(total));
    auto bytes = win32::resolve(block, static_cast<std::size_t>(total));
    if (bytes.empty()) {
        GlobalFree(block);
        return 0;
    }
    std::fill(bytes.begin(), bytes.end(), BYTE{0xFF});
    std::memcpy(bytes.data(), &header, sizeof header);
    if (depth == 16) std::memcpy(bytes.data() + sizeof header, kMasks565, sizeof kMasks565);
    return block;
}
