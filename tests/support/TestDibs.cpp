/*
 * Builds small 1-bit bitmaps in global memory blocks, with contents that follow from a seed, and
 * turns a DIB block into the bytes of a BMP file. Both builders share one allocator that fills in
 * the header; the caller receives the handle, and nothing here frees it.
 */
#include "testsupport/TestDibs.h"

#include <cstring>

#include "win32/memory.h"

namespace testsupport {
namespace {

constexpr DWORD kHeaderSize = 40;
constexpr DWORD kColourTableSize = 8;
constexpr DWORD kFileHeaderSize = 14;

// A zeroed 1-bit DIB of the size with its header filled in.
HGLOBAL OneBitDib(LONG width, LONG height, DWORD rowBytes) {
    const DWORD size = kHeaderSize + kColourTableSize + rowBytes * static_cast<DWORD>(height);
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    BYTE* bytes = win32::resolve(block).data();
    const WORD planes = 1, bits = 1;
    std::memcpy(bytes, &kHeaderSize, 4);
    std::memcpy(bytes + 4, &width, 4);
    std::memcpy(bytes + 8, &height, 4);
    std::memcpy(bytes + 12, &planes, 2);
    std::memcpy(bytes + 14, &bits, 2);
    return block;
}

}  // namespace

HGLOBAL SeededDib(BYTE seed) {
    const HGLOBAL block = OneBitDib(8, 8, 4);
    const auto bytes = win32::resolve(block);
    // Starts right after the header, so the colour table and the row padding vary with the seed
    // too; the cast wraps each sum at 256.
    for (DWORD i = kHeaderSize; i < bytes.size(); ++i) bytes[i] = static_cast<BYTE>(seed * 7 + i);
    return block;
}

HGLOBAL SeededRowDib(BYTE seed) {
    const HGLOBAL block = OneBitDib(8, 1, 4);
    // This one byte holds all eight pixels; the row's three padding bytes stay zero.
    win32::resolve(block)[kHeaderSize + kColourTableSize] = seed;
    return block;
}

std::string BmpFileBytes(HGLOBAL dib) {
    const std::span<BYTE> block = win32::resolve(dib, GlobalSize(dib));
    DWORD headerSize = 0, coloursUsed = 0;
    WORD bits = 0;
    std::memcpy(&headerSize, block.data(), 4);
    std::memcpy(&bits, block.data() + 14, 2);
    std::memcpy(&coloursUsed, block.data() + 32, 4);
    // A zero count means a full palette at depths up to 8 bits: 1 bit gives 2 colours, so the rows
    // start at 14 + 40 + 2 * 4 = 62.
    const DWORD colours = coloursUsed != 0 ? coloursUsed : bits <= 8 ? 1u << bits : 0u;
    // "BM", the file's size, two reserved words, where the rows start.
    const DWORD fileSize = static_cast<DWORD>(kFileHeaderSize + block.size());
    const DWORD rowsAt = kFileHeaderSize + headerSize + colours * 4;
    std::string file = "BM";
    file.append(reinterpret_cast<const char*>(&fileSize), 4);
    file.append(4, '\0');
    file.append(reinterpret_cast<const char*>(&rowsAt), 4);
    file.append(reinterpret_cast<const char*>(block.data()), block.size());
    return file;
}

}  // namespace testsupport
